#pragma once
// The sampling parameters and fluorescence-channel modes last read from a
// sensor (the Sampling field of a window's instrument record). Every field
// keeps its value until a reply sets it again.

#include <cstdint>

enum FlMode : int16_t {
    FlModeUnknown = -1,
    FlModeBbOnly = 0,
    FlModeFlOnly = 1,
    FlModeTimeShare = 2,
};

struct SampleParams {
    float Period = 0; // seconds per sample
    int32_t StartDelay = 0;
    bool MemoryFull = false; // sleep when the memory fills
    bool Power = false;      // start on power-up
    bool ModeOn = false;
    int32_t WarmupTime = 0;
    int32_t BurstLength = 0;
    float BurstCycle = 0;
    float Total = 0;
    bool Enabled = false;
    float CloseTime = 0;      // shutter close time
    bool DirectionCW = false; // shutter direction
    bool AutoOpen = false;    // shutter opens by itself
    int16_t HexFormat = 0;    // 1 (not -1) when the sensor sends hexadecimal records
    int16_t FL1Status = 0;    // FlMode of the first fluorescence channel
    int16_t FL2Status = 0;    // FlMode of the second fluorescence channel

    bool operator==(const SampleParams&) const = default;
};
