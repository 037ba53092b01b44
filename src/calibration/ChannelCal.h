#pragma once
// One optical channel of a calibration. The record has no behaviour of its
// own: CalibrationDataClass reaches every field through a property of the same
// name, which is where the side effects and index checks live.

#include <QString>
#include <array>
#include <cstdint>

struct ChannelCal {
    QString name;                 // its first number is the wavelength
    std::array<double, 5> gain{}; // gain settings 1..5, stored at [setting - 1]
    double Mu = 0;                // valid at gain setting MuGain
    int16_t MuGain = 0;           // 1 or 2
    double MuRho = 0;
    std::array<double, 3> Sigma{}; // 0: factor at pure water (derived); 1, 2: polynomial
    double SigmaExp = 0;
    bool UseSigmaExp = false; // derived from SigmaExp
    double ROutOff = 0;
    double RNominal = 0;
    double beta2bb = 0;
    double bb2c = 0;
    double bTempCoeff = 0;
    int16_t lambda = 0; // nm
    int16_t bDeltaLambda = 0;
    // Index 0 exists and is reachable, but only gain settings 1..5 are used.
    std::array<int16_t, 6> DarkOffset{};
    std::array<int16_t, 6> NomOffset{};
    std::array<int16_t, 6> FlOffset{};
    double a = 0;       // derived: modelled absorption at lambda
    double bbTilde = 0; // derived: backscattering ratio at lambda
    int16_t ChEx = 0;   // excitation link, channel counted from 1; 0 = none
    int16_t ChRep = 0;  // receiver link, channel counted from 1; 0 = none
    // Derived from the links of all channels.
    int16_t IsExcitationForChannel = 0;
    bool IsSharedReceiver = false;
    bool IsVirtualChannel = false;

    bool operator==(const ChannelCal&) const = default;
};
