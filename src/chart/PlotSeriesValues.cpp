/*
 * Turns one calibrated sample and its raw line into the number a series plots, or into an empty
 * optional where the point is a gap. PlotViewOf reduces the window's plot state to three flags,
 * and the other public functions depend on that view instead of the whole state. TakesValue
 * decides whether a series is filled at all, SeriesNumber where its value goes, and SeriesValue
 * what the value is.
 */
#include "chart/PlotSeriesValues.h"

#include "instrument/PlotState.h"
#include "optics/TuroSettings.h"
#include "processing/CalibratedSample.h"
#include "processing/RawSample.h"

#include <cmath>

namespace {

// The a-Corvo keeps its absorption behind the attenuation channels.
constexpr std::size_t AbsorptionEntry = 13;

bool HasValidFlag(const PlotSeries& series)
{
    return series.valid >= 0 && series.valid < CalibratedChannelCount;
}

bool Valid(const PlotSeries& series, const CalibratedSample& sample)
{
    return !HasValidFlag(series) || sample.ChannelValid[std::size_t(series.valid)];
}

std::optional<double> SignalRatio(const PlotSeries& series, const CalibratedSample& sample,
                                  const RawSample& raw)
{
    const auto c = std::size_t(series.channel);
    // A signal of 0 makes a gap only for a channel with a valid flag; without a flag the ratio is
    // returned whatever the signal is.
    if (HasValidFlag(series) && (!Valid(series, sample) || raw.Signal[c] == 0))
        return std::nullopt;
    return raw.Ratio[c];
}

std::optional<double> VisibilityOf(const CalibratedSample& sample)
{
    if (std::isnan(sample.K))
        return std::nullopt;
    return ComputeTuroVisibility(sample.K, CurrentTuroSettings);
}

} // namespace

PlotView PlotViewOf(const PlotState& plot)
{
    return {plot.NoSigma, plot.Y1DataType == PlotNormalizedSignal, VisibilityViewActive(plot)};
}

bool TakesValue(const PlotSeries& series, const PlotView& view)
{
    switch (series.value) {
    case PlotValue::Position:
        return false;
    case PlotValue::OtherBb:
    case PlotValue::Visibility:
        return !view.normalized;
    case PlotValue::NormalizedSignal:
        return view.normalized;
    case PlotValue::Bb:
    case PlotValue::Attenuation:
    case PlotValue::Absorption:
    case PlotValue::K:
        break;
    }
    return true;
}

int SeriesNumber(const PlotSeries& series, const PlotView& view)
{
    // With series 1 and viewSeries 3 the value goes to series 3 in the visibility view and to
    // series 1 otherwise.
    return view.visibility && series.viewSeries != 0 ? series.viewSeries : series.series;
}

std::optional<double> SeriesValue(const PlotSeries& series, const CalibratedSample& sample,
                                  const RawSample& raw, const PlotView& view)
{
    const int channel = series.channel;
    // This also covers Visibility, Absorption and K, which do not index by the channel: their
    // entries need a channel in range too.
    if (channel < 0 || channel >= CalibratedChannelCount)
        return std::nullopt;
    const auto c = std::size_t(channel);
    // SignalRatio tests the valid flag itself, so this branch can come before the general test.
    if (view.normalized && (series.value == PlotValue::Bb || series.value == PlotValue::NormalizedSignal))
        return SignalRatio(series, sample, raw);
    if (!Valid(series, sample))
        return std::nullopt;
    switch (series.value) {
    case PlotValue::Bb:
        return view.noSigma ? sample.bb[c] : sample.bbSigma[c];
    case PlotValue::OtherBb:
        return view.noSigma ? sample.bbSigma[c] : sample.bb[c];
    case PlotValue::Visibility:
        return VisibilityOf(sample);
    case PlotValue::Attenuation:
        return sample.Attenuation[c];
    case PlotValue::Absorption:
        return sample.Attenuation[AbsorptionEntry];
    case PlotValue::K:
        return sample.K;
    case PlotValue::Position:
    case PlotValue::NormalizedSignal:
        break;
    }
    return std::nullopt;
}
