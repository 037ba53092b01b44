#pragma once
// The plot variables of one main window: what its chart shows against what,
// the ranges of the two plot modes with the copies Previous Zoom restores,
// which bounds autoscale may move, and the bookkeeping of the live points.
// The window object owns them (WindowContext::Plot); the chart code, the
// tick, the file loaders and the graph dialogs read and write them there. A
// window that loads into a slot starts from fresh ones.

#include "util/InstUtils.h"

#include <QPointer>
#include <array>
#include <cstdint>

class ChannelLegend;
class ChartControl;

// A running extreme that no value has reached yet: the tick starts every
// maximum at the low one and every minimum at the high one, so an axis that
// received no value keeps its bounds.
constexpr double NoMaximumYet = -1E+300;
constexpr double NoMinimumYet = 1E+300;

struct PlotState {
    // The window's chart (its model); it lives as long as the window, which
    // makes it.
    QPointer<ChartControl> Chart;
    // The window's channel legend panel (its model); made with the chart.
    QPointer<ChannelLegend> Legend;

    // What the chart's axes show (the plot data type codes).
    int32_t XDataType = 0;
    int32_t Y1DataType = 0;
    int32_t Y2DataType = 0;

    // The X ranges of the depth and time modes (depth in the window's unit,
    // time in minutes) and the ranges Previous Zoom goes back to.
    double DepthMin = 0;
    double DepthMax = 0;
    double TimeMin = 0;
    double TimeMax = 0;
    double LastDepthMin = 0;
    double LastDepthMax = 0;
    double LastTimeMin = 0;
    double LastTimeMax = 0;
    double LastDataMin = 0;
    double LastDataMax = 0;
    double LastDataMin2 = 0;
    double LastDataMax2 = 0;

    // Which bounds autoscale recomputes from the data.
    bool AutoDataMax = true;
    bool AutoDataMin = true;
    bool AutoDataMax2 = true;
    bool AutoDataMin2 = true;
    bool AutoDepthMax = true;
    bool AutoDepthMin = true;
    bool AutoTimeMax = true;
    bool AutoTimeMin = true;

    // Whether the colour of channel i follows its wavelength (the automatic
    // colour) rather than the user's choice; channels 0 to 7 are coloured.
    std::array<bool, 13> AutoColor{};

    // Last press and release over the chart, in the chart's event units.
    int16_t MouseDownX = 0;
    int16_t MouseDownY = 0;
    int16_t MouseUpX = 0;
    int16_t MouseUpY = 0;

    bool DepthInMeters = true; // depth in metres, else in feet

    // The plot mode, shown as the check marks of the Graph menu: against
    // depth (a new window), against elapsed time, or the visibility profile
    // (plotted against depth; it counts only while its menu item is shown).
    bool VsDepth = true;
    bool VsTime = false;
    bool TuroView = false;
    bool TuroViewAvailable = false;

    // The bb trace of a Corvo window (series 1 of group 1) is hidden through
    // its style, no symbols and no line, while its series stays shown; the
    // look it is drawn with stays in group 2's first style. Set and cleared
    // only where the legend's row 0 is applied to the chart (ChannelLegend).
    bool BbHiddenByStyle = false;
    // The model the legend rows were last laid out for: a box the user
    // cleared belongs to that model's channel, so the rows of another model
    // start ticked.
    DeviceType LegendDeviceType = DeviceUnknown;
    // The model whose values the Y and Y2 ranges (and their automatic flags)
    // were set for: the model the chart was last laid out for, or, in a new
    // window that took another window's ranges, that window's. DeviceUnknown
    // until the chart is laid out for a model.
    DeviceType ScaleDeviceType = DeviceUnknown;

    // The legend panel's sigma choice: "No Sigma" selected (uncorrected bb
    // plotted), else "Sigma Correct" (the choice of a new window).
    bool NoSigma = false;

    // The mu-step distance of the calibration procedure, in cm.
    float CalRange = 0;

    // Live points: the index (from 1) of the next point to write, and the
    // time of the first plotted sample (0: take the next one; -1 after a
    // reset of the plot).
    int32_t PointIndex = 1;
    double PlotStartTime = -1;

    // The largest and smallest values plotted in the current tick on the Y
    // and Y2 axes; the tick starts them afresh (StartTickExtremes).
    double YMax = NoMaximumYet;
    double YMin = NoMinimumYet;
    double Y2Max = NoMaximumYet;
    double Y2Min = NoMinimumYet;

    // The plot data type recorded for each series of chart group 1 (row 0;
    // row 1 is never written), by series number from 1; entry 0 stays 0.
    std::array<std::array<int32_t, 16>, 2> ChartContents{};

    void StartTickExtremes();
};

// The visibility profile view counts while its menu item is both offered and
// ticked; the view plots against depth, so every test of the plot mode
// (ranges, zoom, autoscale, rescaling, copies) takes it as the depth mode.
inline bool VisibilityViewActive(const PlotState& plot)
{
    return plot.TuroView && plot.TuroViewAvailable;
}
inline bool PlotsAgainstDepth(const PlotState& plot)
{
    return plot.VsDepth || VisibilityViewActive(plot);
}
