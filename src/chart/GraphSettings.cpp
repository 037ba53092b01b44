#include "chart/GraphSettings.h"

#include "chart/ChannelColors.h"
#include "chart/ChannelLegend.h"
#include "chart/ChartBatch.h"
#include "chart/PlotAxes.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"

namespace {

// Whether the chart would draw any point against an axis: the X values of a
// group with a shown series, the Y values of the shown series of group 1
// (axis Y) or group 2 (axis Y2). The not-computable marker 1E+308 and other
// values the chart cannot draw do not count.
bool HasDrawableX(const ChartGroup& group)
{
    if (!group.HasShownSeries())
        return false;
    const std::vector<double>& x = group.XValues();
    for (int i = 0; i < group.Last(); ++i) {
        if (IsDrawableValue(x[std::size_t(i)]))
            return true;
    }
    return false;
}

bool HasDrawableY(const ChartGroup& group)
{
    for (int s = 1; s <= group.NumSeries(); ++s) {
        if (!group.IsShown(s))
            continue;
        const ChartSeriesValues& values = group.YValues(s);
        for (int i = 0; i < group.Last(); ++i) {
            if (IsDrawableValue(values.At(i)))
                return true;
        }
    }
    return false;
}

bool HasDrawablePoints(const ChartControl& chart, ChartAxisId axis)
{
    switch (axis) {
    case ChartAxisId::X:
        return HasDrawableX(chart.Group(1)) || HasDrawableX(chart.Group(2));
    case ChartAxisId::Y:
        return HasDrawableY(chart.Group(1));
    case ChartAxisId::Y2:
        return HasDrawableY(chart.Group(2));
    }
    return false;
}

// A bound whose automatic flag is set: the bound shown is remembered for
// Previous Zoom, then the chart computes it and its data limit from the
// data. Without drawable data the chart would make up a range of 0 to 1, so
// such an axis keeps its bounds.
void StartAutomatic(bool flag, double& last, ChartBound& bound, ChartBound& dataLimit, bool hasPoints)
{
    if (!flag)
        return;
    last = bound.Value();
    if (!hasPoints)
        return;
    bound.SetAutomatic(true);
    dataLimit.SetAutomatic(true);
}

void StartAutomaticX(PlotState& plot, ChartControl& chart)
{
    ChartAxis& x = chart.Axis(ChartAxisId::X);
    const bool hasPoints = HasDrawablePoints(chart, ChartAxisId::X);
    if (PlotsAgainstDepth(plot)) {
        StartAutomatic(plot.AutoDepthMin, plot.LastDepthMin, x.Min(), x.DataMin(), hasPoints);
        StartAutomatic(plot.AutoDepthMax, plot.LastDepthMax, x.Max(), x.DataMax(), hasPoints);
    } else if (plot.VsTime) {
        StartAutomatic(plot.AutoTimeMin, plot.LastTimeMin, x.Min(), x.DataMin(), hasPoints);
        StartAutomatic(plot.AutoTimeMax, plot.LastTimeMax, x.Max(), x.DataMax(), hasPoints);
    }
}

void StartAutomaticY(PlotState& plot, ChartControl& chart)
{
    ChartAxis& y = chart.Axis(ChartAxisId::Y);
    ChartAxis& y2 = chart.Axis(ChartAxisId::Y2);
    const bool yPoints = HasDrawablePoints(chart, ChartAxisId::Y);
    const bool y2Points = HasDrawablePoints(chart, ChartAxisId::Y2);
    StartAutomatic(plot.AutoDataMin, plot.LastDataMin, y.Min(), y.DataMin(), yPoints);
    StartAutomatic(plot.AutoDataMin2, plot.LastDataMin2, y2.Min(), y2.DataMin(), y2Points);
    StartAutomatic(plot.AutoDataMax, plot.LastDataMax, y.Max(), y.DataMax(), yPoints);
    StartAutomatic(plot.AutoDataMax2, plot.LastDataMax2, y2.Max(), y2.DataMax(), y2Points);
}

} // namespace

// Every bound becomes fixed where it now stands, so later data move no axis
// until the tick's rescaling or a zoom does; the data limits are opened wide.
void FreezeChartBounds(ChartControl& chart)
{
    ChartAxis& x = chart.Axis(ChartAxisId::X);
    x.Min().SetAutomatic(false);
    if (x.Min().IsAutomatic())
        x.Min().SetValue(0);
    x.Max().SetAutomatic(false);
    if (x.Max().IsAutomatic())
        x.Max().SetValue(1);
    for (ChartAxisId id : {ChartAxisId::Y, ChartAxisId::Y2}) {
        chart.Axis(id).Min().SetAutomatic(false);
        chart.Axis(id).Max().SetAutomatic(false);
    }
    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y, ChartAxisId::Y2}) {
        ChartAxis& axis = chart.Axis(id);
        axis.DataMin().SetAutomatic(false);
        axis.DataMin().SetValue(-1E+300);
        axis.DataMax().SetAutomatic(false);
        axis.DataMax().SetValue(1E+300);
    }
}

void ApplyAutoScale(WindowContext& window)
{
    PlotState& plot = window.Plot;
    ChartControl* chart = plot.Chart;
    if (!chart)
        return;
    ChartBatch batch(*chart);
    StartAutomaticX(plot, *chart);
    StartAutomaticY(plot, *chart);
    UpdateCurrentPlotInfo(window);
    FreezeChartBounds(*chart);
}

namespace {

void CopyLook(const ChartControl& from, ChartControl& to)
{
    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y})
        to.Axis(id).SetGridPattern(from.Axis(id).GridPattern());
    to.SetPlotAreaColor(from.PlotAreaColor());
    to.SetBackgroundColor(from.BackgroundColor());
    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y})
        to.Axis(id).SetGridColor(from.Axis(id).GridColor());
}

// A bb trace the source hides through its style goes over with the look it
// is drawn with: the new window has boxes of its own.
void CopyChannels(const WindowContext& sourceWindow, WindowContext& targetWindow, const ChartControl& from,
                  ChartControl& to)
{
    const PlotState& source = sourceWindow.Plot;
    PlotState& target = targetWindow.Plot;
    for (int channel = 0; channel < LegendChannelCount; ++channel) {
        const std::size_t c = std::size_t(channel);
        target.AutoColor[c] = source.AutoColor[c];
        const int style = channel + 1;
        for (int group : {1, 2}) {
            const ChartStyle look =
                group == 1 ? DrawnGroup1Style(sourceWindow, style) : from.Group(group).Style(style);
            to.Group(group).SetLinePattern(style, look.linePattern);
            to.Group(group).SetLineWidth(style, look.lineWidth);
            to.Group(group).SetSymbolSize(style, look.symbolSize);
            to.Group(group).SetSymbolShape(style, look.symbolShape);
        }
        SetChannelColor(targetWindow, channel,
                        target.AutoColor[c] ? AutoColorMarker
                                            : ColorValue(from.Group(1).Style(style).lineColor));
    }
}

void CopyAutoFlags(const PlotState& from, PlotState& to)
{
    to.AutoDataMin = from.AutoDataMin;
    to.AutoDataMax = from.AutoDataMax;
    to.AutoDataMin2 = from.AutoDataMin2;
    to.AutoDataMax2 = from.AutoDataMax2;
    to.AutoDepthMin = from.AutoDepthMin;
    to.AutoDepthMax = from.AutoDepthMax;
    to.AutoTimeMin = from.AutoTimeMin;
    to.AutoTimeMax = from.AutoTimeMax;
}

void CopyAxes(const ChartControl& from, ChartControl& to)
{
    to.Axis(ChartAxisId::X).SetReversed(from.Axis(ChartAxisId::X).IsReversed());
    to.SetTurned(from.IsTurned());
    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y, ChartAxisId::Y2}) {
        const ChartAxis& a = from.Axis(id);
        ChartAxis& b = to.Axis(id);
        b.Min().SetValue(a.Min().Value());
        b.Max().SetValue(a.Max().Value());
        b.SetTitleRotation(a.TitleRotation());
        b.SetTitle(a.Title());
        b.SetShowing(a.IsShowing());
        b.SetDependent(a.IsDependent());
    }
}

void CopyRemembered(const PlotState& from, PlotState& to)
{
    to.LastDataMax = from.LastDataMax;
    to.LastDataMax2 = from.LastDataMax2;
    to.LastDataMin = from.LastDataMin;
    to.LastDataMin2 = from.LastDataMin2;
    to.LastDepthMax = from.LastDepthMax;
    to.LastDepthMin = from.LastDepthMin;
    to.LastTimeMax = from.LastTimeMax;
    to.LastTimeMin = from.LastTimeMin;
    // The ranges stay the source model's until the target's chart is laid
    // out for its own model.
    to.ScaleDeviceType = from.ScaleDeviceType;
}

// The range of the mode the target shows is what its X axis now shows; the
// other mode's range is the source's.
void TakeRanges(const PlotState& from, PlotState& to, const ChartControl& chart)
{
    const ChartAxis& x = chart.Axis(ChartAxisId::X);
    if (to.VsTime) {
        to.TimeMax = x.Max().Value();
        to.TimeMin = x.Min().Value();
        to.DepthMax = from.DepthMax;
        to.DepthMin = from.DepthMin;
    } else {
        to.DepthMax = x.Max().Value();
        to.DepthMin = x.Min().Value();
        to.TimeMax = from.TimeMax;
        to.TimeMin = from.TimeMin;
    }
}

} // namespace

void CopyGraphSettings(const WindowContext& sourceWindow, WindowContext& targetWindow)
{
    const PlotState& source = sourceWindow.Plot;
    PlotState& target = targetWindow.Plot;
    const ChartControl* from = source.Chart;
    ChartControl* to = target.Chart;
    if (!from || !to)
        return;
    ChartBatch batch(*to);
    CopyLook(*from, *to);
    CopyChannels(sourceWindow, targetWindow, *from, *to);
    KeepBbTraceHidden(targetWindow);
    CopyAutoFlags(source, target);
    CopyAxes(*from, *to);
    CopyRemembered(source, target);
    // The new window plots against depth when the source shows the
    // visibility view: that view is the source's data, not a plot mode the
    // new window could be in before it has a-Corvo data of its own.
    target.VsTime = source.VsTime;
    target.VsDepth = PlotsAgainstDepth(source);
    target.TuroView = false;
    TakeRanges(source, target, *to);
}

void ClearChartData(WindowContext& window)
{
    PlotState& plot = window.Plot;
    ChartControl* chart = plot.Chart;
    if (!chart)
        return;
    ChartBatch batch(*chart);
    for (int number : {1, 2}) {
        ChartGroup& group = chart->Group(number);
        if (number == 2 && group.NumSeries() < 1)
            continue;
        group.SetNumPoints(1, 0);
        group.SetNumPoints(1, 1000);
        group.SetLastPoint(1, 1);
    }
    InitializePlotInfo(window);
}
