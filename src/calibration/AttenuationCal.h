#pragma once
// One attenuation channel of a calibration: channel 0 of a Corvo, channels
// 0..NumNerioChannels-1 of a Fathra or Nerio. Reached only through the
// properties of CalibrationDataClass, which keep the three norms up to date.

#include <array>
#include <cstdint>

struct AttenuationCal {
    int16_t KLambda = 0; // nm
    int16_t KDeltaLambda = 0;
    float KPath = 0;
    int32_t TrNought = 0;
    int32_t TrPure = 0;
    int32_t TrAir = 0;
    std::array<float, 5> KChi{};
    float KCalTemp = 0;
    std::array<float, 7> KTempCoeff{};
    double KTempNormCoeff = 0; // derived: temperature polynomial at KCalTemp
    std::array<int32_t, 11> KDepthThresh{};
    std::array<float, 7> KDepthCoeff{};
    float aPure = 0;
    float betaPure = 0;
    float KL = 0;
    int32_t KS0 = 0;
    int32_t KR0 = 0;
    std::array<double, 6> KkT{}; // as stored, not normalised
    double KkTNorm = 0;          // derived: kT polynomial at KTPW
    std::array<double, 2> KP{};  // P1 and P2, stored at [index - 1]
    float KkTauPX = 0;
    std::array<double, 6> KkTauP{}; // as stored, not normalised
    double KkTauPNorm = 0;          // derived: kTauP polynomial at P2
    double KTau0 = 0;
    float KTPW = 0;
    std::array<double, 8> KXS{}; // cross-talk into the signal from source channels 0..7
    std::array<double, 8> KXR{}; // cross-talk into the reference from source channels 0..7

    bool operator==(const AttenuationCal&) const = default;
};
