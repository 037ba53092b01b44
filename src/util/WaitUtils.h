#pragma once
// Waiting for a sensor without freezing the program. A wait runs a nested
// event loop, so every window's tick keeps reading its port and parsing
// replies meanwhile; most waits succeed only because of that. Time is counted
// as elapsed time from the start of the wait, never as time of day, so a wait
// across midnight or a clock change lasts as long as any other.

#include "util/CancellationToken.h"

#include <functional>

enum class WaitResult { Condition, TimedOut, Aborted };

inline constexpr int NoTimeLimit = -1;

struct WaitLimits {
    int timeoutMs = NoTimeLimit;
    // Checked with the condition; once cancelled it ends the wait as Aborted
    // (a Stop button, a dialog's Cancel, a closing window).
    CancellationToken cancel;
    bool busyCursor = true;
    // How often the condition is looked at, in ms of real time. Replies are
    // parsed by 50 ms ticks, so a finer check only costs wake-ups; a test
    // that steps a manual clock in its own fast tick checks more often.
    int checkIntervalMs = 10;
};

// Waits until the condition holds, the time is up or the token is cancelled,
// in that order of precedence. An exception thrown by a test leaves the event
// loop first and is then rethrown to the caller. The wait also ends, as
// Aborted, when the program quits meanwhile.
WaitResult WaitUntil(const std::function<bool()>& condition, const WaitLimits& limits = {});
WaitResult WaitUntil(const std::function<bool()>& condition, int timeoutMs);

// Lets the given time pass while the windows keep running; TimedOut when it
// passed, Aborted when the token was cancelled first.
WaitResult IdleFor(int milliseconds, const CancellationToken& cancel = CancellationToken());
