#include "chart/PlotLayout.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace {

using enum PlotValue;

constexpr int ModelCount = DeviceTypeCode(DeviceUnknown) + 1;

void Add(PlotLayout& layout, const PlotSeries& entry)
{
    if (layout.count >= PlotLayout::MaxSeries)
        throw std::logic_error("a plot layout holds at most 15 series");
    layout.entries[std::size_t(layout.count++)] = entry;
}

PlotLayout Layout(DeviceType type, bool laysOutChart, PlotYAxis y, int32_t y2, int decimals,
                  std::initializer_list<PlotSeries> series = {})
{
    PlotLayout layout{type, laysOutChart, y, y2, decimals, {}, 0};
    for (const PlotSeries& entry : series)
        Add(layout, entry);
    return layout;
}

// A Lumivane: a bb series per channel, the fluorescence channels after the
// backscattering ones with a code of their own, each with its legend row and
// valid only with a valid gain; then depth, time and temperature, the last of
// them holding the position.
PlotLayout Lumivane(DeviceType type)
{
    PlotLayout layout = Layout(type, true, PlotYAxis::Backscattering, PlotNone, 5);
    const int channels = NumChannels(type);
    for (int c = 0; c < channels; ++c) {
        const int32_t content = c < NumPrimaryChannels(type) ? YAxisContent : PlotFluorescence;
        Add(layout, {Bb, c, c, 1, c + 1, 0, content, c, true});
    }
    int series = channels;
    for (int32_t content : {PlotDepthM, PlotElapsedTime, PlotTemperature})
        Add(layout, {Position, 0, NoValidFlag, 1, ++series, 0, content, NoLegendRow, false});
    return layout;
}

// A Fathra or Nerio: an attenuation series per channel (4 decimals), then
// depth, which holds the position.
PlotLayout Nerio(DeviceType type)
{
    PlotLayout layout = Layout(type, true, PlotYAxis::Attenuation, PlotNone, 4);
    const int channels = NumNerioChannels(type);
    for (int c = 0; c < channels; ++c)
        Add(layout, {Attenuation, c, NoValidFlag, 1, c + 1, 0, PlotAttenuation, c, true});
    Add(layout, {Position, 0, NoValidFlag, 1, channels + 1, 0, PlotDepthM, NoLegendRow, false});
    return layout;
}

// The Corvos draw one bb on the Y axis (the other one and the visibility
// wait excluded) and their attenuation values on the Y2 axis, whose group's
// first series holds the position; their series record no plot codes. The
// attenuation values need a valid transmission (the valid flag of channel 0);
// the bb has no flag.
PlotLayout ACorvo(DeviceType type)
{
    // clang-format off
    return Layout(type, true, PlotYAxis::Backscattering, PlotAttenAbsorption, 5, {
    //   value       chan valid        group series view content row          shown
        {Bb,         0,   NoValidFlag, 1,    1,     3,   0,      0,           true},
        {OtherBb,    0,   NoValidFlag, 1,    2,     0,   0,      NoLegendRow, false},
        {Visibility, 0,   NoValidFlag, 1,    3,     1,   0,      NoLegendRow, false},
        {Position,   0,   NoValidFlag, 2,    1,     0,   0,      NoLegendRow, false},
        {Absorption, 0,   0,           2,    2,     0,   0,      1,           true},
        {K,          0,   0,           2,    3,     0,   0,      2,           true},
    });
    // clang-format on
}

PlotLayout CCorvo(DeviceType type)
{
    // clang-format off
    return Layout(type, true, PlotYAxis::Backscattering, PlotAttenuation, 5, {
    //   value        chan valid        group series view content row          shown
        {Bb,          0,   NoValidFlag, 1,    1,     0,   0,      0,           true},
        {OtherBb,     0,   NoValidFlag, 1,    2,     0,   0,      NoLegendRow, false},
        {Position,    0,   NoValidFlag, 2,    1,     0,   0,      NoLegendRow, false},
        {Attenuation, 0,   0,           2,    2,     0,   0,      1,           true},
    });
    // clang-format on
}

// The x-Corvo has no calibrated values of its own to plot; a mu-step file of
// one shows its signal ratio in the chart's first series.
PlotLayout XCorvo(DeviceType type)
{
    return Layout(type, false, PlotYAxis::Backscattering, PlotNone, 5,
                  {{NormalizedSignal, 0, NoValidFlag, 1, 1, 0, 0, NoLegendRow, true}});
}

PlotLayout NoModel(DeviceType type)
{
    return Layout(type, false, PlotYAxis::Backscattering, PlotNone, 5);
}

// The table, one row per model in the order of their codes; the last row
// stands for every type without a model.
struct ModelLayout {
    DeviceType type;
    PlotLayout (*build)(DeviceType);
};
constexpr std::array<ModelLayout, ModelCount> Builders{{
    {DeviceLumivane6, Lumivane},
    {DeviceLumivane4, Lumivane},
    {DeviceLumivane2, Lumivane},
    {DeviceACorvo, ACorvo},
    {DeviceCCorvo, CCorvo},
    {DeviceXCorvo, XCorvo},
    {DeviceFathra2, Nerio},
    {DeviceNerio2, Nerio},
    {DeviceNerio4, Nerio},
    {DeviceNerio6, Nerio},
    {DeviceNerio8, Nerio},
    {DeviceUnknown, NoModel},
}};

constexpr bool RowsInCodeOrder()
{
    for (std::size_t i = 0; i < Builders.size(); ++i) {
        if (static_cast<std::size_t>(DeviceTypeCode(Builders[i].type)) != i)
            return false;
    }
    return true;
}
static_assert(RowsInCodeOrder(), "the plot layout table is indexed by the type's code");

const std::array<PlotLayout, ModelCount>& Layouts()
{
    static const std::array<PlotLayout, ModelCount> table = [] {
        std::array<PlotLayout, ModelCount> rows{};
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = Builders[i].build(Builders[i].type);
        return rows;
    }();
    return table;
}

} // namespace

const PlotLayout& PlotLayoutOf(DeviceType type)
{
    const int code = DeviceTypeCode(type);
    const std::array<PlotLayout, ModelCount>& table = Layouts();
    return table[std::size_t(code >= 0 && code < ModelCount ? code : ModelCount - 1)];
}

int32_t YAxisCode(const PlotLayout& layout, bool noSigma)
{
    if (layout.y == PlotYAxis::Attenuation)
        return PlotAttenuation;
    return noSigma ? PlotBb : PlotBbSigma;
}

int32_t SeriesContent(const PlotSeries& series, int32_t yAxisCode)
{
    return series.content == YAxisContent ? yAxisCode : series.content;
}

int SeriesCount(const PlotLayout& layout, int group)
{
    int count = 0;
    for (const PlotSeries& series : layout.Series()) {
        if (series.group == group)
            count = std::max(count, series.series);
    }
    return count;
}

int ShownLegendRows(const PlotLayout& layout)
{
    int count = 0;
    for (const PlotSeries& series : layout.Series())
        count = std::max(count, series.legendRow + 1);
    return count;
}

bool OffersSigmaChoice(const PlotLayout& layout)
{
    return layout.laysOutChart && layout.y == PlotYAxis::Backscattering;
}

bool HasVisibilitySeries(const PlotLayout& layout)
{
    const auto series = layout.Series();
    return std::any_of(series.begin(), series.end(),
                       [](const PlotSeries& s) { return s.value == PlotValue::Visibility; });
}
