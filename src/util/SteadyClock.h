#pragma once
// Milliseconds on a clock that only moves forward at the pace of real time,
// counted from the first reading. Time-outs are measured on it, so setting
// the system clock (or the change to summer time) neither fires nor holds off
// a time-out. Tests replace the source to step time by hand.

#include <cstdint>
#include <functional>

int64_t SteadyClockMs();

using SteadyClockSource = std::function<int64_t()>;
// Reads the clock from source from now on (an empty one: the real clock
// again); returns the source installed before.
SteadyClockSource InstallSteadyClockSource(SteadyClockSource source);
