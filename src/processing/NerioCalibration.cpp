#include "processing/CalibrationConstants.h"
#include "processing/SampleCalibration.h"
#include "processing/SampleCalibrationSteps.h"
#include "util/InstUtils.h"

#include <algorithm>
#include <cmath>

using namespace SampleCalibrationSteps;

namespace {

// The cross-talk coefficients cover source channels 0 to 7.
constexpr int MaxCrossTalkChannels = 8;

// The pressure reading, compensated for the temperature of the pressure
// sensor relative to the temperature TP0 at which P0 was taken.
float CompensatedPressure(const RawSample& raw, const CalibrationDataClass& calibration)
{
    const float t = raw.Temp;
    const float tt = float(double(calibration.kp2) * t * t + double(calibration.kp1) * t);
    const double tp0 = calibration.TP0;
    const float t0 = float(calibration.kp2 * tp0 * tp0 + calibration.kp1 * tp0);
    return float(double(raw.Pressure) - calibration.P0 - tt + t0);
}

// Signal over reference of a channel, each corrected for its zero and for the
// light of the other channels; 0 when the reference leaves nothing.
float CorrectedRatio(const RawSample& raw, const NerioChannelConstants& k, int chan, int channels)
{
    float signalCrossTalk = 0;
    float referenceCrossTalk = 0;
    for (int src = 0; src < channels; ++src) {
        signalCrossTalk =
            float(signalCrossTalk + double(k.signalCrossTalk[std::size_t(src)]) * raw.Signal[src]);
        referenceCrossTalk =
            float(referenceCrossTalk + double(k.referenceCrossTalk[std::size_t(src)]) * raw.Reference[src]);
    }
    const double reference = (double(raw.Reference[chan]) - k.referenceZero) - referenceCrossTalk;
    if (!(reference > 0))
        return 0;
    return float(((double(raw.Signal[chan]) - k.signalZero) - signalCrossTalk) / reference);
}

// 1 up to the first break point, linear up to 1 + kTauPX at the second, the
// polynomial (1 at the second point) beyond.
double PressureFactor(const NerioChannelConstants& k, float pressure)
{
    if (pressure <= k.firstPressure)
        return 1;
    if (pressure <= k.secondPressure)
        return 1 +
               k.rise * (double(pressure) - k.firstPressure) / (double(k.secondPressure) - k.firstPressure);
    double sum = 0;
    double power = 1;
    for (std::size_t i = 0; i < k.pressureCoeff.size(); ++i, power *= pressure)
        sum += k.pressureCoeff[i] * power;
    return (1 + k.rise) * sum;
}

double TemperatureFactor(const NerioChannelConstants& k, float temp)
{
    double sum = 0;
    double power = 1;
    for (std::size_t i = 0; i < k.temperatureCoeff.size(); ++i, power *= temp)
        sum += k.temperatureCoeff[i] * power;
    return sum;
}

float ChannelAttenuation(const RawSample& raw, const NerioChannelConstants& k, int chan, int channels,
                         float pressure)
{
    const float ratio = CorrectedRatio(raw, k, chan, channels);
    if (!(ratio > 0))
        return NerioNotComputedAttenuation;
    const double transmission = k.tau0 * PressureFactor(k, pressure) * TemperatureFactor(k, raw.Temp) / ratio;
    // A zero path length or a factor that is not positive leaves nothing to compute.
    const float attenuation = float(std::log(transmission) / k.length);
    return std::isfinite(attenuation) ? attenuation : NerioNotComputedAttenuation;
}

} // namespace

void CalibrateNerioSample(const RawSample& raw, const CalibrationDataClass& calibration,
                          const CalibrationConstants& constants, CalibratedSample& out)
{
    out.Time = SensorDayNumber(raw, Epoch1970);
    out.Voltage = raw.Voltage;
    out.Temp = raw.Temp;
    const float pressure = CompensatedPressure(raw, calibration);
    out.Depth = float(calibration.kD2 * double(pressure) * pressure + double(calibration.kD1) * pressure);

    const int channels = std::min(NumNerioChannels(calibration.DeviceType), MaxCrossTalkChannels);
    for (int chan = 0; chan < channels; ++chan)
        out.Attenuation[chan] = ChannelAttenuation(raw, constants.Nerio(chan), chan, channels, pressure);
}

void CalibrateNerioSample(const RawSample& raw, const CalibrationDataClass& calibration,
                          CalibratedSample& out)
{
    CalibrateNerioSample(raw, calibration,
                         CalibrationConstants(calibration, SigmaParamsInUse(), BbPrefsInUse()), out);
}
