// The values a calibration derives from its own fields and the program's
// sigma-correction parameters.

#include "calibration/CalibrationDataClass.h"

#include "optics/ProcessingParams.h"
#include "optics/PureWater.h"
#include "util/ConversionUtils.h"

#include <cmath>

namespace {

// Attenuation of the light on its way through pure water, as the sigma
// correction models it.
double PureWaterKbb(int wavelength, bool includePurewater)
{
    const double bbw = PureWater.bb(wavelength, false);
    const double aw = PureWater.a(wavelength);
    return includePurewater ? 1.6 * bbw + aw : 0.8 * bbw;
}

// The sigma factor of a channel at pure water, to 3 decimals.
double SigmaFactor(const ChannelCal& channel, double kbb)
{
    const double factor = channel.UseSigmaExp ? std::exp(-channel.SigmaExp * kbb)
                                              : 1 - channel.Sigma[1] * kbb - channel.Sigma[2] * kbb * kbb;
    return RoundHalfEven(factor, 3);
}

} // namespace

void CalibrationDataClass::UpdateMuGains()
{
    for (int chan = 0; chan < NumCalChannels - 1; ++chan) {
        ChannelCal& channel = m_channelCals[chan];
        if (channel.gain[1] == 1.0)
            channel.MuGain = 2;
        if (channel.gain[0] == 1.0)
            channel.MuGain = 1;
    }
}

// Only the first eight channels carry the sigma correction; a channel
// without a wavelength keeps what it had.
void CalibrationDataClass::UpdateAbsorptionAndBbTilde()
{
    for (int chan = 0; chan < 8; ++chan) {
        ChannelCal& channel = m_channelCals[chan];
        if (channel.lambda == 0)
            continue;
        channel.a = CalcSigmaAbsorption(SigmaParamsInUse(), channel.lambda, false);
        channel.bbTilde = CalcSigmaBbTilde(SigmaParamsInUse(), channel.lambda);
    }
}

void CalibrationDataClass::UpdateSigmas()
{
    const int count = NumChannels(DeviceType);
    for (int chan = 0; chan < count; ++chan) {
        const ChannelCal& channel = m_channelCals[chan];
        SetSigma(chan, 0,
                 SigmaFactor(channel, PureWaterKbb(channel.lambda, SigmaParamsInUse().includePurewater)));
    }
}

// Older files hold the factor with pure water always included.
double CalibrationDataClass::OldSigmaK1(int chan) const
{
    const ChannelCal& channel = Channel(chan);
    return SigmaFactor(channel, PureWaterKbb(channel.lambda, true));
}

void CalibrationDataClass::CheckAndUpdateAll()
{
    UpdateMuGains();
    UpdateAbsorptionAndBbTilde();
    UpdateSigmas();
}

bool CalibrationDataClass::HasOffsets() const
{
    for (const ChannelCal& channel : m_channelCals) {
        for (int g = 1; g <= 5; ++g) {
            if (channel.DarkOffset[g] != 0 || channel.NomOffset[g] != 0 || channel.FlOffset[g] != 0)
                return true;
        }
    }
    return false;
}
