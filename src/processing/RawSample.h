#pragma once
// One decoded data line of any sensor family, before calibration: the values as
// the sensor sent them, with only the fixed scalings of the line formats
// applied (the temperature byte of a "*D" line becomes degrees Celsius).
//
// A decoder writes only the fields its line format carries. A record reused
// from line to line therefore keeps earlier values in the other fields: an "*I"
// line's voltage stays until the next line that carries a voltage. A
// value-initialised record (every field zero) is the clean state.

#include "util/InstUtils.h"

#include <array>
#include <cstdint>

// Channel arrays are indexed by channel number 0 to 12; the line formats fill
// channels 0 to 7 at most (Corvo formats: channel 0 only).
constexpr int RawChannelCount = 13;

struct RawSample {
    // Device type code for which the line was decoded; "*A" sets a-Corvo,
    // "*C" c-Corvo.
    ::DeviceType DeviceType = DeviceLumivane6;
    // Sensor time stamp in seconds since the sensor's epoch (the calibration
    // applies the epoch); a Fathra/Nerio decimal line may carry a fraction.
    double Time = 0;
    uint8_t Hundredths = 0; // hundredths of a second to add to Time
    double RelTime = 0;     // Lumivane decimal: days since the start of sampling
    int32_t RelCount = 0;   // Lumivane decimal: first field, hundredths of a second
    int16_t Error = 0;      // status byte of the sensor
    float Pressure = 0;     // raw depth count; the calibration makes metres of it
    float Temp = 0;         // degrees Celsius, except the raw byte of "*V" lines
    float Voltage = 0;      // volts, except the raw byte of "*V" lines
    float Voltage2 = 0;
    float AuxValue = 0;                                // last byte field of a "*V" line, raw
    std::array<int16_t, RawChannelCount> Gain{};       // gain code 0 to 15
    std::array<int32_t, RawChannelCount> Signal{};     // raw signal count
    std::array<int16_t, RawChannelCount> SignalDark{}; // signal background count
    std::array<int32_t, RawChannelCount> Reference{};  // source monitor count
    std::array<int16_t, RawChannelCount> ReferenceDark{};
    std::array<int32_t, RawChannelCount> Snorm{}; // backscattering count normalised in the sensor
    // Lumivane: (Signal - SignalDark) / (Reference - ReferenceDark), 0 when the
    // denominator is 0. Corvo: channel 0 holds the beta signal.
    std::array<float, RawChannelCount> Ratio{};
    std::array<int16_t, RawChannelCount> BBgnd{}; // backscattering background byte
    int32_t Trans = 0;                            // Corvo transmission signal
    int16_t TBgnd = 0;                            // transmission background
    float LEDDrive = 0;                           // light-source drive
    float Temp2 = 0;                              // degrees Celsius
    float Temp3 = 0;                              // degrees Celsius
    float Distance = 0;                           // mu-curve lines: distance of the target, centimetres

    bool operator==(const RawSample&) const = default;
};
