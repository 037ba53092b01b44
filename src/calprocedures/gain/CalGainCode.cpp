#include "calprocedures/gain/CalGainCode.h"

#include "calprocedures/StatsUtils.h"
#include "util/InstUtils.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Thresholds are compared as whole counts, rounded halves to even.
double Counts(float threshold)
{
    return std::nearbyint(double(threshold));
}

// The Lumivane-6 and -4 raise their channels' gains together; a channel that
// lags behind the sensor's highest gain is not used for the step.
bool LagsBehindHighestGain(const RawSample& sample, int gain)
{
    if (sample.DeviceType != DeviceLumivane6 && sample.DeviceType != DeviceLumivane4)
        return false;
    const int highest = MaxChannelGain(sample);
    const int setting = gain % 8;
    return (highest == 3 && setting < 3) || (highest > 3 && setting <= 3);
}

GainCode CodeOfSignal(const RawSample& sample, const RawSample& peak, int channel, const CalThresholds& t)
{
    const auto i = std::size_t(channel);
    const int32_t s = sample.Signal[i];
    const int gain = sample.Gain[i];
    if (gain < 2)
        return GainCodeLow;
    if (LagsBehindHighestGain(sample, gain))
        return GainCodeLow;
    if (s < -200 || s > Counts(t.GainSaturationThreshold))
        return GainCodeBad;
    if (s < Counts(t.GainMinHighSignal2))
        return IsLumivane(sample.DeviceType) && s < 100 ? GainCodeBad : GainCodeLow;
    if (s > Counts(t.GainOptSignal))
        return GainCodeHigh;
    if (gain % 8 >= 3)
        return s >= Counts(t.GainMinHighSignal) ? GainCodeOK : GainCodeLow;
    // Gain 2 is the last step: there the band is the peak of the signal as
    // the target moves, and a signal that falls back has passed it.
    return s >= 0.95 * peak.Signal[i] ? GainCodeOK : GainCodeHigh;
}

} // namespace

QColor GainCodeColor(GainCode code)
{
    switch (code) {
    case GainCodeOK:
        return QColor(0xFF, 0xFF, 0x00);
    case GainCodeHigh:
        return QColor(0x00, 0xFF, 0x00);
    case GainCodeBad:
        return QColor(0xFF, 0x00, 0x00);
    case GainCodeLow:
        break;
    }
    return QColor(0xFF, 0xFF, 0xFF);
}

GainCode GetChannelGainCode(const RawSample& sample, RawSample& peak, int channel,
                            const CalThresholds& thresholds)
{
    if (channel < 0 || channel >= RawChannelCount)
        throw std::out_of_range("channel out of range");
    const auto i = std::size_t(channel);
    peak.Signal[i] = std::max(peak.Signal[i], sample.Signal[i]);
    return CodeOfSignal(sample, peak, channel, thresholds);
}

GainCode GetWorstGainCode(const RawSample& sample, RawSample& peak, const ChannelPairStates& highStates,
                          const CalThresholds& thresholds)
{
    const int channels = std::min(int(NumPrimaryChannels(sample.DeviceType)), RawChannelCount);
    bool inBand = false;
    for (int c = 0; c < channels; ++c) {
        const std::optional<int> pair = HighPairOfGain(sample.Gain[std::size_t(c)]);
        if (!pair || highStates[std::size_t(c)][std::size_t(*pair)] == PairCollected)
            continue;
        const GainCode code = GetChannelGainCode(sample, peak, c, thresholds);
        if (code == GainCodeBad)
            return GainCodeBad;
        inBand = inBand || code == GainCodeHigh;
    }
    return inBand ? GainCodeHigh : GainCodeLow;
}
