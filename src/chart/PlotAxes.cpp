/*
 * Keeps three things in step for a chart: the quantity its points are stored against, the axis
 * settings, and the ranges held in PlotState. A mode change rewrites the data itself, exchanging
 * every point's X with a stash series, so the old mode must be noted before its flags change to
 * know which exchanges are due. Zooming and autoscaling first remember the bounds shown, then
 * change them, then store the new X range for the mode in force. The read-out takes its units from
 * the axis titles, so a title set by a mode change also decides what the pointer shows.
 */
#include "chart/PlotAxes.h"

#include "chart/ChartBatch.h"
#include "chart/ChartSetup.h"
#include "chart/GraphSettings.h"
#include "chart/PlotDataTypes.h"
#include "chart/PlotLayout.h"
#include "chart/PlotWindowControls.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "util/ConversionUtils.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

ChartAxis& AxisOf(ChartControl& chart, ChartAxisId id)
{
    return chart.Axis(id);
}

void SetBounds(ChartAxis& axis, double minimum, double maximum)
{
    axis.Min().SetValue(minimum);
    axis.Max().SetValue(maximum);
}

// The quantity the X axis does not show lives as the Y value of the stash
// series; this swaps it with every point's X.
void ExchangeXWithStash(ChartControl& chart)
{
    ChartGroup& group1 = chart.Group(1);
    ChartGroup& group2 = chart.Group(2);
    // A chart with series in group 2 keeps the stash as that group's first series. Group 1 holds
    // an X of its own for the same points and gets the new value too; otherwise the two groups
    // would be plotted against different quantities.
    if (group2.NumSeries() > 0) {
        const int count = group2.NumPoints(1);
        for (int point = 1; point <= count; ++point) {
            const double y = group2.Y(1, point);
            const double x = group2.X(1, point);
            group2.SetY(1, point, x);
            group2.SetX(1, point, y);
            group1.SetX(1, point, y);
        }
        return;
    }
    const int count = group1.NumPoints(1);
    // Without series in group 2 the stash is the last series of group 1, where the Lumivane and
    // Nerio layouts put their position. A point at X 2.5 with 40 in the stash ends at X 40 with
    // 2.5 in the stash, and a second run puts both back.
    const int stash = group1.NumSeries();
    for (int point = 1; point <= count; ++point) {
        const double w = group1.Y(stash, point);
        const double x = group1.X(1, point);
        group1.SetY(stash, point, x);
        group1.SetX(1, point, w);
    }
}

// Trades the shown bb for the visibility distance; a second run undoes the first. Group 1 must
// have three series, which holds because TuroCommand refuses a layout without a visibility series.
void SwapFirstAndThirdSeries(ChartControl& chart)
{
    ChartGroup& group = chart.Group(1);
    const int count = group.NumPoints(1);
    for (int point = 1; point <= count; ++point) {
        const double first = group.Y(1, point);
        group.SetY(1, point, group.Y(3, point));
        group.SetY(3, point, first);
    }
}

// The visibility view has no value here: TuroCommand enters it with both mode flags off, and
// SwitchPlotMode leaves it.
enum class PlotMode { Depth, Time };

void SwitchPlotMode(WindowContext& window, PlotMode mode)
{
    PlotState& plot = window.Plot;
    const bool depth = mode == PlotMode::Depth;
    // In the visibility view both flags are false, so either command gets past this test and can
    // leave the view.
    if (depth ? plot.VsDepth : plot.VsTime)
        return;
    PlotWindowControls& controls = PlotControls(window);
    ChartControl& chart = ChartOf(window);
    const InstrumentRecord& record = window.Record;
    const PlotLayout& layout = PlotLayoutOf(record.Instrument.DeviceType);
    const bool attenuation = layout.y == PlotYAxis::Attenuation;
    plot.XDataType = depth ? PlotDepthM : PlotElapsedTime;
    // Read before TuroView is cleared below, because the legend label and the data exchanges
    // further down depend on where the switch started.
    const bool turoWasActive = VisibilityViewActive(plot);
    plot.VsDepth = depth;
    plot.VsTime = !depth;
    plot.TuroView = false;
    controls.ShowPlotMode();
    controls.ShowTuroParamsButton(false);
    // Sigma options are for backscattering plots; without a loaded calibration they stay as they
    // are.
    if (attenuation)
        controls.ShowSigmaOptions(false);
    else if (record.CalLoaded)
        controls.ShowSigmaOptions(true);
    // TuroCommand put "Turo" and 30 spaces, 34 characters, before the label. Dropping 19 leaves 15
    // of the spaces, which the trim removes, so the cut may fall anywhere within the padding.
    if (turoWasActive)
        controls.SetChannelText(0, controls.ChannelText(0).mid(19).trimmed());

    chart.SetIsBatched(true);
    ChartAxis& x = AxisOf(chart, ChartAxisId::X);
    ChartAxis& y = AxisOf(chart, ChartAxisId::Y);
    ChartAxis& y2 = AxisOf(chart, ChartAxisId::Y2);
    // A depth plot is turned with its X axis reversed, and the title rotations of X and of both Y
    // axes trade their values to match.
    chart.SetTurned(depth);
    x.SetReversed(depth);
    x.SetTitleRotation(depth ? 2 : 1);
    y.SetTitleRotation(depth ? 1 : 2);
    y2.SetTitleRotation(depth ? 1 : 2);
    if (depth) {
        ConvertDepthUnits(window, plot.DepthInMeters); // titles the axis in the window's unit
        SetBounds(x, plot.DepthMin, plot.DepthMax);
    } else {
        x.SetTitle(DataTypeLabel(PlotElapsedTime));
        SetBounds(x, plot.TimeMin, plot.TimeMax);
    }
    y.SetTitle(attenuation ? QStringLiteral("Attenuation Coefficient (/m)")
                           : QStringLiteral("Backscattering Coefficient (/m)"));
    if (layout.y2 != PlotNone) {
        y2.SetTitle(depth ? QStringLiteral("Attenuation Coefficient(/m)")
                          : QStringLiteral("Attenuation Coefficient (/m)"));
        y2.SetShowing(true);
        y2.SetDependent(false);
    } else {
        y2.SetShowing(false);
    }

    BusyPointer busy;
    // The visibility view already has depth as X, so going from it to depth only puts series 1 and
    // 3 back. Going to time needs the X exchange from either start, plus that swap when the view
    // was on.
    if (depth) {
        if (turoWasActive)
            SwapFirstAndThirdSeries(chart);
        else
            ExchangeXWithStash(chart);
    } else {
        ExchangeXWithStash(chart);
        if (turoWasActive)
            SwapFirstAndThirdSeries(chart);
    }
    chart.SetIsBatched(false);
}

// Both bounds are read before either is written. Zooming in turns 0 to 100 into 25 to 75; zooming
// out turns 25 to 75 back into 0 to 100, so the two steps undo each other up to rounding.
void ZoomAxis(ChartAxis& axis, bool in)
{
    const double lo = axis.Min().Value();
    const double hi = axis.Max().Value();
    if (in)
        SetBounds(axis, (3 * lo + hi) / 4, (3 * hi + lo) / 4);
    else
        SetBounds(axis, (3 * lo - hi) / 2, (3 * hi - lo) / 2);
}

void Zoom(WindowContext& window, bool in)
{
    // Must come before the bounds change, or Previous Zoom would return to the zoomed view.
    RememberLimits(window);
    ChartControl& chart = ChartOf(window);
    chart.SetIsBatched(true);
    BusyPointer busy;
    ZoomAxis(chart.Axis(ChartAxisId::X), in);
    ZoomAxis(chart.Axis(ChartAxisId::Y), in);
    if (chart.Group(2).NumSeries() > 0)
        ZoomAxis(chart.Axis(ChartAxisId::Y2), in);
    UpdateCurrentPlotInfo(window);
    chart.SetIsBatched(false);
}

// Clamped before the cast, so a position such as 40000 becomes 32767 instead of overflowing 16
// bits.
int16_t EventPosition(double value)
{
    return int16_t(std::clamp(std::nearbyint(value), -32768.0, 32767.0));
}

// Both bounds count as inside; a NaN fails the comparisons and counts as outside.
bool Within(const ChartAxis& axis, double value)
{
    return value >= axis.Min().Value() && value <= axis.Max().Value();
}

// Three significant digits and the unit from the title's last parentheses: 12.34 under "Depth (m)"
// reads "12.3 m". An axis title therefore has to end its unit that way.
QString ReadoutValue(double value, const ChartAxis& axis)
{
    return DoubleToText(RoundToSignificant(value, 3)) + u' ' + TextInLastParens(axis.Title());
}

} // namespace

void VsDepthCommand(WindowContext& window)
{
    SwitchPlotMode(window, PlotMode::Depth);
}

void VsTimeCommand(WindowContext& window)
{
    SwitchPlotMode(window, PlotMode::Time);
}

QString TuroCommand(WindowContext& window)
{
    PlotState& plot = window.Plot;
    // A second entry would swap series 1 and 3 back, so it stops here.
    if (plot.TuroView)
        return {};
    if (!HasVisibilitySeries(PlotLayoutOf(window.Record.Instrument.DeviceType)))
        return QStringLiteral("Turo option is only available with data from a-Corvo instruments.");
    // Without its menu item the view would count as no plot mode at all.
    if (!plot.TuroViewAvailable)
        return {};
    PlotWindowControls& controls = PlotControls(window);
    ChartControl& chart = ChartOf(window);
    controls.ShowTuroParamsButton(true);
    controls.ShowSigmaOptions(false);
    // Noted before the flags are cleared: only a time plot still has its depth in the stash.
    const bool wasVsTime = plot.VsTime;
    plot.VsDepth = false;
    plot.VsTime = false;
    plot.TuroView = true;
    plot.XDataType = PlotDepthM;
    controls.ShowPlotMode();
    // SwitchPlotMode strips this prefix by character count, so a change of its length has to suit
    // the cut made there.
    controls.SetChannelText(0, QStringLiteral("Turo") + QString(30, u' ') + controls.ChannelText(0));

    chart.SetIsBatched(true);
    ChartAxis& x = AxisOf(chart, ChartAxisId::X);
    ChartAxis& y = AxisOf(chart, ChartAxisId::Y);
    ChartAxis& y2 = AxisOf(chart, ChartAxisId::Y2);
    chart.SetTurned(true);
    x.SetReversed(true);
    x.SetTitleRotation(2);
    y.SetTitleRotation(1);
    ConvertDepthUnits(window, plot.DepthInMeters); // titles the axis in the window's unit
    SetBounds(x, plot.DepthMin, plot.DepthMax);
    // The visibility is computed in metres whatever unit the depth is shown in.
    y.SetTitle(QStringLiteral("Visibility Distance (m)"));
    y2.SetTitleRotation(1);
    y2.SetTitle(QStringLiteral("Attenuation Coefficient (/m)"));
    y2.SetShowing(true);
    y2.SetDependent(false);

    BusyPointer busy;
    if (wasVsTime)
        ExchangeXWithStash(chart);
    SwapFirstAndThirdSeries(chart);
    // Runs after the exchanges, so the bounds are computed from the visibility values now in
    // series 1.
    AutoScaleCommand(window);
    chart.SetIsBatched(false);
    return {};
}

void RememberLimits(WindowContext& window)
{
    PlotState& plot = window.Plot;
    const ChartControl& chart = ChartOf(window);
    const ChartAxis& x = chart.Axis(ChartAxisId::X);
    const ChartAxis& y = chart.Axis(ChartAxisId::Y);
    const ChartAxis& y2 = chart.Axis(ChartAxisId::Y2);
    plot.LastDataMin = y.Min().Value();
    plot.LastDataMax = y.Max().Value();
    plot.LastDataMin2 = y2.Min().Value();
    plot.LastDataMax2 = y2.Max().Value();
    // Only the mode in force has its X limits overwritten; the other mode keeps its own for
    // Previous Zoom.
    if (PlotsAgainstDepth(plot)) {
        plot.LastDepthMin = x.Min().Value();
        plot.LastDepthMax = x.Max().Value();
    } else {
        plot.LastTimeMin = x.Min().Value();
        plot.LastTimeMax = x.Max().Value();
    }
}

void AutoScaleCommand(WindowContext& window)
{
    ChartControl& chart = ChartOf(window);
    ChartBatch batch(chart);
    BusyPointer busy;
    RememberLimits(window);
    const ChartAxisId axes[] = {ChartAxisId::X, ChartAxisId::Y, ChartAxisId::Y2};
    for (ChartAxisId id : axes) {
        chart.Axis(id).Min().SetAutomatic(true);
        chart.Axis(id).DataMin().SetAutomatic(true);
    }
    for (ChartAxisId id : axes) {
        chart.Axis(id).Max().SetAutomatic(true);
        chart.Axis(id).DataMax().SetAutomatic(true);
    }
    // Stores the X range while the bounds are still automatic and so come from the data; only then
    // are they frozen.
    UpdateCurrentPlotInfo(window);
    FreezeChartBounds(chart);
}

void ZoomInCommand(WindowContext& window)
{
    Zoom(window, true);
}

void ZoomOutCommand(WindowContext& window)
{
    Zoom(window, false);
}

// Remembers nothing itself, so calling it again shows the same limits rather than going back to
// the zoomed view.
void PreviousZoomCommand(WindowContext& window)
{
    const PlotState& plot = window.Plot;
    ChartControl& chart = ChartOf(window);
    chart.SetIsBatched(true);
    BusyPointer busy;
    if (PlotsAgainstDepth(plot))
        SetBounds(chart.Axis(ChartAxisId::X), plot.LastDepthMin, plot.LastDepthMax);
    else
        SetBounds(chart.Axis(ChartAxisId::X), plot.LastTimeMin, plot.LastTimeMax);
    SetBounds(chart.Axis(ChartAxisId::Y), plot.LastDataMin, plot.LastDataMax);
    if (chart.Group(2).NumSeries() > 0)
        SetBounds(chart.Axis(ChartAxisId::Y2), plot.LastDataMin2, plot.LastDataMax2);
    chart.SetIsBatched(false);
}

// Only the Y and Y2 limits are remembered here; the remembered X limits keep their earlier values.
void InitializePlotInfo(WindowContext& window)
{
    PlotState& plot = window.Plot;
    ChartControl& chart = ChartOf(window);
    const ChartAxis& y = chart.Axis(ChartAxisId::Y);
    const ChartAxis& y2 = chart.Axis(ChartAxisId::Y2);
    plot.LastDataMax = y.Max().Value();
    plot.LastDataMin = y.Min().Value();
    plot.LastDataMin2 = y2.Min().Value();
    plot.LastDataMax2 = y2.Max().Value();
    ChartAxis& x = chart.Axis(ChartAxisId::X);
    if (PlotsAgainstDepth(plot)) {
        x.Max().SetValue(plot.DepthMax);
        x.Min().SetValue(plot.DepthMin);
    } else {
        x.Max().SetValue(plot.TimeMax);
        x.Min().SetValue(plot.TimeMin);
    }
    plot.PlotStartTime = -1;
    plot.PointIndex = 1;
}

// Leaves the other mode's range alone, so SwitchPlotMode can put it back on the axis later.
void UpdateCurrentPlotInfo(WindowContext& window)
{
    PlotState& plot = window.Plot;
    const ChartAxis& x = ChartOf(window).Axis(ChartAxisId::X);
    if (PlotsAgainstDepth(plot)) {
        plot.DepthMax = x.Max().Value();
        plot.DepthMin = x.Min().Value();
    } else {
        plot.TimeMax = x.Max().Value();
        plot.TimeMin = x.Min().Value();
    }
}

void ChartMouseDown(WindowContext& window, int button, double x, double y)
{
    if (button != 1)
        return;
    PlotState& plot = window.Plot;
    plot.MouseDownX = EventPosition(x);
    plot.MouseDownY = EventPosition(y);
    RememberLimits(window);
}

// Records the release of any button and leaves the remembered limits untouched.
void ChartMouseUp(WindowContext& window, int, double x, double y)
{
    PlotState& plot = window.Plot;
    plot.MouseUpX = EventPosition(x);
    plot.MouseUpY = EventPosition(y);
}

std::optional<QString> CoordinateReadout(WindowContext& window, const QPointF& pixel)
{
    const ChartControl* chart = window.Plot.Chart;
    if (!chart)
        return std::nullopt;
    // Rounded to a whole pixel first, so both conversions below start from the same point.
    const QPointF at(std::nearbyint(pixel.x()), std::nearbyint(pixel.y()));
    const QPointF data = chart->PixelToData(at, 1);
    const ChartAxis& x = chart->Axis(ChartAxisId::X);
    const ChartAxis& y = chart->Axis(ChartAxisId::Y);
    if (!Within(x, data.x()) || !Within(y, data.y()))
        return std::nullopt;
    QString text = ReadoutValue(data.x(), x) + QStringLiteral(", ") + ReadoutValue(data.y(), y);
    const ChartAxis& y2 = chart->Axis(ChartAxisId::Y2);
    // The pixel is converted again for group 2, whose values are read on Y2. This third value is
    // not tested against the Y2 range.
    if (y2.IsShowing())
        text += QStringLiteral(", ") + ReadoutValue(chart->PixelToData(at, 2).y(), y2);
    return text;
}
