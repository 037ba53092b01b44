// Applying the graph properties dialog to the chart it edits.

#include "graphui/GraphPropertiesChart.h"

#include "chart/ChannelLegend.h"
#include "chart/ChartBatch.h"
#include "chart/ChartSetup.h"
#include "chart/PlotAxes.h"
#include "chart/PlotWindowControls.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "util/ConversionUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// The number in a box; a box without one counts as 0, shows "0" and is
// named in the notes.
double BoxNumber(QString& box, const QString& name, QStringList& notes)
{
    double value = 0;
    if (ReadRegionalNumber(box, value))
        return value;
    // The note is made before the box is overwritten, so it quotes what the user typed.
    notes << QStringLiteral("\"%1\" in %2 is not a number: 0 was applied.").arg(box, name);
    box = DoubleToText(0);
    return 0;
}

// A size or width in pixels: halves to the even neighbour, within what the
// chart draws.
int StylePixels(double value)
{
    // With the default rounding, 2.5 gives 2, 3.5 gives 4 and -1 gives 0. Clamping comes before
    // the conversion to int, so a huge number cannot overflow it.
    return int(std::clamp(std::nearbyint(value), 0.0, double(ChartMaxStylePixels)));
}

// Pairs the names with the shapes by index, so MarkerNames and the array here must keep the same
// order and length; a name added to one needs its shape in the other. An unlisted name gives a
// circle.
ChartSymbolShape ShapeOf(const QString& marker)
{
    for (std::size_t i = 0; i < MarkerNames.size(); ++i)
        if (marker == QLatin1String(MarkerNames[i]))
            return std::array{ChartSymbolShape::Circle, ChartSymbolShape::Square, ChartSymbolShape::Triangle,
                              ChartSymbolShape::Cross}[i];
    return ChartSymbolShape::Circle;
}

void ApplyGrid(const GraphTarget& target, const GraphPropertyValues& values)
{
    ChartControl& chart = target.chart;
    // Style 0 is Solid, and 1 and 2 are the two patterns numbered after it, so this depends on the
    // order of the ChartLinePattern values. The clamp keeps any other number within those three,
    // and a switched-off grid ignores the style.
    const ChartLinePattern pattern =
        values.gridOn ? ChartLinePattern(int(ChartLinePattern::Solid) + std::clamp(values.gridStyle, 0, 2))
                      : ChartLinePattern::None;
    const QColor gridColor = ColorFromValue(values.gridColor);
    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y}) {
        chart.Axis(id).SetGridPattern(pattern);
        chart.Axis(id).SetGridColor(gridColor);
    }
    chart.SetPlotAreaColor(ColorFromValue(values.interiorColor));
    chart.SetBackgroundColor(ColorFromValue(values.exteriorColor));
    // Comes after SetBackgroundColor, because the colour handed to the plot controls is read back
    // from the chart. A target without a main window has no such controls to update.
    if (target.window)
        PlotControls(*target.window).ShowChartExteriorColor(chart.BackgroundColor());
}

struct LineLook {
    int symbolSize;
    int lineWidth;
    ChartLinePattern pattern;
};

// Style numbers count from 1, so callers pass the zero-based channel index plus 1.
void SetLook(ChartGroup& group, int style, const LineLook& look)
{
    group.SetSymbolSize(style, look.symbolSize);
    group.SetLineWidth(style, look.lineWidth);
    group.SetLinePattern(style, look.pattern);
}

void ApplyMainWindowChannel(WindowContext& window, ChartControl& chart, int i,
                            const GraphChannelValues& channel, const LineLook& look)
{
    // The legend can be null, and then the on/off choice is not applied. The command runs only
    // when the state really changes, and after the check box has been set, so applying the same
    // values twice does not switch a channel back.
    ChannelLegend* legend = window.Plot.Legend;
    if (legend && legend->IsChecked(i) != channel.on) {
        legend->SetChecked(i, channel.on);
        ChannelOnOffCommand(window, i);
    }
    SetChannelColor(window, i, channel.color);
    // A Corvo's hidden channel 0 keeps the style that hides it; showing it
    // again copies group 2's style back.
    if (i != 0 || !window.Plot.BbHiddenByStyle)
        SetLook(chart.Group(1), i + 1, look);
    // Group 2 gets the new look even while channel 0 is hidden in group 1, so the copy made on
    // showing it again brings the current look.
    SetLook(chart.Group(2), i + 1, look);
}

void ApplySpectrumChannel(ChartControl& chart, int i, const GraphChannelValues& channel, const LineLook& look)
{
    const QColor color = ColorFromValue(channel.color);
    // Covers at most the first two groups, and skips a group without a style for this channel:
    // with three styles, index 2 uses style 3 and index 3 is passed over.
    for (int number = 1; number <= std::min(chart.GroupCount(), 2); ++number) {
        ChartGroup& group = chart.Group(number);
        if (group.StyleCount() <= i)
            continue;
        SetLook(group, i + 1, look);
        // An invalid colour leaves the line and symbol colours as they are, while the sizes and
        // pattern set above still apply.
        if (color.isValid()) {
            group.SetLineColor(i + 1, color);
            group.SetSymbolColor(i + 1, color);
        }
    }
}

void ApplyMarkers(const GraphTarget& target, GraphPropertyValues& values, QStringList& notes)
{
    ChartControl& chart = target.chart;
    LineLook look;
    // Both boxes are read once, before the channel loop, so a bad entry adds one note and not one
    // for each channel.
    look.symbolSize = StylePixels(BoxNumber(values.markerSize, QStringLiteral("Marker Size"), notes));
    look.lineWidth = StylePixels(BoxNumber(values.lineWidth, QStringLiteral("Line Width"), notes));
    // Tested after rounding: a width of 0.4 becomes 0 and draws no line, leaving just the symbols.
    look.pattern = look.lineWidth != 0 ? ChartLinePattern::Solid : ChartLinePattern::None;
    for (int i = 0; i < GraphChannelCount; ++i) {
        const GraphChannelValues& channel = values.channels[std::size_t(i)];
        if (target.window)
            ApplyMainWindowChannel(*target.window, chart, i, channel, look);
        else
            ApplySpectrumChannel(chart, i, channel, look);
        const ChartSymbolShape shape = ShapeOf(channel.marker);
        for (int number = 1; number <= std::min(chart.GroupCount(), 2); ++number)
            if (chart.Group(number).StyleCount() > i)
                chart.Group(number).SetSymbolShape(i + 1, shape);
    }
}

struct Range {
    double min;
    double max;
};

// Reads a range's boxes; with a step, a minimum at or above the maximum
// moves the maximum to minimum + step, written back into its box.
Range ReadRange(GraphRangeValues& boxes, const QString& name, double step, QStringList& notes)
{
    Range range;
    range.min = BoxNumber(boxes.min, name + QStringLiteral(" Min"), notes);
    range.max = BoxNumber(boxes.max, name + QStringLiteral(" Max"), notes);
    // With step 10, a minimum of 100 and a maximum of 100 become 100 to 110, and the box then
    // shows 110. A step of 0 turns this off and passes the numbers on as typed.
    if (step > 0 && range.min >= range.max) {
        range.max = range.min + step;
        boxes.max = DoubleToText(range.max);
    }
    return range;
}

void SetRange(ChartControl& chart, ChartAxisId id, const Range& range)
{
    ChartAxis& axis = chart.Axis(id);
    axis.Max().SetValue(range.max);
    axis.Min().SetValue(range.min);
}

void ApplyMainWindowScales(WindowContext& window, ChartControl& chart, GraphPropertyValues& values,
                           QStringList& notes)
{
    PlotState& plot = window.Plot;
    plot.AutoDataMax = values.data.autoMax;
    plot.AutoDataMax2 = values.data2.autoMax;
    plot.AutoDataMin = values.data.autoMin;
    plot.AutoDataMin2 = values.data2.autoMin;
    plot.AutoDepthMax = values.depth.autoMax;
    plot.AutoDepthMin = values.depth.autoMin;
    plot.AutoTimeMax = values.time.autoMax;
    plot.AutoTimeMin = values.time.autoMin;

    // Both ranges are read although the X axis takes only one of them, so a bad number is noted
    // and corrected in either pair of boxes.
    const Range depth = ReadRange(values.depth, QStringLiteral("Depth"), 1, notes);
    const Range time = ReadRange(values.time, QStringLiteral("Time"), 10, notes);
    if (plot.VsTime) {
        SetRange(chart, ChartAxisId::X, time);
    } else {
        SetRange(chart, ChartAxisId::X, depth);
        ConvertDepthUnits(window, values.meters);
    }
    SetRange(chart, ChartAxisId::Y, ReadRange(values.data, QStringLiteral("Scattering"), .01, notes));
    SetRange(chart, ChartAxisId::Y2,
             ReadRange(values.data2, QStringLiteral("Attenuation/Absorption"), .1, notes));
    // Called last, when the automatic flags, the units and all the axis ranges have been set.
    UpdateCurrentPlotInfo(window);
}

void ApplyScales(const GraphTarget& target, GraphPropertyValues& values, QStringList& notes)
{
    // Without a main window only the Y range is applied. The depth, time and second-axis boxes are
    // not read then, so they add no notes, and the step of 0 leaves a minimum above the maximum
    // uncorrected.
    if (target.window)
        ApplyMainWindowScales(*target.window, target.chart, values, notes);
    else
        SetRange(target.chart, ChartAxisId::Y,
                 ReadRange(values.data, QStringLiteral("Scattering"), 0, notes));
}

} // namespace

// Applies the chosen sections in the order grid, markers, scales and returns the notes in that
// order; the grid has no typed numbers and adds none. The values are changed in place where a box
// was not a number or a maximum had to move, so the caller can show what was really applied.
QStringList ApplyGraphProperties(const GraphTarget& target, GraphSection section, GraphPropertyValues& values)
{
    QStringList notes;
    // Lives until the function returns, so one batch spans the changes of all the sections.
    ChartBatch batch(target.chart);
    if (Includes(section, GraphSection::Grid))
        ApplyGrid(target, values);
    if (Includes(section, GraphSection::Markers))
        ApplyMarkers(target, values, notes);
    if (Includes(section, GraphSection::Scales))
        ApplyScales(target, values, notes);
    return notes;
}
