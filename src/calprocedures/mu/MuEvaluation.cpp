/*
 * Turns measured curves into calibration coefficients, one channel at a time. The area of a curve
 * above its baseline gives mu, and a second pass through SigmaExponent gives the sigma exponent,
 * from which the factor at pure water follows. The position of an input in the span is also its
 * channel number in the new calibration, so the caller must keep the two in the same order.
 */
#include "calprocedures/mu/MuEvaluation.h"

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/mu/MuCurveMath.h"
#include "optics/PureWater.h"
#include "util/ConversionUtils.h"
#include "util/SettingsStore.h"

#include <cmath>

namespace {

constexpr int MuBaselineWindow = 20;
constexpr float SigmaAttenuation = 3.0f; // 1/m

// The sigma factor at pure water: the exponent applied to its absorption and
// 1.6 times its backscattering.
double PureWaterSigma(float exponent, int lambda)
{
    const double water = double(PureWater.a(lambda)) + 1.6 * double(PureWater.bb(lambda, false));
    return std::exp(-double(exponent) * water);
}

} // namespace

double MuFromIntegral(double rho, double integral)
{
    if (integral == 0)
        return 0;
    // An integral of 2.5 with rho 1.1 gives 1.1 / 0.07854 = 14.0056, stored as 14.01.
    const double mu = rho / (integral * 3.1416 / 100);
    return std::isfinite(mu) ? RoundToSignificant(mu, 4) : 0.0;
}

MuChannelResult EvaluateMuChannel(const MuCurve& curve, double rho, int lambda, DeviceType model,
                                  const CalThresholds& thresholds)
{
    MuChannelResult result;
    result.Baseline = CurveBaseline(curve, MuBaselineWindow);
    result.Integral =
        CurveIntegral(curve, thresholds.MuFirstValidRange, result.Baseline, MuCalConstant(model));
    result.Rho = rho;
    result.Mu = MuFromIntegral(rho, result.Integral);
    // SigmaExponent finds its own baseline over windows of 10 points and takes in every segment,
    // so neither result.Baseline nor MuFirstValidRange affects the exponent.
    const float exponent = SigmaExponent(curve, SigmaAttenuation, model);
    result.SigmaExp = RoundHalfEven(exponent, 3);
    // Uses the unrounded exponent, so the rounding of SigmaExp does not carry into Sigma0.
    result.Sigma0 = RoundHalfEven(PureWaterSigma(exponent, lambda), 3);
    return result;
}

std::vector<MuChannelResult> CalculateMuResults(std::span<const MuChannelInput> channels, DeviceType model,
                                                const CalThresholds& thresholds, CalibrationDataClass& newCal)
{
    std::vector<MuChannelResult> results;
    results.reserve(channels.size());
    QList<std::pair<QString, QString>> rhoKeys;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const int chan = int(i);
        const MuChannelInput& input = channels[i];
        const MuChannelResult result =
            EvaluateMuChannel(input.Curve, input.Rho, newCal.lambda(chan), model, thresholds);
        const QString name = newCal.name(chan);
        if (!name.isEmpty())
            rhoKeys.append({name, LeadingBlankNumberText(result.Rho)});
        newCal.SetMuRho(chan, result.Rho);
        newCal.SetMu(chan, input.MuGain, result.Mu);
        newCal.SetSigma(chan, 0, result.Sigma0);
        newCal.SetSigmaExp(chan, result.SigmaExp);
        results.push_back(result);
    }
    // Every keystroke in a rho cell comes here: one write for all channels.
    SaveSettings(QStringLiteral("Rho"), rhoKeys);
    return results;
}
