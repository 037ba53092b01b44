#include "processing/CalibrationConstants.h"
#include "processing/SampleCalibration.h"
#include "processing/SampleCalibrationSteps.h"
#include "processing/ScatteringChannel.h"
#include "processing/ScatteringLanes.h"
#include "util/ConversionUtils.h"
#include "util/InstUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace SampleCalibrationSteps;

namespace {

double FiniteOrNotComputed(double value)
{
    return FiniteOr(value, NotComputedValue);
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
void ComputeMissingSnorm(RawSample& raw, const ScatteringChannelConstants& k, int chan, int gainCode)
{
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

// Inline: called for every channel of every sample, it computes something
// only for the records without the normalised signal.
inline void FillMissingSnorm(RawSample& raw, const ScatteringChannelConstants& k, int chan, int gainCode)
{
    if (raw.Snorm[chan] == 0)
        ComputeMissingSnorm(raw, k, chan, gainCode);
}

// Bit 3 of the gain digit is not part of the setting: 9 to 13 are 1 to 5. 0
// for a code that is not valid for the channel.
int GainCodeOf(const RawSample& raw, const ScatteringChannelConstants& k, int chan)
{
    const int gainCode = raw.Gain[chan] % 8;
    return gainCode >= 1 && gainCode <= 5 && k.gain[gainCode] != 0 ? gainCode : 0;
}

// The plain form: one channel after the other, from channel `first` on.
void CalibrateChannelByChannel(RawSample& raw, const CalibrationDataClass& calibration,
                               const CalibrationConstants& constants, const DeviceModel& model,
                               CalibratedSample& out, int first = 0)
{
    const double tempTerm = float(out.Temp - calibration.bCalTemp);
    const bool includePurewater = constants.Params().includePurewater;
    const int channels = std::min(model.channels, RawChannelCount);
    for (int chan = first; chan < channels; ++chan) {
        const ScatteringChannelConstants& k = constants.Scattering(chan);
        const int gainCode = GainCodeOf(raw, k, chan);
        if (gainCode == 0) {
            MarkScatteringChannelInvalid(out, chan);
            continue;
        }
        FillMissingSnorm(raw, k, chan, gainCode);
        CalibrateScatteringChannel(k, raw.Snorm[chan], k.gainTimesRNominal[gainCode], tempTerm,
                                   chan < model.primaryChannels, includePurewater, out, chan);
    }
}

// The channels in blocks of eight side by side in vector registers: the gain
// codes and the missing normalised signals one by one, the arithmetic for the
// block at once. Channels that fill no whole block (the four of a
// Lumivane-4) go one by one: handing part of a block to the registers and
// taking it back costs more than its arithmetic side by side saves.
void CalibrateChannelsSideBySide(RawSample& raw, const CalibrationDataClass& calibration,
                                 const CalibrationConstants& constants, const DeviceModel& model,
                                 CalibratedSample& out)
{
    const ScatteringLaneConstants& lanes = constants.ScatteringLanes();
    const ScatteringChannelConstants* channelConstants = &constants.Scattering(0);
    const int channels = std::min(model.channels, RawChannelCount);
    int first = 0;
    for (; first + ScatteringLaneCount <= channels; first += ScatteringLaneCount) {
        constexpr int count = ScatteringLaneCount;
        ScatteringLaneInput input;
        input.tempTerm = float(out.Temp - calibration.bCalTemp);
        input.primaryChannels = model.primaryChannels;
        input.includePurewater = constants.Params().includePurewater;
        for (int lane = 0; lane < count; ++lane) {
            const int chan = first + lane;
            const int gainCode = GainCodeOf(raw, channelConstants[chan], chan);
            if (gainCode == 0) {
                input.gainTimesRNominal[lane] = 1;
                input.gate[lane] = std::numeric_limits<double>::quiet_NaN();
                continue;
            }
            FillMissingSnorm(raw, channelConstants[chan], chan, gainCode);
            input.snorm[lane] = raw.Snorm[std::size_t(chan)];
            input.gainTimesRNominal[lane] = lanes.gainTimesRNominal[gainCode][chan];
        }
        CalibrateScatteringLanes(input, lanes, channelConstants, first / ScatteringLaneCount, count, out);
    }
    CalibrateChannelByChannel(raw, calibration, constants, model, out, first);
}

// The product of two sigma factors' square roots: the fluorescence light
// travels at the excitation wavelength one way and at the receiver's the other.
double GeometricMean(double first, double second)
{
    if (IsNotComputed(first) || IsNotComputed(second))
        return NotComputedValue;
    return FiniteOrNotComputed(std::sqrt(first) * std::sqrt(second));
}

// A fluorescence value that was not computed stays so, whatever the factor.
double ScaledBySigma(double bb, double factor)
{
    if (IsNotComputed(bb) || IsNotComputed(factor))
        return NotComputedValue;
    return FiniteOrNotComputed(bb * factor);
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

// Decided once, at start, instead of asked for every sample.
const bool calibrateSideBySide = WideScatteringLanesAvailable();

} // namespace

void CalibrateLVSample(RawSample& raw, const CalibrationDataClass& calibration,
                       const CalibrationConstants& constants, CalibratedSample& out)
{
    out.Depth = float(double(calibration.DepthCal) * raw.Pressure - calibration.DepthOff);
    out.Temp = raw.Temp;
    SetTime(raw, out);

    const DeviceModel& model = DeviceModelOf(calibration.DeviceType);
    if (calibrateSideBySide)
        CalibrateChannelsSideBySide(raw, calibration, constants, model, out);
    else
        CalibrateChannelByChannel(raw, calibration, constants, model, out);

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
