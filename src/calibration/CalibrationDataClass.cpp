/*
 * Holds the optical channel properties of a calibration and keeps the values that depend on each
 * other in step. Accessors reach their record through Channel, which checks the channel index, and
 * the setters then carry a change on: links rederive the channel flags, a name sets lambda, a gain
 * may pass to a coupled channel. The flags must be current before gains are set, because the
 * coupling between linked channels is read from them. Some setters also split values in which
 * older files packed two numbers.
 */
#include "calibration/CalibrationDataClass.h"

#include "calibration/CalibrationIndex.h"
#include "util/ConversionUtils.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <stdexcept>

CalibrationDataClass::CalibrationDataClass()
{
    Clear();
}

ChannelCal& CalibrationDataClass::Channel(int chan)
{
    // chan counts from 0, whereas the links ChEx and ChRep hold channel numbers from 1, with 0 for
    // no link.
    CheckCalIndex(chan, 0, NumCalChannels - 1);
    return m_channelCals[chan];
}

const ChannelCal& CalibrationDataClass::Channel(int chan) const
{
    CheckCalIndex(chan, 0, NumCalChannels - 1);
    return m_channelCals[chan];
}

AttenuationCal& CalibrationDataClass::Attenuation(int chan)
{
    CheckCalIndex(chan, 0, NumCalChannels - 1);
    return m_attenuationCals[chan];
}

const AttenuationCal& CalibrationDataClass::Attenuation(int chan) const
{
    CheckCalIndex(chan, 0, NumCalChannels - 1);
    return m_attenuationCals[chan];
}

uint64_t CalibrationDataClass::Revision() const
{
    // Each write takes a revision larger than all before it, so the larger of
    // the two changes whenever either does.
    return std::max(m_channelCals.Revision(), m_attenuationCals.Revision());
}

QString CalibrationDataClass::SavedFile() const
{
    // The disk is asked on each call, so once the saved copy is deleted or moved the answer falls
    // back to the source file.
    const QFileInfo saved(m_savedCopyFile);
    if (!m_savedCopyFile.isEmpty() && saved.exists() && !saved.isDir())
        return m_savedCopyFile;
    return m_sourceFile;
}

// ---- Channel links ----

int16_t CalibrationDataClass::ChEx(int chan) const
{
    return Channel(chan).ChEx;
}

void CalibrationDataClass::SetChEx(int chan, int16_t value)
{
    Channel(chan).ChEx = value;
    // The link is already stored when the update runs. If it names no channel the error leaves it
    // in place, and later updates raise the error again until it is corrected.
    UpdateChannelLinks();
}

int16_t CalibrationDataClass::ChRep(int chan) const
{
    return Channel(chan).ChRep;
}

void CalibrationDataClass::SetChRep(int chan, int16_t value)
{
    Channel(chan).ChRep = value;
    UpdateChannelLinks();
}

bool CalibrationDataClass::IsVirtualChannel(int chan) const
{
    return Channel(chan).IsVirtualChannel;
}

bool CalibrationDataClass::IsSharedReceiver(int chan) const
{
    return Channel(chan).IsSharedReceiver;
}

int16_t CalibrationDataClass::IsExcitationForChannel(int chan) const
{
    return Channel(chan).IsExcitationForChannel;
}

int16_t CalibrationDataClass::IsReceiverForVirtualChannel(int chan) const
{
    const ChannelCal& channel = Channel(chan);
    // The result is a channel number from 1; 0 means that the channel is not a shared receiver.
    // Callers subtract 1 to get an index.
    return channel.IsSharedReceiver ? channel.ChRep : int16_t(0);
}

// The flags are derived afresh from the current links, so a link that a later
// load or edit removes leaves no flag behind. Links come from files and
// sensors: one that names no channel raises the index error after the flags of
// the channels before it are set.
void CalibrationDataClass::UpdateChannelLinks()
{
    for (ChannelCal& channel : m_channelCals) {
        channel.IsExcitationForChannel = 0;
        channel.IsSharedReceiver = false;
        channel.IsVirtualChannel = false;
    }
    // The links of the last record are not examined, although other channels may name it.
    for (int i = 0; i < NumCalChannels - 1; ++i) {
        const int e = m_channelCals[i].ChEx;
        if (e > 0 && m_channelCals[i].ChRep > 0) {
            // With ChEx = 1 and ChRep = 4 at index 2, index 0 gets IsExcitationForChannel = 3 and
            // index 2 becomes the shared receiver. If two channels name the same excitation, the
            // later one stays recorded.
            Channel(e - 1).IsExcitationForChannel = static_cast<int16_t>(i + 1);
            m_channelCals[i].IsSharedReceiver = true;
        } else if (e != 0 && Channel(e - 1).ChEx != 0) {
            // Reached when the channel named by ChEx has an excitation link of its own. The test
            // reads the stored links and not the flags, so the order of the channels does not
            // matter.
            m_channelCals[i].IsVirtualChannel = true;
        }
    }
}

// ---- Optical channel properties ----

double CalibrationDataClass::beta2bb(int chan) const
{
    return Channel(chan).beta2bb;
}

void CalibrationDataClass::Setbeta2bb(int chan, double value)
{
    Channel(chan).beta2bb = value;
}

double CalibrationDataClass::bb2c(int chan) const
{
    return Channel(chan).bb2c;
}

// Older files carry MuRho / 10 in the fraction of bb2c.
void CalibrationDataClass::Setbb2c(int chan, double value)
{
    ChannelCal& channel = Channel(chan);
    // 2.135 is split into bb2c = 2 and MuRho = 1.35; the rounding removes the noise the
    // subtraction leaves. A whole number keeps the present MuRho.
    const double whole = std::trunc(value);
    channel.bb2c = whole;
    if (std::abs(value - whole) > 0.0001)
        channel.MuRho = RoundHalfEven((value - whole) * 10, 3);
}

double CalibrationDataClass::RNominal(int chan) const
{
    return Channel(chan).RNominal;
}

void CalibrationDataClass::SetRNominal(int chan, double value)
{
    ChannelCal& channel = Channel(chan);
    // Only a value that really differs marks the calibration as changed; a successful save sets
    // the mark back to 0.
    if (value != channel.RNominal)
        Changed = -1;
    channel.RNominal = value;
}

double CalibrationDataClass::ROutOff(int chan) const
{
    return Channel(chan).ROutOff;
}

// Older files carry the exponential sigma coefficient in the fraction.
void CalibrationDataClass::SetROutOff(int chan, double value)
{
    ChannelCal& channel = Channel(chan);
    const double whole = std::trunc(value);
    channel.ROutOff = whole;
    // -3.25 gives ROutOff = -3 and SigmaExp = 0.25. A fraction this large also switches
    // UseSigmaExp on, while a whole number leaves both sigma fields alone.
    if (std::abs(value - whole) > 0.0001)
        SetSigmaExp(chan, std::abs(value - whole));
}

double CalibrationDataClass::bTempCoeff(int chan) const
{
    return Channel(chan).bTempCoeff;
}

void CalibrationDataClass::SetbTempCoeff(int chan, double value)
{
    Channel(chan).bTempCoeff = value;
}

QString CalibrationDataClass::name(int chan) const
{
    return Channel(chan).name;
}

void CalibrationDataClass::Setname(int chan, const QString& text)
{
    Channel(chan).name = text;
    // Overwrites a lambda set before, so a caller that wants another value must call Setlambda
    // after Setname.
    Setlambda(chan, RoundToInt16(FirstNumberInText(text)));
}

double CalibrationDataClass::gain(int chan, int setting) const
{
    CheckCalIndex(setting, 1, 5);
    return Channel(chan).gain[setting - 1];
}

void CalibrationDataClass::Setgain(int chan, int setting, double value)
{
    // Starts with no channel marked as written.
    SetGainInChain(chan, setting, value, 0);
}

// writtenChannels holds one bit per channel already written by this chain of
// coupled writes: links come from files and sensors, and a chain of shared
// receivers that leads back to itself must end.
void CalibrationDataClass::SetGainInChain(int chan, int setting, double value, uint32_t writtenChannels)
{
    CheckCalIndex(setting, 1, 5);
    ChannelCal& channel = Channel(chan);
    // The channel's own gain is stored before any coupling is looked at, so it stays written even
    // if a later step raises an error.
    channel.gain[setting - 1] = RoundHalfEven(value, 6);
    writtenChannels |= 1u << chan;

    const FluorescenceLayout fluorescence = DeviceModelOf(DeviceType).fluorescence;
    // Index 2 receives the same gain as index 1. The nested call ends there, since this layout has
    // no further coupling.
    if (chan == 1 && fluorescence == FluorescenceLayout::SharedPath) {
        SetGainInChain(2, setting, channel.gain[setting - 1], writtenChannels);
        return;
    }
    if (fluorescence != FluorescenceLayout::LinkedChannels)
        return;
    const int receiverFor = IsReceiverForVirtualChannel(chan);
    if (receiverFor == 0)
        return;
    const int target = receiverFor - 1;
    // Checked before the shift below, as ChRep may exceed the channel range and a shift by too
    // many bits is undefined.
    CheckCalIndex(target, 0, NumCalChannels - 1);
    // If two receivers name each other, the second finds the first already marked and the chain
    // stops.
    if (writtenChannels & (1u << target))
        return;
    if (channel.gain[0] == 0)
        throw std::domain_error("Division by zero");
    // With gain[0] = 2, a value of 50 for setting 3 reaches the target as 25. For setting 1 the
    // divisor is the gain just stored, so the target gets about 1.
    SetGainInChain(target, setting, value / channel.gain[0], writtenChannels);
}

double CalibrationDataClass::Mu(int chan) const
{
    return Channel(chan).Mu;
}

// A mu measured at another gain setting than the one the gains are relative
// to: the gains are made relative to the new setting.
void CalibrationDataClass::SetMu(int chan, int calGain, double value)
{
    ChannelCal& channel = Channel(chan);
    channel.Mu = value;
    // The Mu is kept in any case; the same setting, or one other than 1 and 2, leaves the gains
    // and MuGain as they are.
    if (calGain == channel.MuGain || calGain < 1 || calGain > 2)
        return;
    // Copied first, because the loop overwrites this element too. For setting 2, gains of 1, 10,
    // 100 become 0.1, 1, 10. The division works on the array directly, so the results are not
    // rounded and do not pass to coupled channels.
    const double x = channel.gain[calGain - 1];
    if (x > 0 && x != 1.0) {
        for (double& g : channel.gain)
            g /= x;
    }
    channel.MuGain = static_cast<int16_t>(calGain);
}

int16_t CalibrationDataClass::MuGain(int chan) const
{
    return Channel(chan).MuGain;
}

void CalibrationDataClass::SetMuGain(int chan, int16_t setting)
{
    // Sets the reference setting alone; unlike SetMu it does not rescale the gains.
    CheckCalIndex(setting, 1, 2);
    Channel(chan).MuGain = setting;
}

double CalibrationDataClass::MuRho(int chan) const
{
    return Channel(chan).MuRho;
}

void CalibrationDataClass::SetMuRho(int chan, double value)
{
    Channel(chan).MuRho = value;
}

int16_t CalibrationDataClass::DarkOffset(int chan, int setting) const
{
    // Offsets have six elements and use the setting as index without a shift, unlike gain, which
    // starts at setting 1.
    CheckCalIndex(setting, 0, 5);
    return Channel(chan).DarkOffset[setting];
}

void CalibrationDataClass::SetDarkOffset(int chan, int setting, int16_t value)
{
    CheckCalIndex(setting, 0, 5);
    Channel(chan).DarkOffset[setting] = value;
}

int16_t CalibrationDataClass::NomOffset(int chan, int setting) const
{
    CheckCalIndex(setting, 0, 5);
    return Channel(chan).NomOffset[setting];
}

void CalibrationDataClass::SetNomOffset(int chan, int setting, int16_t value)
{
    CheckCalIndex(setting, 0, 5);
    Channel(chan).NomOffset[setting] = value;
}

int16_t CalibrationDataClass::FlOffset(int chan, int setting) const
{
    CheckCalIndex(setting, 0, 5);
    return Channel(chan).FlOffset[setting];
}

void CalibrationDataClass::SetFlOffset(int chan, int setting, int16_t value)
{
    CheckCalIndex(setting, 0, 5);
    Channel(chan).FlOffset[setting] = value;
}

int16_t CalibrationDataClass::lambda(int chan) const
{
    return Channel(chan).lambda;
}

void CalibrationDataClass::Setlambda(int chan, int16_t value)
{
    Channel(chan).lambda = value;
    // Runs after the store, so the update finds the new lambda; Setname gets here as well.
    UpdateAbsorptionAndBbTilde();
}

int16_t CalibrationDataClass::bDeltaLambda(int chan) const
{
    return Channel(chan).bDeltaLambda;
}

void CalibrationDataClass::SetbDeltaLambda(int chan, int16_t value)
{
    Channel(chan).bDeltaLambda = value;
}

double CalibrationDataClass::SigmaExp(int chan) const
{
    return Channel(chan).SigmaExp;
}

void CalibrationDataClass::SetSigmaExp(int chan, double value)
{
    ChannelCal& channel = Channel(chan);
    channel.SigmaExp = value;
    // The flag follows each write: 0.0001 or less, negative values included, turns it off.
    channel.UseSigmaExp = value > 0.0001;
}

bool CalibrationDataClass::UseSigmaExp(int chan) const
{
    return Channel(chan).UseSigmaExp;
}

double CalibrationDataClass::Sigma(int chan, int i) const
{
    CheckCalIndex(i, 0, 2);
    return Channel(chan).Sigma[i];
}

OperationResult CalibrationDataClass::SetSigma(int chan, int i, double value)
{
    ChannelCal& channel = Channel(chan);
    // A bad i comes back as a failed result with nothing stored, whereas a bad chan has already
    // raised the index error above.
    if (i < 0 || i > 2)
        return OperationResult::Failed(QStringLiteral("Sigma array out of bounds."));
    channel.Sigma[i] = value;
    return {};
}

double CalibrationDataClass::a(int chan) const
{
    return Channel(chan).a;
}

double CalibrationDataClass::bbTilde(int chan) const
{
    return Channel(chan).bbTilde;
}
