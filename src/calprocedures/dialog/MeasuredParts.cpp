#include "calprocedures/dialog/MeasuredParts.h"

#include "calibration/CalibrationDataClass.h"
#include "calibration/GainSettings.h"
#include "util/ConversionUtils.h"

#include <stdexcept>

namespace {

// Links come from files and sensors: one that names no channel stores its
// value and raises the index error, and the links before it stand.
template <typename Write> void WriteLink(Write write)
{
    try {
        write();
    } catch (const std::out_of_range&) {
    }
}

// The name as it stands, and the wavelength the layout has (a name whose
// number does not fit one leaves that wavelength).
void TakeName(CalibrationDataClass& newCal, const CalibrationDataClass& layout, int chan)
{
    try {
        newCal.Setname(chan, layout.name(chan));
    } catch (const ConversionError&) {
    }
    newCal.Setlambda(chan, layout.lambda(chan));
}

// Mu is written first: a mu at another gain setting renormalises the
// channel's gains, which the measured gains written after it replace.
void TakeMu(CalibrationDataClass& merger, const CalibrationDataClass& newCal, int primaryChannels)
{
    for (int chan = 0; chan < primaryChannels; ++chan) {
        merger.SetMu(chan, newCal.MuGain(chan), newCal.Mu(chan));
        merger.SetMuRho(chan, newCal.MuRho(chan));
    }
    merger.bCalTemp = newCal.bCalTemp;
}

void TakeExpSigma(CalibrationDataClass& merger, const CalibrationDataClass& newCal, int primaryChannels)
{
    for (int chan = 0; chan < primaryChannels; ++chan) {
        merger.SetSigmaExp(chan, newCal.SigmaExp(chan));
        merger.SetSigma(chan, 0, newCal.Sigma(chan, 0));
    }
}

void TakeOffsets(CalibrationDataClass& merger, const CalibrationDataClass& newCal, int channels)
{
    const bool fluorescence =
        DeviceModelOf(newCal.DeviceType).fluorescence == FluorescenceLayout::LinkedChannels;
    for (int chan = 0; chan < channels; ++chan) {
        for (int g = FirstGain; g <= LastGain; ++g) {
            merger.SetDarkOffset(chan, g, newCal.DarkOffset(chan, g));
            merger.SetNomOffset(chan, g, newCal.NomOffset(chan, g));
            if (fluorescence && newCal.IsSharedReceiver(chan))
                merger.SetFlOffset(chan, g, newCal.FlOffset(chan, g));
        }
    }
}

// Through the gain write, so that the coupled channels follow their
// receiver as they do when a calibration is loaded. Where the coupling
// cannot be computed (a bad link, a receiver gain of 0) the coupled channel
// keeps the baseline's gains.
void TakeGains(CalibrationDataClass& merger, const CalibrationDataClass& newCal, int primaryChannels)
{
    for (int chan = 0; chan < primaryChannels; ++chan) {
        for (int g = FirstGain; g <= LastGain; ++g) {
            try {
                merger.Setgain(chan, g, newCal.gain(chan, g));
            } catch (const std::out_of_range&) {
            } catch (const std::domain_error&) {
            }
        }
    }
}

} // namespace

void StartNewCalibration(CalibrationDataClass& newCal, const CalibrationDataClass& layout)
{
    newCal.Clear();
    TakeChannelLayout(newCal, layout);
}

bool TakeChannelLayout(CalibrationDataClass& newCal, const CalibrationDataClass& layout)
{
    bool linksChanged = false;
    newCal.DeviceType = layout.DeviceType;
    for (int chan = 0; chan < CalibrationDataClass::NumCalChannels; ++chan) {
        linksChanged = linksChanged || newCal.ChEx(chan) != layout.ChEx(chan) ||
                       newCal.ChRep(chan) != layout.ChRep(chan);
        WriteLink([&] { newCal.SetChEx(chan, layout.ChEx(chan)); });
        WriteLink([&] { newCal.SetChRep(chan, layout.ChRep(chan)); });
        TakeName(newCal, layout, chan);
    }
    return linksChanged;
}

CalibrationDataClass MeasuredOverBaseline(const CalibrationDataClass& baseline,
                                          const CalibrationDataClass& newCal, int32_t parts,
                                          int primaryChannels, int channels)
{
    CalibrationDataClass merger = baseline;
    if (parts & CalPartMu)
        TakeMu(merger, newCal, primaryChannels);
    if (parts & CalPartExpSigma)
        TakeExpSigma(merger, newCal, primaryChannels);
    if (parts & CalPartOffset)
        TakeOffsets(merger, newCal, channels);
    if (parts & CalPartGain)
        TakeGains(merger, newCal, primaryChannels);
    return merger;
}
