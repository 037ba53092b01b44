// Loading the graph properties dialog from the chart it edits.

#include "graphui/GraphPropertiesChart.h"

#include "chart/ChannelLegend.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "util/ConversionUtils.h"

namespace {

// A chart colour the buttons can hold; anything else leaves the button.
void TakeColor(const QColor& color, int32_t& button)
{
    if (color.isValid())
        button = ColorValue(color);
}

// The indices are places in MarkerNames, so reordering that array without changing these cases
// would load the wrong name.
void TakeMarker(ChartSymbolShape shape, QString& list)
{
    switch (shape) {
    case ChartSymbolShape::Circle:
        list = QLatin1String(MarkerNames[0]);
        break;
    case ChartSymbolShape::Square:
        list = QLatin1String(MarkerNames[1]);
        break;
    case ChartSymbolShape::Triangle:
        list = QLatin1String(MarkerNames[2]);
        break;
    case ChartSymbolShape::Cross:
        list = QLatin1String(MarkerNames[3]);
        break;
    }
}

// The X axis alone decides what the dialog shows for the grid; the Y axis grid is not read.
void LoadGrid(const ChartControl& chart, GraphPropertyValues& values)
{
    const ChartAxis& x = chart.Axis(ChartAxisId::X);
    const int pattern = int(x.GridPattern());
    if (pattern == int(ChartLinePattern::None)) {
        // The style is left alone, so the dialog keeps its previous choice of line while the grid
        // is off.
        values.gridOn = false;
    } else if (pattern >= int(ChartLinePattern::Solid) && pattern <= int(ChartLinePattern::Dotted)) {
        values.gridOn = true;
        // The list index is the distance from Solid, so Solid gives 0 and Dotted gives 2. This
        // needs the three patterns to stay consecutive in the enum and in the order of the list. A
        // pattern outside that run changes neither the tick nor the style.
        values.gridStyle = pattern - int(ChartLinePattern::Solid);
    }
    TakeColor(chart.PlotAreaColor(), values.interiorColor);
    TakeColor(chart.BackgroundColor(), values.exteriorColor);
    TakeColor(x.GridColor(), values.gridColor);
}

// Channels count from 0 and chart styles from 1, so channel i reads style i + 1. A main window's
// ticks and colours come from its legend, a spectrum's colours from the chart's line colours;
// marker shapes come from the chart's styles in both cases.
void LoadChannels(const GraphTarget& target, GraphPropertyValues& values)
{
    const ChartGroup& group1 = target.chart.Group(1);
    // An unticked bb trace of a Corvo is hidden through its style, which then
    // reads size 0: the boxes show the look it is drawn with.
    const ChartStyle first = target.window ? DrawnGroup1Style(*target.window, 1) : group1.Style(1);
    // The dialog has one size and one width for all channels, and the first style speaks for them.
    values.markerSize = DoubleToText(first.symbolSize);
    values.lineWidth = DoubleToText(first.lineWidth);
    for (int i = 0; i < GraphChannelCount; ++i) {
        GraphChannelValues& channel = values.channels[std::size_t(i)];
        // With 3 styles, channels 0 to 2 are styled; channels 3 to 7 keep the marker they came
        // with, and on a spectrum their colour too.
        const bool styled = group1.StyleCount() > i;
        if (target.window) {
            const PlotState& plot = target.window->Plot;
            // Without a legend the tick and the colour of the channel stay as they were passed in.
            if (const ChannelLegend* legend = plot.Legend) {
                channel.on = legend->IsChecked(i);
                // The automatic flag wins over the button's current colour; taking that colour
                // here would turn an automatic channel into one with a fixed colour.
                if (plot.AutoColor[std::size_t(i)])
                    channel.color = AutoColorMarker;
                else
                    TakeColor(legend->ButtonColor(i), channel.color);
            }
        } else if (styled) {
            TakeColor(group1.Style(i + 1).lineColor, channel.color);
        }
        if (styled)
            TakeMarker(group1.Style(i + 1).symbolShape, channel.marker);
    }
}

void LoadMainWindowScales(const PlotState& plot, GraphPropertyValues& values, GraphPropertiesLayout& layout)
{
    if (plot.Y1DataType == 7)
        layout.dataCaption = QStringLiteral("Attenuation");
    values.data.autoMin = plot.AutoDataMin;
    values.data.autoMax = plot.AutoDataMax;
    values.data2.autoMin = plot.AutoDataMin2;
    values.data2.autoMax = plot.AutoDataMax2;
    values.depth.autoMin = plot.AutoDepthMin;
    values.depth.autoMax = plot.AutoDepthMax;
    values.time.autoMin = plot.AutoTimeMin;
    values.time.autoMax = plot.AutoTimeMax;
    values.meters = plot.DepthInMeters;
}

// Clears the automatic flags, lets a main window set its own, then reads the numbers from the
// axes. Boxes whose axis is not in use keep their old texts and are switched off through the
// layout.
void LoadScales(const GraphTarget& target, GraphPropertyValues& values, GraphPropertiesLayout& layout)
{
    // The values may still hold flags from an earlier load or from defaults. A spectrum sets none
    // below, so without this reset it would show stale ticks.
    for (GraphRangeValues* range : {&values.data, &values.data2, &values.depth, &values.time})
        range->autoMin = range->autoMax = false;
    if (target.window)
        LoadMainWindowScales(target.window->Plot, values, layout);

    const ChartControl& chart = target.chart;
    const ChartAxis& y = chart.Axis(ChartAxisId::Y);
    // Only the Y range is rounded, to five significant digits: 0.01234567 becomes 0.012346. The Y2
    // and X ranges go into their boxes unrounded.
    values.data.max = DoubleToText(RoundToSignificant(y.Max().Value(), 5));
    values.data.min = DoubleToText(RoundToSignificant(y.Min().Value(), 5));
    if (chart.Group(2).NumSeries() > 0) {
        const ChartAxis& y2 = chart.Axis(ChartAxisId::Y2);
        values.data2.max = DoubleToText(y2.Max().Value());
        values.data2.min = DoubleToText(y2.Min().Value());
    } else {
        layout.attenuationEnabled = false;
    }

    // A spectrum has no plot state to read, so this must return before the window is used below.
    // It also switches the Y2 frame off, whatever the group 2 test above decided.
    if (!target.window) {
        layout.dataAutoEnabled = false;
        layout.depthEnabled = layout.timeEnabled = layout.attenuationEnabled = false;
        return;
    }
    const ChartAxis& x = chart.Axis(ChartAxisId::X);
    const bool depth = PlotsAgainstDepth(target.window->Plot);
    // The X axis shows either depth or time, so its range belongs to just one pair of boxes; the
    // other pair keeps its texts and is disabled.
    GraphRangeValues& shown = depth ? values.depth : values.time;
    shown.max = DoubleToText(x.Max().Value());
    shown.min = DoubleToText(x.Min().Value());
    layout.depthEnabled = depth;
    layout.timeEnabled = !depth;
}

} // namespace

GraphPropertiesLayout LoadPropertiesFromChart(const GraphTarget& target, GraphPropertyValues& values)
{
    // Starts from the layout's defaults, which only LoadScales changes. The three loaders fill
    // separate fields of the values, so none depends on another having run.
    GraphPropertiesLayout layout;
    LoadChannels(target, values);
    LoadGrid(target.chart, values);
    LoadScales(target, values, layout);
    return layout;
}
