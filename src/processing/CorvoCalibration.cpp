#include "processing/CalibrationConstants.h"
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
double TemperatureFactor(const CorvoConstants& k, float temp)
{
    double sum = 0;
    double power = 1;
    for (int i = 0; i <= 5; ++i, power *= temp)
        sum += k.tempCoeff[std::size_t(i)] * power;
    return k.tempNorm != 0 ? sum / k.tempNorm : sum;
}

// Rises linearly from 0 at the depth offset to the first coefficient at the
// threshold, and on to the second coefficient at full scale.
double DepthCorrection(const CalibrationDataClass& calibration, const CorvoConstants& k, float pressure)
{
    const double offset = calibration.DepthOff;
    if (pressure < calibration.DepthOff)
        return 0;
    if (pressure <= k.depthThreshold)
        return (pressure - offset) * k.depthAtThreshold / (k.depthThreshold - offset);
    return k.depthAtThreshold + (k.depthAtFullScale - k.depthAtThreshold) * (pressure - k.depthThreshold) /
                                    (FullScalePressure - k.depthThreshold);
}

// The depth-corrected beam attenuation c; 0 with the channel invalid when the
// transmission gives none. Writes Tr and ChannelValid(0).
float BeamAttenuation(const RawSample& raw, const CalibrationDataClass& calibration, const CorvoConstants& k,
                      CalibratedSample& out)
{
    out.ChannelValid[0] = false;
    const double tempFactor = TemperatureFactor(k, raw.Temp);
    const float tr = tempFactor != 0 ? float(raw.Trans / tempFactor) : 0.0f;
    out.Tr = FiniteOr(tr, 0);
    if (tempFactor == 0 || !std::isfinite(tr))
        return 0;
    const double aboveZero = double(tr) - k.trNought;
    if (!(aboveZero > 0))
        return 0;
    const double ratio = k.pureAboveZero / aboveZero;
    if (!(ratio > 0) || k.path == 0)
        return 0;
    const float c = float(std::log(ratio) / k.path);
    const float corrected = float(c - DepthCorrection(calibration, k, raw.Pressure));
    if (!std::isfinite(corrected))
        return 0;
    out.ChannelValid[0] = true;
    return corrected;
}

// beta and bb at the sensor's wavelength; 0 for a gain code the sensor does
// not have, NotComputedValue for a value that cannot be worked out (a
// temperature correction of zero, a bb beyond single precision).
// ChannelValid(0) reports the attenuation only and stays as it is.
void SetBetaAndBb(const RawSample& raw, const CalibrationDataClass& calibration,
                  const ScatteringChannelConstants& k, CalibratedSample& out)
{
    const int gainCode = raw.Gain[0];
    double beta = 0;
    double bb = 0;
    if (gainCode >= 1 && gainCode <= 5) {
        const double tempCorrection = 1 + k.bTempCoeff * float(raw.Temp - calibration.bCalTemp);
        beta = (double(raw.Ratio[0]) - k.darkOffset[gainCode]) * k.Mu / (tempCorrection * k.gain[gainCode]);
        bb = std::isfinite(beta) ? FiniteOr(k.toBb.Apply(beta), NotComputedValue) : NotComputedValue;
        beta = FiniteOr(beta, NotComputedValue);
    }
    out.beta[0] = beta;
    out.bb[0] = bb;
}

// The argument of the sigma correction: the attenuation c, except on the
// c-Corvo, which estimates it from bb the Lumivane way or as a fraction of c
// (a bb that cannot be worked out gives an argument beyond any factor).
double SigmaArgument(const RawSample& raw, const CalibrationConstants& constants, const CalibratedSample& out,
                     float attenuation)
{
    if (raw.DeviceType != DeviceCCorvo)
        return attenuation;
    const SampleProcessingParams& params = constants.Params();
    if (params.cUseLV)
        return float(constants.Scattering(0).AttenuationArgument(out.bb[0], params.includePurewater));
    return float(attenuation * params.p);
}

// The sigma factor and the sigma-corrected beta and bb; NotComputedValue for
// each that cannot be worked out or follows from one that cannot.
void SetSigmaCorrected(const ScatteringChannelConstants& k, CalibratedSample& out, double attenuation)
{
    const double factor = FiniteOr(k.SigmaFactor(attenuation), NotComputedValue);
    out.SigmaFactor[0] = factor;
    out.betaSigma[0] = IsNotComputed(out.beta[0]) || IsNotComputed(factor)
                           ? NotComputedValue
                           : FiniteOr(out.beta[0] * factor, NotComputedValue);
    // The mark is beyond single precision: bb from it is marked too.
    out.bbSigma[0] = FiniteOr(k.toBb.Apply(out.betaSigma[0]), NotComputedValue);
}

// The a-Corvo's absorption: the attenuation less the particle scattering that
// the sigma-corrected beta shows above pure water.
// NotComputedSingle when it cannot be worked out.
float Absorption(const CorvoConstants& k, const CalibratedSample& out)
{
    const double d = out.betaSigma[0] - k.pureWaterBeta;
    const double absorption = out.K - k.chi[1] * d - k.chi[2] * d * d - k.chi[3] * d * d * d;
    const float value = float(absorption);
    return std::isfinite(value) ? value : NotComputedSingle;
}

} // namespace

void CalibrateCorvoSample(const RawSample& raw, const CalibrationDataClass& calibration,
                          const CalibrationConstants& constants, CalibratedSample& out)
{
    out.Depth = float((double(raw.Pressure) - calibration.DepthOff) * calibration.DepthCal);
    out.Temp = raw.Temp;
    out.Time = SensorDayNumber(raw, Epoch1980);
    out.Voltage = raw.Voltage;

    const float attenuation = BeamAttenuation(raw, calibration, constants.Corvo(), out);
    out.Attenuation[0] = attenuation;
    const ScatteringChannelConstants& scattering = constants.Scattering(0);
    SetBetaAndBb(raw, calibration, scattering, out);

    const double k = SigmaArgument(raw, constants, out, attenuation);
    out.K = float(FiniteOr(k, 0));
    SetSigmaCorrected(scattering, out, k);
    // Only an a-Corvo sample carries an absorption; any other keeps none, so an
    // a-Corvo file never shows the value of an earlier sample beside a "*C" line.
    out.Attenuation[13] = raw.DeviceType == DeviceACorvo ? Absorption(constants.Corvo(), out) : 0.0f;
}

void CalibrateCorvoSample(const RawSample& raw, const CalibrationDataClass& calibration,
                          CalibratedSample& out)
{
    CalibrateCorvoSample(raw, calibration,
                         CalibrationConstants(calibration, SigmaParamsInUse(), BbPrefsInUse()), out);
}
