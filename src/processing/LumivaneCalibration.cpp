#include "processing/CalibrationConstants.h"
#include "processing/SampleCalibration.h"
#include "processing/SampleCalibrationSteps.h"
#include "util/ConversionUtils.h"
#include "util/InstUtils.h"

#include <algorithm>
#include <cmath>

using namespace SampleCalibrationSteps;

namespace {

bool IsNotComputed(double value)
{
    return value == NotComputedValue;
}

double FiniteOrNotComputed(double value)
{
    return FiniteOr(value, NotComputedValue);
}

void MarkChannelInvalid(CalibratedSample& out, int chan)
{
    out.ChannelValid[chan] = false;
    out.beta[chan] = 0;
    out.bb[chan] = 0;
    out.betaSigma[chan] = 0;
    out.bbSigma[chan] = 0;
    out.SigmaFactor[chan] = NotComputedValue;
}

void SetTime(const RawSample& raw, CalibratedSample& out)
{
    // Records written while the sensor had no clock count from the start of
    // sampling instead.
    if (raw.Time == 0) {
        out.Time = 0;
        out.RelTime = raw.RelTime;
    } else {
        out.Time = SensorDayNumber(raw, Epoch1970);
        out.RelTime = 0;
    }
}

// Records that carry the raw counts instead of the sensor's own normalised
// signal get it computed here, and the raw sample keeps it for later users.
void FillMissingSnorm(RawSample& raw, const ScatteringChannelConstants& k, int chan, int gainCode)
{
    if (raw.Snorm[chan] != 0)
        return;
    const double reference = double(raw.Reference[chan]) - raw.ReferenceDark[chan];
    if (reference == 0)
        return;
    const double signal = double(raw.Signal[chan]) - raw.SignalDark[chan] - k.darkOffset[gainCode];
    try {
        raw.Snorm[chan] = RoundToInt32(k.RNominal * signal / reference);
    } catch (const ConversionError&) {
        // Beyond any count the sensor could send: the channel has no signal.
    }
}

// The sigma factor and the sigma-corrected beta and bb of a valid channel.
void SetSigmaCorrected(const ScatteringChannelConstants& k, bool includePurewater, CalibratedSample& out,
                       int chan)
{
    const double kbb = k.AttenuationArgument(out.bb[chan], includePurewater);
    const double factor = std::isfinite(kbb) ? FiniteOrNotComputed(k.SigmaFactor(kbb)) : NotComputedValue;
    const double betaSigma =
        IsNotComputed(factor) ? NotComputedValue : FiniteOrNotComputed(out.beta[chan] * factor);
    out.SigmaFactor[chan] = factor;
    out.betaSigma[chan] = betaSigma;
    out.bbSigma[chan] =
        IsNotComputed(betaSigma) ? NotComputedValue : FiniteOrNotComputed(k.toBb.Apply(betaSigma));
}

void CalibrateChannel(RawSample& raw, const CalibrationDataClass& calibration,
                      const CalibrationConstants& constants, CalibratedSample& out, int chan,
                      bool backscattering)
{
    const ScatteringChannelConstants& k = constants.Scattering(chan);
    // Bit 3 of the gain digit is not part of the setting: 9 to 13 are 1 to 5.
    const int gainCode = raw.Gain[chan] % 8;
    if (gainCode < 1 || gainCode > 5 || k.gain[gainCode] == 0) {
        MarkChannelInvalid(out, chan);
        return;
    }
    FillMissingSnorm(raw, k, chan, gainCode);
    double beta = k.Mu * raw.Snorm[chan] / k.gainTimesRNominal[gainCode];
    beta = beta / (1 + k.bTempCoeff * float(out.Temp - calibration.bCalTemp));

    // A fluorescence channel's "bb" is its scaled fluorescence.
    const double bb = backscattering ? k.toBb.Apply(beta) : k.beta2bb * beta;
    if (!std::isfinite(beta) || !std::isfinite(bb)) {
        MarkChannelInvalid(out, chan);
        return;
    }
    out.ChannelValid[chan] = true;
    out.beta[chan] = beta;
    out.bb[chan] = bb;
    SetSigmaCorrected(k, constants.Params().includePurewater, out, chan);
}

// The product of two sigma factors' square roots: the fluorescence light
// travels at the excitation wavelength one way and at the receiver's the other.
double GeometricMean(double first, double second)
{
    if (IsNotComputed(first) || IsNotComputed(second))
        return NotComputedValue;
    return FiniteOrNotComputed(std::sqrt(first) * std::sqrt(second));
}

double ScaledBySigma(double bb, double factor)
{
    return IsNotComputed(factor) ? NotComputedValue : FiniteOrNotComputed(bb * factor);
}

void CorrectLumivane2Fluorescence(CalibratedSample& out)
{
    constexpr int fluorescence = 2;
    out.bbSigma[fluorescence] =
        ScaledBySigma(out.bb[fluorescence], GeometricMean(out.SigmaFactor[0], out.SigmaFactor[1]));
}

// The channel a link names, or -1 when it names none or a channel the sensor
// does not have (links come from files and sensors).
int LinkedChannel(const CalibrationConstants& constants, int chan, int channels)
{
    const int link = constants.Scattering(chan).link;
    return link >= 1 && link <= channels ? link - 1 : -1;
}

// A virtual fluorescence channel links to the channel whose receiver it
// shares, and that channel to the one whose light source excites it.
void CorrectLumivane6Fluorescence(const CalibrationConstants& constants, CalibratedSample& out)
{
    const int channels = NumChannels(DeviceLumivane6);
    for (const int fluorescence : {6, 7}) {
        const int receiver = LinkedChannel(constants, fluorescence, channels);
        if (!out.ChannelValid[fluorescence] || receiver < 0)
            continue;
        double factor = out.SigmaFactor[fluorescence];
        const int excitation = LinkedChannel(constants, receiver, channels);
        if (excitation >= 0)
            factor = out.SigmaFactor[excitation];
        if (out.ChannelValid[receiver])
            factor = GeometricMean(factor, out.SigmaFactor[receiver]);
        out.SigmaFactor[fluorescence] = factor;
        out.bbSigma[fluorescence] = ScaledBySigma(out.bb[fluorescence], factor);
    }
}

} // namespace

void CalibrateLVSample(RawSample& raw, const CalibrationDataClass& calibration,
                       const CalibrationConstants& constants, CalibratedSample& out)
{
    out.Depth = float(double(calibration.DepthCal) * raw.Pressure - calibration.DepthOff);
    out.Temp = raw.Temp;
    SetTime(raw, out);

    const DeviceModel& model = DeviceModelOf(calibration.DeviceType);
    const int channels = std::min(model.channels, RawChannelCount);
    for (int chan = 0; chan < channels; ++chan)
        CalibrateChannel(raw, calibration, constants, out, chan, chan < model.primaryChannels);

    switch (model.fluorescence) {
    case FluorescenceLayout::SharedPath:
        CorrectLumivane2Fluorescence(out);
        break;
    case FluorescenceLayout::LinkedChannels:
        CorrectLumivane6Fluorescence(constants, out);
        break;
    case FluorescenceLayout::None:
        break;
    }
}

void CalibrateLVSample(RawSample& raw, const CalibrationDataClass& calibration, CalibratedSample& out)
{
    CalibrateLVSample(raw, calibration, CalibrationConstants(calibration, SigmaParamsInUse(), BbPrefsInUse()),
                      out);
}
