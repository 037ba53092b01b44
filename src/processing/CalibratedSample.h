#pragma once
// The physical values that the calibration of one sensor family computes from
// one RawSample. Each family's calibration updates the caller's record in
// place and writes only its own fields; the others keep what an earlier sample
// (or the initial all-zero state) left there, which callers that reuse one
// record rely on.
//
// Time is a day number (days from 1899-12-30 00:00, time of day as fraction);
// a Lumivane sample without clock time has Time 0 and its elapsed days in
// RelTime.

#include <array>
#include <cstdint>
#include <limits>

// Marks a value that cannot be worked out (and, among the processing
// parameters, a parameter taken from its table file). A calibrated file
// writes it as 1E+308.
constexpr double NotComputedValue = 1e308;
// The same mark in a single-precision field, whose range does not reach
// NotComputedValue; a calibrated file writes it as 1E+308 too.
constexpr float NotComputedSingle = std::numeric_limits<float>::infinity();

inline bool IsNotComputed(double value)
{
    return value == NotComputedValue;
}

constexpr int CalibratedChannelCount = 13;
// Entry 13 holds the a-Corvo absorption beside the 13 channel entries.
constexpr int AttenuationCount = 14;

struct CalibratedSample {
    float Depth = 0;    // metres
    float Temp = 0;     // degrees Celsius, copied from the raw sample
    float Voltage = 0;  // volts; for a Lumivane set from a housekeeping line
    double Time = 0;    // day number; 0 for a Lumivane sample without clock time
    double RelTime = 0; // days, from the record counter of a Lumivane sample without clock time
    // The channel's values come from a valid gain (Lumivane) or a valid
    // transmission (Corvo, entry 0).
    std::array<bool, CalibratedChannelCount> ChannelValid{};
    std::array<double, CalibratedChannelCount> bb{};        // 1/m; fluorescence: scaled value
    std::array<double, CalibratedChannelCount> bbSigma{};   // 1/m, from the sigma-corrected beta
    std::array<double, CalibratedChannelCount> beta{};      // 1/(m sr), temperature-corrected
    std::array<double, CalibratedChannelCount> betaSigma{}; // beta x sigma factor
    std::array<double, CalibratedChannelCount> SigmaFactor{};
    float Tr = 0; // Corvo transmission normalised for temperature, counts
    float K = 0;  // Corvo attenuation argument of the sigma correction, 1/m
    // Fathra/Nerio: beam attenuation c per channel (100 when it cannot be
    // computed). Corvo: entry 0 the depth-corrected c (0 when the
    // transmission gives none), entry 13 the a-Corvo absorption
    // (NotComputedSingle when it cannot be worked out).
    std::array<float, AttenuationCount> Attenuation{};

    bool operator==(const CalibratedSample&) const = default;
};
