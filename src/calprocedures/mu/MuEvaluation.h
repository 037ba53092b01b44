#pragma once
// The mu evaluation of each backscattering channel: mu from the area under its
// curve and the target's constant rho, the exponent of its sigma correction
// from the area attenuated along the light's path, and the sigma factor that
// exponent gives in pure water.

#include "calprocedures/CalThresholds.h"
#include "calprocedures/mu/MuCurve.h"
#include "util/InstUtils.h"

#include <span>
#include <vector>

class CalibrationDataClass;

struct MuChannelResult {
    double Baseline = 0; // of the mu area (windows of 20 points)
    double Integral = 0; // area above the baseline from the first valid range on
    double Rho = 0;
    double Mu = 0;       // 4 significant digits; 0 without an area
    double SigmaExp = 0; // the exponent, 3 decimals
    double Sigma0 = 0;   // the sigma factor at pure water, 3 decimals
};

struct MuChannelInput {
    MuCurve Curve;
    double Rho = 1.1;
    int MuGain = 2; // the gain the curve was measured at, 1 or 2
};

// rho / (area x 3.1416 / 100) to 4 significant digits; 0 without an area.
double MuFromIntegral(double rho, double integral);

// The result of one channel whose wavelength is lambda (nm).
MuChannelResult EvaluateMuChannel(const MuCurve& curve, double rho, int lambda, DeviceType model,
                                  const CalThresholds& thresholds);

// Evaluates channel c from channels[c] for every backscattering channel and
// stores the results in newCal: MuRho, Mu at the channel's gain, Sigma 0 and
// SigmaExp. The wavelengths and names are newCal's own (the layout of the
// calibration the results go into). Each rho is remembered under the
// channel's name (settings section "Rho"), so the next calibration of the
// channel starts from it; a channel without a name has no key.
std::vector<MuChannelResult> CalculateMuResults(std::span<const MuChannelInput> channels, DeviceType model,
                                                const CalThresholds& thresholds,
                                                CalibrationDataClass& newCal);
