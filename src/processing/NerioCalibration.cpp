#include "calibration/CalibrationDataClass.h"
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
float CorrectedRatio(const RawSample& raw, const CalibrationDataClass& calibration, int chan, int channels)
{
    float signalCrossTalk = 0;
    float referenceCrossTalk = 0;
    for (int src = 0; src < channels; ++src) {
        signalCrossTalk = float(signalCrossTalk + double(calibration.KXS(chan, src)) * raw.Signal[src]);
        referenceCrossTalk =
            float(referenceCrossTalk + double(calibration.KXR(chan, src)) * raw.Reference[src]);
    }
    const double reference = (double(raw.Reference[chan]) - calibration.KR0(chan)) - referenceCrossTalk;
    if (!(reference > 0))
        return 0;
    return float(((double(raw.Signal[chan]) - calibration.KS0(chan)) - signalCrossTalk) / reference);
}

// 1 up to the first break point, linear up to 1 + kTauPX at the second, the
// polynomial (1 at the second point) beyond.
double PressureFactor(const CalibrationDataClass& calibration, int chan, float pressure)
{
    const float first = calibration.KP(chan, 1);
    const float second = calibration.KP(chan, 2);
    const double rise = calibration.KkTauPX(chan);
    if (pressure <= first)
        return 1;
    if (pressure <= second)
        return 1 + rise * (double(pressure) - first) / (double(second) - first);
    double sum = 0;
    double power = 1;
    for (int i = 0; i <= calibration.KkTauPUbound(); ++i, power *= pressure)
        sum += calibration.KkTauP(chan, i) * power;
    return (1 + rise) * sum;
}

double TemperatureFactor(const CalibrationDataClass& calibration, int chan, float temp)
{
    double sum = 0;
    double power = 1;
    for (int i = 0; i <= calibration.KkTUbound(); ++i, power *= temp)
        sum += calibration.KkT(chan, i) * power;
    return sum;
}

float ChannelAttenuation(const RawSample& raw, const CalibrationDataClass& calibration, int chan,
                         int channels, float pressure)
{
    const float ratio = CorrectedRatio(raw, calibration, chan, channels);
    if (!(ratio > 0))
        return NerioNotComputedAttenuation;
    const double transmission = calibration.KTau0(chan) * PressureFactor(calibration, chan, pressure) *
                                TemperatureFactor(calibration, chan, raw.Temp) / ratio;
    // A zero path length or a factor that is not positive leaves nothing to compute.
    const float attenuation = float(std::log(transmission) / calibration.KL(chan));
    return std::isfinite(attenuation) ? attenuation : NerioNotComputedAttenuation;
}

} // namespace

void CalibrateNerioSample(const RawSample& raw, const CalibrationDataClass& calibration,
                          CalibratedSample& out)
{
    out.Time = SensorDayNumber(raw, Epoch1970);
    out.Voltage = raw.Voltage;
    out.Temp = raw.Temp;
    const float pressure = CompensatedPressure(raw, calibration);
    out.Depth = float(calibration.kD2 * double(pressure) * pressure + double(calibration.kD1) * pressure);

    const int channels = std::min(NumNerioChannels(calibration.DeviceType), MaxCrossTalkChannels);
    for (int chan = 0; chan < channels; ++chan)
        out.Attenuation[chan] = ChannelAttenuation(raw, calibration, chan, channels, pressure);
}
