/*
 * Lays out a window's chart for its sensor model and later reworks the plotted points: making
 * room, swapping the bb traces, converting depth. SetUpChartForInstrument runs its steps in a
 * fixed order, from axis ranges and series through legend rows and axis titles to names and
 * colours, since later steps read what earlier ones left. The layout it records in ChartContents
 * is what FindSeriesByContent searches. MakeRoomForChartPoints and ConvertDepthUnits touch group 2
 * only when it has series.
 */
#include "chart/ChartSetup.h"

#include "calibration/CalibrationDataClass.h"
#include "chart/ChannelColors.h"
#include "chart/ChannelLegend.h"
#include "chart/ChartBatch.h"
#include "chart/GraphDefaults.h"
#include "chart/MaxGraphPoints.h"
#include "chart/PlotDataTypes.h"
#include "chart/PlotLayout.h"
#include "chart/PlotWindowControls.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "optics/TuroSettings.h"
#include "util/ConversionUtils.h"
#include "util/InstUtils.h"

#include <stdexcept>

namespace {

// Inside this namespace the name hides the 12 of ChannelLegend.h, so the loops here cover rows 0
// to 7, the ones that carry channels.
constexpr int LegendRowCount = 8;

void EnableRow(WindowContext& window, int row, bool enabled)
{
    const bool ticked = PlotControls(window).EnableLegendRow(row, enabled);
    ApplyChannelOnOff(window, row, ticked);
}

// A box the user cleared belongs to the channel of the model it was cleared
// for: the rows another model enables start ticked (a disabled row enabled
// again is ticked), while the same model keeps its boxes.
void EnableRows(WindowContext& window, int enabledRows)
{
    PlotState& plot = window.Plot;
    const DeviceType type = window.Record.Instrument.DeviceType;
    const bool anotherModel = type != plot.LegendDeviceType;
    plot.LegendDeviceType = type;
    for (int row = 0; row < LegendRowCount; ++row) {
        // Disabling first makes the enabling below count as a new one, which ticks the box; rows
        // from enabledRows on are disabled anyway.
        if (anotherModel && row < enabledRows)
            PlotControls(window).EnableLegendRow(row, false);
        EnableRow(window, row, row < enabledRows);
    }
}

// Y ranges that another model's values moved (a Nerio's attenuation) would
// show this model's values on that scale (a Lumivane's bb near the bottom of
// 0 to 3.5 /m), whether the window had that model before or took its
// ranges when it was opened from that model's window: they start as a new
// window starts them. The same model goes on with its ranges.
void TakeDataScaleFor(WindowContext& window, DeviceType type)
{
    PlotState& plot = window.Plot;
    // With no known model neither the ranges nor ScaleDeviceType change, so going from one model
    // to none and back to the same model keeps the ranges.
    if (FamilyOf(type) == DeviceFamily::None)
        return;
    // A ScaleDeviceType without a family means no model has been recorded for this scale yet, so
    // the ranges stand.
    if (FamilyOf(plot.ScaleDeviceType) != DeviceFamily::None && plot.ScaleDeviceType != type)
        ApplyDataAxisDefaults(window);
    plot.ScaleDeviceType = type;
}

void LayOutGroup(ChartGroup& group, int series)
{
    group.SetNumSeries(series);
    if (series > 0)
        group.SetNumPoints(1, ChartPointsStep);
}

int32_t PlotModeXCode(const PlotState& plot)
{
    // The visibility view plots against depth as the tick and the loaders
    // do, so the set-up keeps the depth axis there too.
    if (plot.VsDepth || VisibilityViewActive(plot))
        return PlotDepthM;
    if (plot.VsTime)
        return PlotElapsedTime;
    return PlotNone;
}

void SetUpTuroItems(WindowContext& window, PlotState& plot, const PlotLayout& layout)
{
    if (HasVisibilitySeries(layout) && TuroEnabled) {
        plot.TuroViewAvailable = true;
    } else {
        // Has to come before the flags below are cleared: the view plots against depth without
        // VsDepth being set, and the window should stay on depth when the view ends.
        if (VisibilityViewActive(plot))
            plot.VsDepth = true;
        plot.TuroViewAvailable = false;
        plot.TuroView = false;
        PlotControls(window).ShowTuroParamsButton(false);
    }
    PlotControls(window).ShowPlotMode();
}

// The options under the legend rows: the sigma choice, or the visibility
// view's settings button while that view is on.
void ShowRowOptions(WindowContext& window, const PlotState& plot)
{
    PlotWindowControls& controls = PlotControls(window);
    if (VisibilityViewActive(plot)) {
        controls.ShowTuroParamsButton(true);
        controls.ShowSigmaOptions(false);
    } else {
        controls.ShowSigmaOptions(true);
    }
}

void NameChannels(WindowContext& window, ChartControl& chart, const PlotState& plot)
{
    PlotWindowControls& controls = PlotControls(window);
    const CalibrationDataClass& calibration = EnsureCalibration(window.Record);
    for (int row = 0; row < LegendRowCount; ++row) {
        const QString name = calibration.name(row);
        controls.SetChannelText(row, name);
        controls.SetDataBox(row, QString());
        chart.Group(1).SetLabel(row + 1, name);
        chart.Group(2).SetLabel(row + 1, name);
    }
    if (VisibilityViewActive(plot)) {
        // The loop above has just put the plain name back, so repeated set-ups do not stack the
        // prefix.
        controls.SetChannelText(0, QStringLiteral("Turo") + QString(30, u' ') + controls.ChannelText(0));
        controls.ShowSigmaOptions(false);
    }
}

} // namespace

ChartControl& ChartOf(WindowContext& window)
{
    ChartControl* chart = window.Plot.Chart;
    if (!chart)
        throw std::logic_error("the window has no chart");
    return *chart;
}

void SetUpChartForInstrument(WindowContext& window)
{
    PlotState& plot = window.Plot;
    ChartControl& chart = ChartOf(window);
    const PlotLayout& layout = PlotLayoutOf(window.Record.Instrument.DeviceType);
    std::array<int32_t, 16>& contents = plot.ChartContents[0];
    // Cleared first because the layout loop records only the group 1 series it has; an old code
    // left here could still be found by FindSeriesByContent.
    for (int series = 0; series <= 11; ++series)
        contents[size_t(series)] = 0;
    // Calls below open batches of their own; each puts back the batched state it found, so the
    // redraw waits for this one to end.
    ChartBatch batch(chart);
    TakeDataScaleFor(window, window.Record.Instrument.DeviceType);
    // Read before SetUpTuroItems may end the visibility view; that sets VsDepth as it does so,
    // which keeps a depth code taken here valid.
    const int32_t x = PlotModeXCode(plot);
    SetUpTuroItems(window, plot, layout);

    ChartGroup& group1 = chart.Group(1);
    ChartGroup& group2 = chart.Group(2);
    if (group1.LabelCount() < 12) {
        while (group1.LabelCount() < 13)
            group1.AddLabel(QString());
        while (group2.LabelCount() < 13)
            group2.AddLabel(QString());
    }

    const int32_t y1 = YAxisCode(layout, plot.NoSigma);
    if (layout.laysOutChart) {
        LayOutGroup(group1, SeriesCount(layout, 1));
        LayOutGroup(group2, SeriesCount(layout, 2));
        for (const PlotSeries& series : layout.Series()) {
            ChartGroup& group = series.group == 1 ? group1 : group2;
            group.SetDisplayState(series.series, series.shown ? ChartDisplay::Show : ChartDisplay::Exclude);
            if (series.group == 1)
                contents[size_t(series.series)] = SeriesContent(series, y1);
        }
    }
    // The rows with values follow their on/off boxes, over the states above.
    EnableRows(window, ShownLegendRows(layout));
    if (OffersSigmaChoice(layout))
        ShowRowOptions(window, plot);
    else
        PlotControls(window).ShowSigmaOptions(false);
    SetPlotDataTypes(window, y1, layout.y2, x);
    NameChannels(window, chart, plot);
    // Comes after NameChannels, because the automatic colours take their wavelength from the
    // channel names first and the calibration second.
    RefreshAutoColors(window);
}

void SetPlotDataTypes(WindowContext& window, int32_t y1, int32_t y2, int32_t x)
{
    PlotState& plot = window.Plot;
    plot.Y1DataType = y1;
    plot.Y2DataType = y2;
    plot.XDataType = x;
    ChartControl& chart = ChartOf(window);
    ChartBatch batch(chart);
    ChartAxis& xAxis = chart.Axis(ChartAxisId::X);
    ChartAxis& yAxis = chart.Axis(ChartAxisId::Y);
    ChartAxis& y2Axis = chart.Axis(ChartAxisId::Y2);
    yAxis.SetTitle(DataTypeLabel(y1));
    y2Axis.SetTitle(DataTypeLabel(y2));
    y2Axis.SetShowing(y2 != PlotNone);
    xAxis.SetTitle(DataTypeLabel(x));
    const bool depth = x == PlotDepthM || x == PlotDepthFt;
    // Turned, the X axis stands upright, and reversed it has larger depths further down; the
    // titles of X and Y exchange rotations 1 and 2 to match.
    xAxis.SetReversed(depth);
    chart.SetTurned(depth);
    xAxis.SetTitleRotation(depth ? 2 : 1);
    yAxis.SetTitleRotation(depth ? 1 : 2);
    y2Axis.SetTitleRotation(depth ? 1 : 3);
}

int16_t FindSeriesByContent(WindowContext& window, int32_t code)
{
    const PlotState& plot = window.Plot;
    const ChartControl* chart = window.Plot.Chart;
    const int count = chart ? chart->Group(1).NumSeries() : 0;
    // ChartContents has 16 entries a row, so the search ends at series 15 even if the group has
    // more.
    for (int series = 1; series <= count && series < 16; ++series) {
        if (plot.ChartContents[0][size_t(series)] == code)
            return int16_t(series);
    }
    return 0;
}

int32_t& ChartContents(WindowContext& window, int row, int series)
{
    if (row < 0 || row > 1 || series < 0 || series > 15)
        throw std::out_of_range("chart contents index outside (0..1, 0..15)");
    return window.Plot.ChartContents[size_t(row)][size_t(series)];
}

void MakeRoomForChartPoints(ChartControl& chart, int32_t& pointIndex)
{
    chart.SetIsBatched(true);
    ChartGroup& group1 = chart.Group(1);
    ChartGroup& group2 = chart.Group(2);
    const int n = group1.NumPoints(1);
    if (n < MaxGraphPoints) {
        // The last filled point is read before the growth and written back after it, so the new
        // room does not count as data: a capacity of 1000 grows to 2000 with the last point still
        // at 1000. Group 2 takes the same last point to stay in step with group 1.
        const int last = group1.LastPoint(1);
        group1.SetNumPoints(1, n + ChartPointsStep);
        group1.SetLastPoint(1, last);
        if (group2.NumSeries() > 0) {
            group2.SetNumPoints(1, group2.NumPoints(1) + ChartPointsStep);
            group2.SetLastPoint(1, last);
        }
        return;
    }
    // At the limit, a capacity of 10000 would drop 2000: points 2001 to 10000 move to 1 to 8000,
    // and a next index of 10001 becomes 8001.
    const int dropped = int(RoundHalfEven(n / 5.0, 0));
    const auto dropOldest = [dropped](ChartGroup& group) {
        const int capacity = group.NumPoints(1);
        group.MoveBlock(capacity - dropped, dropped + 1, 1);
        group.SetLastPoint(1, group.LastPoint(1) - dropped);
    };
    dropOldest(group1);
    pointIndex -= dropped;
    // Group 2 drops the count worked out from group 1, so a point's stash value keeps the same
    // index as its other values.
    if (group2.NumSeries() > 0)
        dropOldest(group2);
}

void SetAxisRange(ChartControl& chart, const QString& axisName, double minimum, double maximum)
{
    ChartAxis* axis = chart.AxisByName(axisName);
    if (!axis)
        throw std::invalid_argument("no chart axis of that name");
    axis->Min().SetValue(minimum);
    axis->Max().SetValue(maximum);
}

void EnableGraphCommands(WindowContext& window, bool enabled)
{
    PlotControls(window).EnableGraphCommands(enabled);
}

void SwapSigmaSeries(WindowContext& window)
{
    ChartControl* chart = window.Plot.Chart;
    if (!chart)
        return;
    chart->SetIsBatched(true);
    ChartGroup& group = chart->Group(1);
    if (group.NumSeries() >= 2) {
        const int capacity = group.NumPoints(1);
        for (int point = 1; point <= capacity; ++point) {
            // Held because the next line overwrites it. Only values change places; the recorded
            // contents and the titles stay as they are.
            const double first = group.Y(1, point);
            group.SetY(1, point, group.Y(2, point));
            group.SetY(2, point, first);
        }
    }
    chart->SetIsBatched(false);
}

void ConvertDepthUnits(WindowContext& window, bool toMeters)
{
    PlotState& plot = window.Plot;
    ChartControl& chart = ChartOf(window);
    ChartBatch batch(chart);
    // With the unit unchanged the factor is 1.0 and the loops write the values back as they were;
    // from metres to feet, 10 becomes about 32.8.
    const double factor = plot.DepthInMeters == toMeters ? 1.0 : toMeters ? 1 / FeetPerMeter : FeetPerMeter;
    ChartGroup& group1 = chart.Group(1);
    ChartGroup& group2 = chart.Group(2);
    const auto scaleY = [factor](ChartGroup& group, int series) {
        const int capacity = group.NumPoints(series);
        for (int point = 1; point <= capacity; ++point)
            group.SetY(series, point, group.Y(series, point) * factor);
    };
    const auto scaleX = [factor](ChartGroup& group) {
        const int capacity = group.NumPoints(1);
        for (int point = 1; point <= capacity; ++point)
            group.SetX(1, point, group.X(1, point) * factor);
    };
    if (plot.VsTime) {
        // Depth is the stash series' value; the X axis shows time.
        chart.Axis(ChartAxisId::X).SetTitle(DataTypeLabel(PlotElapsedTime));
        if (group2.NumSeries() > 0)
            scaleY(group2, 1);
        else
            scaleY(group1, group1.NumSeries());
    } else {
        chart.Axis(ChartAxisId::X).SetTitle(DepthAxisTitle(toMeters));
        scaleX(group1);
        if (group2.NumSeries() > 0)
            scaleX(group2);
    }
    // Recording the unit is what keeps a second call with the same argument from scaling again: it
    // then gets factor 1.0.
    plot.DepthInMeters = toMeters;
}
