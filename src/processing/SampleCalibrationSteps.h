#pragma once
// Steps that more than one family's sample calibration takes.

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

inline double FiniteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace SampleCalibrationSteps
