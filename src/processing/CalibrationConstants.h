#pragma once
// What the sample calibration takes from a calibration and the processing
// parameters that does not change from sample to sample: per channel the
// coefficients as plain values, the pure-water values at the channel's
// wavelength and the terms of the conversion from beta to bb. They are
// computed once for a calibration and a set of parameters, so the per-sample
// arithmetic reads plain numbers and computes no power or cosine.
//
// Every value is computed exactly as the per-sample arithmetic would have
// computed it, in the same precision, so the calibrated values come out the
// same to the bit.
//
// The record belongs to whoever calibrates (a conversion, a window), never to
// the calibration, which several conversions may read at once. IsFor tells
// whether it still fits the calibration and the parameters in use.

#include "calibration/CalibrationDataClass.h"
#include "optics/ProcessingParams.h"
#include "optics/PureWater.h"
#include "processing/ScatteringLanes.h"
#include "util/InstUtils.h"

#include <array>
#include <cmath>
#include <cstdint>

// A backscattering channel (Lumivane channels, the Corvo's channel 0).
struct ScatteringChannelConstants {
    std::array<double, 6> gain{};              // by gain code 1..5
    std::array<double, 6> gainTimesRNominal{}; // the denominator of beta, by gain code
    std::array<int16_t, 6> darkOffset{};       // by gain code
    double Mu = 0;
    double RNominal = 0;
    double bTempCoeff = 0;
    double beta2bb = 0;
    BetaToBbTerms toBb; // the channel's bb conversion
    int16_t link = 0;   // ChEx: the linked channel counted from 1, 0 for none
    // The attenuation argument of the sigma correction.
    double a = 0;
    double bbTilde = 0;
    double waterAPlusA = 0; // pure-water absorption plus a, when pure water is included
    double waterBb = 0;     // fresh-water bb, taken off bb when it is not
    // The sigma factor.
    bool useSigmaExp = false;
    std::array<double, 3> sigma{};
    double sigmaExp = 0;

    // The attenuation argument of the sigma correction for a bb value.
    double AttenuationArgument(double bb, bool includePurewater) const
    {
        if (includePurewater)
            return waterAPlusA + 0.4 * bb / bbTilde;
        return a + 0.4 * (bb - waterBb) / bbTilde;
    }
    // The sigma factor for the attenuation argument k; may be infinite or not
    // a number.
    double SigmaFactor(double k) const
    {
        if (useSigmaExp)
            return sigma[0] * std::exp(k * sigmaExp);
        return sigma[0] + sigma[1] * k + sigma[2] * k * k;
    }
};

// The Corvo's transmission (channel 0 of the attenuation records).
struct CorvoConstants {
    std::array<float, 6> tempCoeff{}; // the temperature polynomial
    double tempNorm = 0;              // its value at the calibration temperature
    int32_t trNought = 0;
    double pureAboveZero = 0; // TrPure - TrNought
    float path = 0;
    double depthThreshold = 0;
    double depthAtThreshold = 0;
    double depthAtFullScale = 0;
    float pureWaterBeta = 0; // at the attenuation's wavelength
    std::array<float, 4> chi{};
};

// A Fathra/Nerio attenuation channel.
struct NerioChannelConstants {
    std::array<float, 8> signalCrossTalk{}; // from source channels 0..7
    std::array<float, 8> referenceCrossTalk{};
    int32_t signalZero = 0;                   // KS0
    int32_t referenceZero = 0;                // KR0
    float firstPressure = 0;                  // P1
    float secondPressure = 0;                 // P2
    double rise = 0;                          // kTauPX
    std::array<double, 6> pressureCoeff{};    // kTauP, normalised
    std::array<double, 6> temperatureCoeff{}; // kT, normalised
    double tau0 = 0;
    float length = 0; // L
};

// The processing parameters the sample calibration reads.
struct SampleProcessingParams {
    bbPrefs prefs;
    bool includePurewater = false;
    bool cUseLV = false;
    double p = 0;

    bool operator==(const SampleProcessingParams& other) const;
};

class CalibrationConstants {
public:
    // Nothing fits an empty record.
    CalibrationConstants() = default;
    CalibrationConstants(const CalibrationDataClass& calibration, const SigmaParams& sigma,
                         const bbPrefs& prefs);

    // True when built from this state of the calibration (its revision and
    // device type) and these parameters.
    bool IsFor(const CalibrationDataClass& calibration, const SigmaParams& sigma, const bbPrefs& prefs) const;

    ::DeviceType DeviceType() const { return m_deviceType; }
    const SampleProcessingParams& Params() const { return m_params; }
    const ScatteringChannelConstants& Scattering(int chan) const { return m_scattering[std::size_t(chan)]; }
    // The same constants lane by lane, for calibrating channels side by side.
    const ScatteringLaneConstants& ScatteringLanes() const { return m_scatteringLanes; }
    const CorvoConstants& Corvo() const { return m_corvo; }
    const NerioChannelConstants& Nerio(int chan) const { return m_nerio[std::size_t(chan)]; }

private:
    bool m_built = false;
    uint64_t m_revision = 0;
    ::DeviceType m_deviceType = DeviceUnknown;
    SampleProcessingParams m_params;
    std::array<ScatteringChannelConstants, CalibrationDataClass::NumCalChannels> m_scattering{};
    ScatteringLaneConstants m_scatteringLanes;
    CorvoConstants m_corvo;
    std::array<NerioChannelConstants, 8> m_nerio{};
};
