#pragma once
// The plot layout of each sensor model: which decoded or calibrated value goes
// to which series of which chart group (group 1 on the Y axis, group 2 on the
// Y2 axis), the plot code each series is recorded with, the legend row whose
// value box shows it, and what the two Y axes show. It is a table beside the
// model table, one row per model; the chart set-up, the live stage and both
// file loaders read it, and so does anything else that draws or lists a
// window's series. A value's own reading is in PlotSeriesValues.h.

#include "chart/PlotDataTypes.h"
#include "util/InstUtils.h"

#include <array>
#include <cstdint>
#include <span>

// What a series holds.
enum class PlotValue {
    // The point's position: whichever of depth and elapsed time the X axis
    // does not show. The position code writes it into the last series of
    // group 1, or series 1 of group 2 when that group has series; the other
    // position series only carry their plot code.
    Position,
    // The channel's bb as the sigma choice shows it; its signal ratio in the
    // normalized-signal view.
    Bb,
    // The bb the sigma choice does not show, kept so that a change of the
    // choice only swaps two series; nothing in the normalized-signal view.
    OtherBb,
    // The channel's signal ratio, in the normalized-signal view only (a sensor
    // whose own values are not plotted).
    NormalizedSignal,
    // The visibility distance from K; nothing in the normalized-signal view.
    Visibility,
    Attenuation, // the channel's attenuation
    Absorption,  // the a-Corvo's absorption
    K,           // the Corvo's attenuation argument of the sigma correction
};

// The plot code of a series whose code is the Y axis's: a bb series is
// recorded as sigma-corrected or not by the sigma choice.
inline constexpr int32_t YAxisContent = -1;
// No legend row, no valid flag.
inline constexpr int NoLegendRow = -1;
inline constexpr int NoValidFlag = -1;

struct PlotSeries {
    PlotValue value;
    int channel; // the value's channel: its index in the sample's arrays
    // The entry of the sample's ChannelValid that the value needs (without it
    // the point is a gap); NoValidFlag when it needs none. A channel with a
    // flag of its own also needs a signal for its ratio: a channel that was
    // not measured in a line reports a signal of 0.
    int valid;
    int group;  // chart group 1 or 2
    int series; // series number in the group, from 1
    // The series in the visibility view, which draws the visibility where the
    // bb was; 0: the same.
    int viewSeries;
    int32_t content; // recorded in ChartContents (group 1 only); 0: none
    int legendRow;   // the row whose value box shows the value; NoLegendRow: none
    // Drawn once the chart is laid out (a series with a legend row then
    // follows its row's on/off box); else excluded.
    bool shown;
};

// What the Y axis shows.
enum class PlotYAxis {
    Backscattering, // bb, sigma-corrected or not by the sigma choice
    Attenuation,
};

struct PlotLayout {
    static constexpr int MaxSeries = 15; // ChartContents records series 1 to 15

    DeviceType type;
    // False for a model without series of its own (the x-Corvo, no model):
    // the chart keeps the series it has, and the legend shows no row.
    bool laysOutChart;
    PlotYAxis y;
    int32_t y2;   // plot code of the Y2 axis; PlotNone: the axis is hidden
    int decimals; // of the value boxes
    std::array<PlotSeries, MaxSeries> entries;
    int count;

    std::span<const PlotSeries> Series() const { return {entries.data(), std::size_t(count)}; }
};

// The model's layout; no model's for DeviceUnmatched and codes outside the table.
const PlotLayout& PlotLayoutOf(DeviceType type);

// The plot code of the Y axis.
int32_t YAxisCode(const PlotLayout& layout, bool noSigma);
// The plot code a series is recorded with in ChartContents.
int32_t SeriesContent(const PlotSeries& series, int32_t yAxisCode);
// The series a chart group needs: the highest series number of the layout in
// that group (0: the group has none).
int SeriesCount(const PlotLayout& layout, int group);
// Legend rows the layout shows values in: rows 0 to this count - 1.
int ShownLegendRows(const PlotLayout& layout);
// The sigma choice is offered where the Y axis shows bb of the model's own.
bool OffersSigmaChoice(const PlotLayout& layout);
// The visibility view is possible where the layout has a visibility series.
bool HasVisibilitySeries(const PlotLayout& layout);
