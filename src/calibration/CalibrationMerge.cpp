// Clear, Merge and Copy: how one calibration is reset, takes parts of
// another, or becomes a copy of another.

#include "calibration/CalibrationDataClass.h"

#include "util/ConversionUtils.h"

#include <stdexcept>

void CalibrationDataClass::ClearChannel(int chan)
{
    ChannelCal& channel = m_channelCals[chan];
    channel = ChannelCal{};
    channel.gain = {1, 10, 100, 1000, 10000};
    channel.MuGain = 1;
    channel.Sigma = {1, 0, 0};
    channel.RNominal = 1;
    channel.bbTilde = 0.015;
}

// Every field goes back to the default of a new calibration, also those an
// earlier calibration in the same object could otherwise leave behind (the
// Fathra/Nerio depth coefficients, the saved copy, the link flags, the depth
// coefficients and norms of the attenuation records). Editing belongs to the
// holder, not to the calibration, and stays.
void CalibrationDataClass::Clear()
{
    ModificationTime = 0;
    MaxDepth = 0;
    CalTime = 0;
    Comment.clear();
    Changed = 0;
    bCalTemp = 0;
    Label.clear();
    SerialNum.clear();
    ConfigStr.clear();
    DepthCal = 0;
    DepthOff = 0;
    DeviceType = DeviceUnknown;
    m_sourceFile.clear();
    m_savedCopyFile.clear();
    kp1 = kp2 = P0 = 0;
    TP0 = 0;
    kD1 = kD2 = 0;
    for (int chan = 0; chan < NumCalChannels; ++chan)
        ClearChannel(chan);
    m_attenuationCals.fill(AttenuationCal{});
}

void CalibrationDataClass::MergeMu(const CalibrationDataClass& merger, int first, int last)
{
    for (int chan = first; chan <= last; ++chan) {
        SetMu(chan, merger.MuGain(chan), merger.Mu(chan));
        SetMuRho(chan, merger.MuRho(chan));
    }
}

// The merged gains are made relative to this calibration's mu gain setting,
// so that they fit the mu it keeps.
void CalibrationDataClass::MergeGains(const CalibrationDataClass& merger)
{
    for (int chan = 0; chan < NumCalChannels - 1; ++chan) {
        const std::array<double, 5> source = merger.m_channelCals[chan].gain;
        std::array<double, 5>& target = m_channelCals[chan].gain;
        target = source;
        const int m = m_channelCals[chan].MuGain;
        if (m < 1 || m > 5)
            continue;
        const double d = source[m - 1];
        for (double& g : target)
            g = d == 0 ? 1.0 : RoundToSignificant(g / d, 6);
    }
}

void CalibrationDataClass::Merge(const CalibrationDataClass& merger, int32_t parts)
{
    m_sourceFile = QStringLiteral("[multiple sources]");
    const int np = NumPrimaryChannels(DeviceType);
    const int nc = NumChannels(DeviceType);
    if (parts & CalPartMu) {
        MergeMu(merger, 0, np - 1);
        bCalTemp = merger.bCalTemp;
    }
    if (parts & CalPartFlMu)
        MergeMu(merger, np, nc - 1);
    if (parts & CalPartExpSigma) {
        for (int chan = 0; chan < NumCalChannels - 1; ++chan) {
            SetSigmaExp(chan, merger.SigmaExp(chan));
            SetSigma(chan, 0, merger.Sigma(chan, 0));
        }
    }
    if (parts & CalPartPolySigma) {
        for (int chan = 0; chan < NumCalChannels - 1; ++chan)
            m_channelCals[chan].Sigma = merger.m_channelCals[chan].Sigma;
    }
    if (parts & CalPartOffset) {
        for (int chan = 0; chan < NumCalChannels - 1; ++chan) {
            const ChannelCal& source = merger.m_channelCals[chan];
            ChannelCal& target = m_channelCals[chan];
            for (int g = 1; g <= 5; ++g) {
                target.DarkOffset[g] = source.DarkOffset[g];
                target.NomOffset[g] = source.NomOffset[g];
                target.FlOffset[g] = source.FlOffset[g];
            }
        }
    }
    if (parts & CalPartGain)
        MergeGains(merger);
    if (parts & CalPartDepth) {
        DepthCal = merger.DepthCal;
        DepthOff = merger.DepthOff;
    }
    if (parts & CalPartIdentification) {
        DeviceType = merger.DeviceType;
        SerialNum = merger.SerialNum;
        ConfigStr = merger.ConfigStr;
        Label = merger.Label;
        MaxDepth = merger.MaxDepth;
    }
}

// The primary channels' gains go through the gain write again, so that the
// coupled channels (a Lumivane-2's channel 2, a Lumivane-6's virtual channels)
// follow them as they would after a load. Where the coupling cannot be
// computed (a bad link, a receiver gain of 0) the copied values stay.
void CalibrationDataClass::CopyGainsFrom(const CalibrationDataClass& src)
{
    const int np = NumPrimaryChannels(DeviceType);
    for (int chan = 0; chan < np; ++chan) {
        for (int g = 1; g <= 5; ++g) {
            try {
                Setgain(chan, g, src.gain(chan, g));
            } catch (const std::out_of_range&) {
            } catch (const std::domain_error&) {
            }
        }
    }
}

// Every field of the calibration is copied, so that nothing of what this
// object held before survives into the copy. Changed and Editing belong to
// the holder and stay.
void CalibrationDataClass::Copy(const CalibrationDataClass& src)
{
    if (&src == this) {
        const CalibrationDataClass snapshot(src);
        Copy(snapshot);
        return;
    }
    const int32_t changed = Changed;
    const bool editing = Editing;
    const QString savedFile = src.SavedFile();
    *this = src;
    m_savedCopyFile = savedFile;
    Changed = changed;
    Editing = editing;
    CopyGainsFrom(src);
}
