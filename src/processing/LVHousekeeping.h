#pragma once
// One decoded Lumivane housekeeping line ("*H"): supply monitors and the
// per-channel offsets. The decimal-file converter keeps one between data lines,
// so that its values wait for the next sample. A value-initialised record
// (every field zero) is the clean state.

#include "processing/RawSample.h"

#include <array>
#include <cstdint>

struct HousekeepingChannel {
    int16_t SigOff = 0; // signal offset count
    int16_t Ref = 0;    // reference count
    int16_t RefOff = 0; // reference offset count
    int16_t Bgnd = 0;   // background byte, read as a signed 8-bit value

    bool operator==(const HousekeepingChannel&) const = default;
};

struct LVHousekeeping {
    double Time = 0;                                             // sensor time stamp, seconds
    float VSupA = 0;                                             // first supply monitor byte, raw 0 to 255
    float VSubB = 0;                                             // second supply monitor byte, raw
    float VBack = 0;                                             // backup supply monitor byte, raw
    float VAux = 0;                                              // auxiliary monitor, signed 16-bit
    std::array<HousekeepingChannel, RawChannelCount> Channels{}; // the line fills 0 to 7

    bool operator==(const LVHousekeeping&) const = default;
};
