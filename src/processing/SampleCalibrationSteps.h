#pragma once
// Steps that more than one family's sample calibration takes.

#include "calibration/CalibrationDataClass.h"
#include "optics/ProcessingParams.h"
#include "optics/PureWater.h"
#include "processing/RawSample.h"

#include <cmath>

namespace SampleCalibrationSteps {

// Day numbers of the sensors' epochs: Lumivane and Fathra/Nerio sensors count
// seconds from 1970-01-01, Corvo sensors from 1980-01-01.
constexpr double Epoch1970 = 25569.0;
constexpr double Epoch1980 = 29221.0;

// Multiplied rather than divided by 86400, as the time columns of earlier
// calibrated files were computed, so that the same sample gives the same bits.
constexpr double DaysPerSecond = 1.1574074074074073E-05;

inline double SensorDayNumber(const RawSample& raw, double epochDay)
{
    return (raw.Time + raw.Hundredths / 100.0) * DaysPerSecond + epochDay;
}

// The sigma (attenuation) correction factor of a channel for the attenuation
// argument k, in the channel's exponential or polynomial form. May be infinite
// or not a number; the callers decide what that means for their family.
inline double SigmaFactorOf(const CalibrationDataClass& calibration, int chan, double k)
{
    if (calibration.UseSigmaExp(chan))
        return calibration.Sigma(chan, 0) * std::exp(k * calibration.SigmaExp(chan));
    return calibration.Sigma(chan, 0) + calibration.Sigma(chan, 1) * k + calibration.Sigma(chan, 2) * k * k;
}

// The Lumivane estimate of the attenuation that weakens the backscattered
// light of a channel, from its bb and the water model. Without pure water in
// the model, the fresh-water backscattering is taken off whatever reference
// values the bb conversion uses.
inline double LumivaneAttenuationArgument(const CalibrationDataClass& calibration, int chan, double bb)
{
    const int wavelength = calibration.lambda(chan);
    if (SigmaParamsInUse().includePurewater)
        return PureWater.a(wavelength) + calibration.a(chan) + 0.4 * bb / calibration.bbTilde(chan);
    return calibration.a(chan) + 0.4 * (bb - PureWater.bb(wavelength, false)) / calibration.bbTilde(chan);
}

inline double FiniteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace SampleCalibrationSteps
