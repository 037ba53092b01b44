#include "calibration/CalibrationDataClass.h"
#include "optics/ProcessingParams.h"
#include "optics/PureWater.h"
#include "processing/SampleCalibration.h"
#include "processing/SampleCalibrationSteps.h"
#include "util/InstUtils.h"

#include <cmath>
#include <cstdint>

using namespace SampleCalibrationSteps;

namespace {

// The depth reading of a full-scale pressure sensor.
constexpr double FullScalePressure = 65535;

// The transmission's temperature polynomial, relative to its value at the
// calibration temperature when that is known.
double TemperatureFactor(const CalibrationDataClass& calibration, float temp)
{
    double sum = 0;
    double power = 1;
    for (int i = 0; i <= 5; ++i, power *= temp)
        sum += calibration.KTempCoeff(0, i) * power;
    const double norm = calibration.KTempNormCoeff(0);
    return norm != 0 ? sum / norm : sum;
}

// Rises linearly from 0 at the depth offset to the first coefficient at the
// threshold, and on to the second coefficient at full scale.
double DepthCorrection(const CalibrationDataClass& calibration, float pressure)
{
    const double offset = calibration.DepthOff;
    const double threshold = calibration.KDepthThresh(0, 0);
    const double atThreshold = calibration.KDepthCoeff(0, 0);
    const double atFullScale = calibration.KDepthCoeff(0, 1);
    if (pressure < calibration.DepthOff)
        return 0;
    if (pressure <= threshold)
        return (pressure - offset) * atThreshold / (threshold - offset);
    return atThreshold +
           (atFullScale - atThreshold) * (pressure - threshold) / (FullScalePressure - threshold);
}

// The depth-corrected beam attenuation c; 0 with the channel invalid when the
// transmission gives none. Writes Tr and ChannelValid(0).
float BeamAttenuation(const RawSample& raw, const CalibrationDataClass& calibration, CalibratedSample& out)
{
    out.ChannelValid[0] = false;
    const double tempFactor = TemperatureFactor(calibration, raw.Temp);
    const float tr = tempFactor != 0 ? float(raw.Trans / tempFactor) : 0.0f;
    out.Tr = FiniteOr(tr, 0);
    if (tempFactor == 0 || !std::isfinite(tr))
        return 0;
    const double aboveZero = double(tr) - calibration.TrNought(0);
    if (!(aboveZero > 0))
        return 0;
    const double pureAboveZero = double(int64_t(calibration.TrPure(0)) - calibration.TrNought(0));
    const double ratio = pureAboveZero / aboveZero;
    const float path = calibration.KPath(0);
    if (!(ratio > 0) || path == 0)
        return 0;
    const float c = float(std::log(ratio) / path);
    const float corrected = float(c - DepthCorrection(calibration, raw.Pressure));
    if (!std::isfinite(corrected))
        return 0;
    out.ChannelValid[0] = true;
    return corrected;
}

// beta and bb at the sensor's wavelength; 0 for a gain code the sensor does
// not have. ChannelValid(0) reports the attenuation only and stays as it is.
void SetBetaAndBb(const RawSample& raw, const CalibrationDataClass& calibration, CalibratedSample& out)
{
    const int gainCode = raw.Gain[0];
    double beta = 0;
    double bb = 0;
    if (gainCode >= 1 && gainCode <= 5) {
        const double tempCorrection = 1 + calibration.bTempCoeff(0) * float(raw.Temp - calibration.bCalTemp);
        beta = (double(raw.Ratio[0]) - calibration.DarkOffset(0, gainCode)) * calibration.Mu(0) /
               (tempCorrection * calibration.gain(0, gainCode));
        bb = ConvertBetaToBb(BbPrefsInUse(), beta, calibration.lambda(0), float(calibration.beta2bb(0)));
        if (!std::isfinite(beta) || !std::isfinite(bb))
            beta = bb = 0;
    }
    out.beta[0] = beta;
    out.bb[0] = bb;
}

// The argument of the sigma correction: the attenuation c, except on the
// c-Corvo, which estimates it from bb the Lumivane way or as a fraction of c.
double SigmaArgument(const RawSample& raw, const CalibrationDataClass& calibration,
                     const CalibratedSample& out, float attenuation)
{
    if (raw.DeviceType != DeviceCCorvo)
        return attenuation;
    if (SigmaParamsInUse().cUseLV)
        return float(LumivaneAttenuationArgument(calibration, 0, out.bb[0]));
    return float(attenuation * SigmaParamsInUse().p);
}

void SetSigmaCorrected(const CalibrationDataClass& calibration, CalibratedSample& out, double k)
{
    const double factor = std::isfinite(k) ? FiniteOr(SigmaFactorOf(calibration, 0, k), 0) : 0;
    out.SigmaFactor[0] = factor;
    out.betaSigma[0] = FiniteOr(out.beta[0] * factor, 0);
    out.bbSigma[0] = FiniteOr(ConvertBetaToBb(BbPrefsInUse(), out.betaSigma[0], calibration.lambda(0),
                                              float(calibration.beta2bb(0))),
                              0);
}

// The a-Corvo's absorption: the attenuation less the particle scattering that
// the sigma-corrected beta shows above pure water.
float Absorption(const CalibrationDataClass& calibration, const CalibratedSample& out)
{
    const double d = out.betaSigma[0] - CalcPurewaterBeta(BbPrefsInUse(), calibration.KLambda(0));
    const double absorption = out.K - calibration.KChi(0, 1) * d - calibration.KChi(0, 2) * d * d -
                              calibration.KChi(0, 3) * d * d * d;
    const float value = float(absorption);
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

void CalibrateCorvoSample(const RawSample& raw, const CalibrationDataClass& calibration,
                          CalibratedSample& out)
{
    out.Depth = float((double(raw.Pressure) - calibration.DepthOff) * calibration.DepthCal);
    out.Temp = raw.Temp;
    out.Time = SensorDayNumber(raw, Epoch1980);
    out.Voltage = raw.Voltage;

    const float attenuation = BeamAttenuation(raw, calibration, out);
    out.Attenuation[0] = attenuation;
    SetBetaAndBb(raw, calibration, out);

    const double k = SigmaArgument(raw, calibration, out, attenuation);
    out.K = float(FiniteOr(k, 0));
    SetSigmaCorrected(calibration, out, k);
    // Only an a-Corvo sample carries an absorption; any other keeps none, so an
    // a-Corvo file never shows the value of an earlier sample beside a "*C" line.
    out.Attenuation[13] = raw.DeviceType == DeviceACorvo ? Absorption(calibration, out) : 0.0f;
}
