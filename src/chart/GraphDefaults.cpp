/*
 * Brings the stored graph defaults onto a window: grid and background colours, channel styles,
 * axis ranges and legend buttons. ApplyGraphDefaults runs its whole sequence in one batch, while
 * ApplyDataAxisDefaults can also run alone when the data axes must start afresh. The ranges go to
 * the axes and to the plot state, where the Last values keep a copy. Without a chart, or a legend
 * in LoadChannelColors, nothing happens.
 */
#include "chart/GraphDefaults.h"

#include "chart/ChannelColors.h"
#include "chart/ChannelLegend.h"
#include "chart/ChartBatch.h"
#include "chart/GraphDefaultsValues.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t White = 0xFFFFFF;

ChartLinePattern GridPattern()
{
    // GridOn 0 wins over the style; otherwise 1 is dashed, 2 dotted, and other style numbers give
    // a solid grid.
    if (DefaultsNumber(QStringLiteral("GridOn"), 1) == 0)
        return ChartLinePattern::None;
    const double style = DefaultsNumber(QStringLiteral("GridStyle"), 0);
    if (style == 1)
        return ChartLinePattern::Dashed;
    if (style == 2)
        return ChartLinePattern::Dotted;
    return ChartLinePattern::Solid;
}

ChartSymbolShape MarkerShape(const QString& name)
{
    // Compared exactly, as the graph properties dialog writes them.
    if (name == QLatin1String("Square"))
        return ChartSymbolShape::Square;
    if (name == QLatin1String("Triangle"))
        return ChartSymbolShape::Triangle;
    if (name == QLatin1String("Cross"))
        return ChartSymbolShape::Cross;
    return ChartSymbolShape::Circle;
}

void ApplyGridAndColors(ChartControl& chart)
{
    const ChartLinePattern grid = GridPattern();
    chart.Axis(ChartAxisId::X).SetGridPattern(grid);
    chart.Axis(ChartAxisId::Y).SetGridPattern(grid);
    chart.SetPlotAreaColor(ColorFromValue(DefaultsColor(QStringLiteral("GraphColor"), White)));
    chart.SetBackgroundColor(ColorFromValue(DefaultsColor(QStringLiteral("GraphExtColor"), White)));
    const QColor gridColor = ColorFromValue(DefaultsColor(QStringLiteral("GridColor"), 0));
    chart.Axis(ChartAxisId::X).SetGridColor(gridColor);
    chart.Axis(ChartAxisId::Y).SetGridColor(gridColor);
}

void ApplyChannelStyles(WindowContext& window, ChartControl& chart)
{
    // Clamped so that a stored size outside the range cannot reach the chart: -3 becomes 0, and 0
    // then turns the line off through the pattern.
    const int lineSize = std::clamp(DefaultsInt16(QStringLiteral("LineSize"), 1), 0, LargestLineSize);
    const ChartLinePattern line = lineSize != 0 ? ChartLinePattern::Solid : ChartLinePattern::None;
    const int markerSize = std::clamp(DefaultsInt32(QStringLiteral("MarkerSize"), 1), 0, LargestMarkerSize);
    for (int channel = 0; channel < LegendChannelCount; ++channel) {
        // With nothing stored the colour is AutoColorMarker, so SetChannelColor flags the channel
        // automatic and RefreshAutoColors keeps it up to date.
        const int32_t color = DefaultsColor(ChannelKey("DataColor", channel), AutoColorMarker, true);
        SetChannelColor(window, channel, color);
        const int style = channel + 1;
        const ChartSymbolShape shape = MarkerShape(DefaultsText(ChannelKey("Marker", channel), "Circle"));
        // Both groups get the same look; ShowBbTrace and DrawnGroup1Style count on style 1 of
        // group 2 holding the bb trace's size, pattern and width.
        for (int group : {1, 2}) {
            chart.Group(group).SetLineWidth(style, lineSize);
            chart.Group(group).SetLinePattern(style, line);
            chart.Group(group).SetSymbolSize(style, markerSize);
            chart.Group(group).SetSymbolShape(style, shape);
        }
    }
}

void ApplyXAutoFlags(PlotState& plot)
{
    plot.AutoDepthMin = DefaultsFlag(QStringLiteral("AutoDepthMin"), true);
    plot.AutoDepthMax = DefaultsFlag(QStringLiteral("AutoDepthMax"), true);
    plot.AutoTimeMin = DefaultsFlag(QStringLiteral("AutoTimeMin"), true);
    plot.AutoTimeMax = DefaultsFlag(QStringLiteral("AutoTimeMax"), true);
}

void ApplyXRanges(PlotState& plot, ChartControl& chart)
{
    plot.DepthMin = plot.LastDepthMin = DefaultsNumber(QStringLiteral("DepthMin"), 0);
    plot.DepthMax = plot.LastDepthMax = DefaultsNumber(QStringLiteral("DepthMax"), 100);
    plot.TimeMin = plot.LastTimeMin = DefaultsNumber(QStringLiteral("TimeMin"), 0);
    plot.TimeMax = plot.LastTimeMax = DefaultsNumber(QStringLiteral("TimeMax"), 100);

    ChartAxis& x = chart.Axis(ChartAxisId::X);
    // The axis's own automatic mode goes off whatever the plot's Auto flags say, so the bounds
    // hold the numbers set here.
    x.Max().SetAutomatic(false);
    x.Min().SetAutomatic(false);
    const bool depth = PlotsAgainstDepth(plot);
    x.Max().SetValue(depth ? plot.DepthMax : plot.TimeMax);
    x.Min().SetValue(depth ? plot.DepthMin : plot.TimeMin);
}

} // namespace

void ApplyDataAxisDefaults(WindowContext& window)
{
    PlotState& plot = window.Plot;
    ChartControl* chart = plot.Chart;
    if (!chart)
        return;
    ChartBatch batch(*chart);
    // Stays ahead of the reads of the second axis's keys below, which are to see the migrated
    // values.
    MigrateSecondAxisDefaults();
    plot.AutoDataMin = DefaultsFlag(QStringLiteral("AutoDataMin"), true);
    plot.AutoDataMax = DefaultsFlag(QStringLiteral("AutoDataMax"), true);
    plot.AutoDataMin2 = DefaultsFlag(QStringLiteral("AutoDataMin2"), true);
    plot.AutoDataMax2 = DefaultsFlag(QStringLiteral("AutoDataMax2"), true);
    ChartAxis& y = chart->Axis(ChartAxisId::Y);
    ChartAxis& y2 = chart->Axis(ChartAxisId::Y2);
    for (ChartAxis* axis : {&y, &y2}) {
        axis->Max().SetAutomatic(false);
        axis->Min().SetAutomatic(false);
    }
    y.Max().SetValue(DefaultsNumber(QStringLiteral("DataMax"), .01));
    y.Min().SetValue(DefaultsNumber(QStringLiteral("DataMin"), 0));
    y2.Max().SetValue(DefaultsNumber(QStringLiteral("DataMax2"), .1));
    y2.Min().SetValue(DefaultsNumber(QStringLiteral("DataMin2"), 0));
    // Read back from the axes, so the Last values match what the axes took rather than what was
    // stored.
    plot.LastDataMax = y.Max().Value();
    plot.LastDataMin = y.Min().Value();
    plot.LastDataMax2 = y2.Max().Value();
    plot.LastDataMin2 = y2.Min().Value();
}

void ApplyGraphDefaults(WindowContext& window)
{
    PlotState& plot = window.Plot;
    ChartControl* chart = plot.Chart;
    if (!chart)
        return;
    ChartBatch batch(*chart);
    ApplyGridAndColors(*chart);
    ApplyChannelStyles(window, *chart);
    // Must follow ApplyChannelStyles, which has just written the default symbol size and line to
    // series 1 of group 1; the other way round a hidden bb trace could reappear with its box still
    // cleared.
    KeepBbTraceHidden(window);
    ApplyXAutoFlags(plot);
    ApplyDataAxisDefaults(window);
    ApplyXRanges(plot, *chart);
}

void LoadChannelColors(WindowContext& window)
{
    ChannelLegend* legend = window.Plot.Legend;
    if (!legend)
        return;
    for (int button = 0; button < LegendChannelCount; ++button) {
        const int32_t color = DefaultsColor(ChannelKey("DataColor", button), AutoColorMarker, true);
        // The marker is resolved first, as ColorFromValue would turn it into an invalid colour and
        // the button would show its plain face. Chart styles and AutoColor flags are left alone.
        legend->SetButtonColor(
            button, ColorFromValue(color == AutoColorMarker ? AutoChannelColor(window, button) : color));
    }
}
