// The graph properties dialog's work on a chart: what it loads from a main
// window's or a spectrum's chart, and what applying each section does.

#include "graphui/GraphPropertiesChart.h"
#include "GraphWindowFixture.h"
#include "chart/ChannelColors.h"
#include "graphui/GraphDefaultsSections.h"

namespace {

using GraphPropertiesTest = GraphWindowFixture;

// The load hands back two things: the values through its reference argument and the layout as its
// result. Tests that need only the values leave the pointer null.
GraphPropertyValues LoadedValues(const GraphTarget& target, GraphPropertiesLayout* layout = nullptr)
{
    GraphPropertyValues values;
    const GraphPropertiesLayout loaded = LoadPropertiesFromChart(target, values);
    if (layout)
        *layout = loaded;
    return values;
}

TEST_F(GraphPropertiesTest, AGridSwitchedOffStaysOffWhenAppliedUnchanged)
{
    SetUpFor(DeviceLumivane6);
    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y})
        chart->Axis(id).SetGridPattern(ChartLinePattern::Dashed);
    // Only X loses its grid while Y stays dashed, so the False below shows that X alone is enough
    // for the dialog to read the grid as off.
    chart->Axis(ChartAxisId::X).SetGridPattern(ChartLinePattern::None);
    const GraphTarget target{*chart, &MainWindow()};
    GraphPropertyValues values = LoadedValues(target);
    EXPECT_FALSE(values.gridOn);

    // Applying writes one pattern to both axes, so Y, still dashed until now, loses its grid as
    // well.
    ApplyGraphProperties(target, GraphSection::Grid, values);
    EXPECT_EQ(chart->Axis(ChartAxisId::X).GridPattern(), ChartLinePattern::None);
    EXPECT_EQ(chart->Axis(ChartAxisId::Y).GridPattern(), ChartLinePattern::None);

    values.gridOn = true;
    values.gridStyle = 2;
    // Red and green fill the two low bytes, which makes yellow. The colour is seen again in
    // controls.exterior because LegendPanelControls records what ShowChartExteriorColor is given.
    values.exteriorColor = 0x00FFFF; // yellow
    ApplyGraphProperties(target, GraphSection::All, values);
    EXPECT_EQ(chart->Axis(ChartAxisId::Y).GridPattern(), ChartLinePattern::Dotted);
    EXPECT_EQ(controls.exterior, QColor(Qt::yellow)); // the calibration source box follows
}

TEST_F(GraphPropertiesTest, MarkerSizeAndLineWidthGoToEveryChannelInBothGroups)
{
    // The first two members are the texts typed into the boxes, the next three what each style
    // must then hold, and the last the number of notes that applying returns.
    struct Case {
        const char* markerSize;
        const char* lineWidth;
        int symbolSize;
        int width;
        ChartLinePattern pattern;
        int notes;
    };
    // A half rounds to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Text that is no number,
    // or that overflows like 1e999, becomes 0 with one note each, hence 2. Numbers out of range
    // are clamped without a note: 500 to the chart's limit and -3 to 0. A width of 0 also switches
    // the line pattern to None.
    const Case cases[] = {
        {"2.5", "0", 2, 0, ChartLinePattern::None, 0}, // halves to the even neighbour
        {"3.5", "2", 4, 2, ChartLinePattern::Solid, 0},
        {"abc", "1e999", 0, 0, ChartLinePattern::None, 2},
        {"500", "-3", ChartMaxStylePixels, 0, ChartLinePattern::None, 0}, // within what the chart draws
    };
    SetUpFor(DeviceLumivane6);
    const GraphTarget target{*chart, &MainWindow()};
    for (const Case& c : cases) {
        // Loaded again for each case, because applying rewrites the texts that did not convert and
        // would otherwise carry them into the next case.
        GraphPropertyValues values = LoadedValues(target);
        values.markerSize = QString::fromLatin1(c.markerSize);
        values.lineWidth = QString::fromLatin1(c.lineWidth);
        const QStringList notes = ApplyGraphProperties(target, GraphSection::Markers, values);
        EXPECT_EQ(notes.size(), c.notes) << c.markerSize << " " << notes.join(u'\n').toStdString();
        // On this model group 2 has no series, yet its styles must be set too, and so must those
        // beyond the channels in use.
        for (int group : {1, 2}) {
            for (int style = 1; style <= GraphChannelCount; ++style) {
                const ChartStyle s = chart->Group(group).Style(style);
                EXPECT_EQ(s.symbolSize, c.symbolSize)
                    << c.markerSize << " group " << group << " style " << style;
                EXPECT_EQ(s.lineWidth, c.width) << c.lineWidth;
                EXPECT_EQ(s.linePattern, c.pattern) << c.lineWidth;
            }
        }
        if (c.notes) {
            EXPECT_EQ(values.markerSize, "0"); // the box shows what was applied
        }
    }
}

// A maximum that is not above its minimum is replaced by the minimum plus a step of the range's
// own: depth 50 + 1 = 51, time 5 + 10 = 15, data 0.02 + 0.01 = 0.03 and the second data axis 1 +
// 0.1 = 1.1. Equal limits count as wrong too, as time and the second axis show.
TEST_F(GraphPropertiesTest, AMainWindowsRangesRepairThemselves)
{
    SetUpFor(DeviceLumivane6);
    const GraphTarget target{*chart, &MainWindow()};
    GraphPropertyValues values = LoadedValues(target);
    values.depth = {false, false, "50", "10"};
    values.time = {false, false, "5", "5"};
    values.data = {false, false, "0.02", "0.01"};
    values.data2 = {false, false, "1", "1"};
    // The repair is silent: the list of notes stays empty, and the new maximum is seen only in the
    // values and on the chart.
    EXPECT_TRUE(ApplyGraphProperties(target, GraphSection::Scales, values).isEmpty());

    EXPECT_EQ(values.depth.max, "51");
    EXPECT_EQ(values.time.max, "15");
    EXPECT_EQ(values.data.max, "0.03");
    EXPECT_EQ(values.data2.max, "1.1");
    EXPECT_DOUBLE_EQ(chart->Axis(ChartAxisId::X).Min().Value(), 50);
    EXPECT_DOUBLE_EQ(chart->Axis(ChartAxisId::X).Max().Value(), 51);
    // Compared with a tolerance because sums such as 0.02 + 0.01 need not be exact in binary.
    EXPECT_NEAR(chart->Axis(ChartAxisId::Y).Max().Value(), 0.03, 1e-15);
    EXPECT_NEAR(chart->Axis(ChartAxisId::Y2).Max().Value(), 1.1, 1e-15);
    EXPECT_DOUBLE_EQ(Plot().DepthMin, 50); // recorded with the window
    EXPECT_DOUBLE_EQ(Plot().DepthMax, 51);
    EXPECT_FALSE(Plot().AutoDepthMax);
}

TEST_F(GraphPropertiesTest, ASpectrumsRangeIsAppliedAsTypedAndTouchesNoWindow)
{
    // A spectrum chart: one series in group 1, none in group 2.
    ChartControl spectrum;
    spectrum.Group(1).SetNumSeries(1);
    spectrum.Group(1).SetNumPoints(1, 6);
    // The null window is what marks the target as a spectrum: there is then no plot state to
    // record into and no legend to follow.
    const GraphTarget target{spectrum, nullptr};
    GraphPropertiesLayout layout;
    GraphPropertyValues values = LoadedValues(target, &layout);
    EXPECT_FALSE(layout.depthEnabled);
    EXPECT_FALSE(layout.timeEnabled);
    EXPECT_FALSE(layout.attenuationEnabled);
    EXPECT_FALSE(layout.dataAutoEnabled);
    EXPECT_FALSE(values.data.autoMin);

    // The same kind of reversed range that a main window repairs. Here 10 and 1 must reach the
    // axis as they are, and only DrawingRange puts them in order, giving a minimum of 1.
    values.data.min = "10";
    values.data.max = "1";
    values.channels[0].color = 0x0000FF;
    values.lineWidth = "3";
    ApplyGraphProperties(target, GraphSection::All, values);
    EXPECT_EQ(values.data.max, "1");
    EXPECT_DOUBLE_EQ(spectrum.Axis(ChartAxisId::Y).Min().Value(), 10);
    EXPECT_DOUBLE_EQ(spectrum.Axis(ChartAxisId::Y).Max().Value(), 1);
    EXPECT_EQ(spectrum.Axis(ChartAxisId::Y).DrawingRange().min, 1); // drawn the right way up
    EXPECT_EQ(spectrum.Group(1).Style(1).lineColor, QColor(Qt::red));
    // The chart has a single series, but the width still goes to the last style.
    EXPECT_EQ(spectrum.Group(1).Style(8).lineWidth, 3);
    // The main window's plot variables are not the spectrum's.
    EXPECT_TRUE(Plot().AutoDataMax);
}

TEST_F(GraphPropertiesTest, ACorvosHiddenBbKeepsItsHidingStyleUntilShownAgain)
{
    SetUpFor(DeviceACorvo);
    legend->SetChecked(0, false);
    // Ticking the legend row off does not touch the chart by itself; this command carries the
    // row's state over to the styles.
    ChannelOnOffCommand(Window(Slot), 0);
    // An ASSERT, since the rest of the test means nothing unless the trace is really hidden at
    // this point.
    ASSERT_EQ(chart->Group(1).Style(1).symbolSize, 0);

    const GraphTarget target{*chart, &MainWindow()};
    GraphPropertyValues values = LoadedValues(target);
    EXPECT_FALSE(values.channels[0].on);
    values.markerSize = "6";
    ApplyGraphProperties(target, GraphSection::Markers, values);
    // A hidden trace is one with symbol size 0 and no line, so writing the new size 6 here would
    // make it appear while its channel is off. The same style in group 2 and the next style in
    // group 1 do take the 6.
    EXPECT_EQ(chart->Group(1).Style(1).symbolSize, 0);
    EXPECT_EQ(chart->Group(1).Style(1).linePattern, ChartLinePattern::None);
    EXPECT_EQ(chart->Group(2).Style(1).symbolSize, 6);
    EXPECT_EQ(chart->Group(1).Style(2).symbolSize, 6);

    // Nothing but the switch changes: the 6 still waiting in the values now reaches the style, and
    // the legend row is ticked again.
    values.channels[0].on = true;
    ApplyGraphProperties(target, GraphSection::Markers, values);
    EXPECT_TRUE(legend->IsChecked(0));
    EXPECT_EQ(chart->Group(1).Style(1).symbolSize, 6);
    EXPECT_EQ(chart->Group(1).Style(1).linePattern, ChartLinePattern::Solid);
}

// OK in an untouched dialog changes nothing, also while the hidden bb trace's
// style reads size 0.
TEST_F(GraphPropertiesTest, ACorvosHiddenBbDoesNotSetEveryMarkerSizeToNothing)
{
    SetUpFor(DeviceCCorvo);
    for (int group : {1, 2})
        for (int style = 1; style <= 3; ++style)
            chart->Group(group).SetSymbolSize(style, 3);
    legend->SetChecked(0, false);
    ChannelOnOffCommand(Window(Slot), 0);

    const GraphTarget target{*chart, &MainWindow()};
    GraphPropertyValues values = LoadedValues(target);
    // Group 1 style 1 reads 0 while hidden, so the common size has to come from a trace that is
    // showing. Had the 0 been loaded, the apply below would have written it to every other trace.
    EXPECT_EQ(values.markerSize, "3");
    ApplyGraphProperties(target, GraphSection::All, values);
    EXPECT_EQ(chart->Group(1).Style(1).symbolSize, 0); // still hidden
    EXPECT_EQ(chart->Group(2).Style(1).symbolSize, 3);
    EXPECT_EQ(chart->Group(2).Style(2).symbolSize, 3);
    EXPECT_EQ(chart->Group(2).Style(3).symbolSize, 3);
}

TEST_F(GraphPropertiesTest, AChartWithoutY2SeriesDisablesItsFrameAndAppliesTheDesignRange)
{
    SetUpFor(DeviceLumivane6);
    // The test depends on this model putting no series on the second axis, so it stops here if the
    // layout ever changes.
    ASSERT_EQ(chart->Group(2).NumSeries(), 0);
    const GraphTarget target{*chart, &MainWindow()};
    GraphPropertiesLayout layout;
    GraphPropertyValues values = LoadedValues(target, &layout);
    EXPECT_FALSE(layout.attenuationEnabled);
    // With no series to read from, the boxes show 0 to 100, which is neither the stored defaults'
    // 0 to 0.1 nor left blank. Applying still writes that range to Y2 although the frame is
    // disabled.
    EXPECT_EQ(values.data2.min, "0");
    EXPECT_EQ(values.data2.max, "100");
    ApplyGraphProperties(target, GraphSection::Scales, values);
    EXPECT_DOUBLE_EQ(chart->Axis(ChartAxisId::Y2).Min().Value(), 0);
    EXPECT_DOUBLE_EQ(chart->Axis(ChartAxisId::Y2).Max().Value(), 100);
}

TEST_F(GraphPropertiesTest, AWindowPlottingAgainstTimeKeepsItsDepthUnit)
{
    SetUpFor(DeviceLumivane6);
    // The X axis shows either depth or time, so one flag is cleared as the other is set.
    Plot().VsDepth = false;
    Plot().VsTime = true;
    const GraphTarget target{*chart, &MainWindow()};
    GraphPropertiesLayout layout;
    GraphPropertyValues values = LoadedValues(target, &layout);
    EXPECT_FALSE(layout.depthEnabled);
    EXPECT_TRUE(layout.timeEnabled);

    // "False" makes the recall below clear values.meters, which gives the dialog a unit that
    // differs from the window's.
    SaveSetting(QStringLiteral("GraphDefaults"), QStringLiteral("Units"), QStringLiteral("False"));
    RecallGraphDefaults(GraphSection::Scales, values);
    ASSERT_FALSE(values.meters);
    // Two different ranges for the one X axis: finding 2 to 30 there rather than 7 to 8 proves
    // that the time range was the one applied.
    values.time = {false, false, "2", "30"};
    values.depth = {false, false, "7", "8"};
    ApplyGraphProperties(target, GraphSection::Scales, values);
    // The dialog's unit is feet by now, but it belongs to the depth frame, which is not in force,
    // so the window keeps metres.
    EXPECT_TRUE(Plot().DepthInMeters);
    EXPECT_DOUBLE_EQ(chart->Axis(ChartAxisId::X).Min().Value(), 2);
    EXPECT_DOUBLE_EQ(chart->Axis(ChartAxisId::X).Max().Value(), 30);
    EXPECT_DOUBLE_EQ(Plot().TimeMax, 30);
}

TEST_F(GraphPropertiesTest, AnAutomaticChannelStaysAutomatic)
{
    SetUpFor(DeviceLumivane6);
    legend->SetChannelText(2, "532 nm");
    // Row 2 is set to automatic and row 3 to a fixed green, so one load has to tell a marker from
    // a real colour.
    SetChannelColor(Window(Slot), 2, AutoColorMarker);
    SetChannelColor(Window(Slot), 3, 0x00FF00);
    const GraphTarget target{*chart, &MainWindow()};
    GraphPropertyValues values = LoadedValues(target);
    EXPECT_EQ(values.channels[2].color, AutoColorMarker);
    EXPECT_EQ(values.channels[3].color, 0x00FF00);

    // The marker must survive in the values and the plot flag, while legend and chart receive the
    // actual colour worked out for the channel. Writing that colour back into the values would
    // freeze the channel at it.
    ApplyGraphProperties(target, GraphSection::Markers, values);
    EXPECT_TRUE(Plot().AutoColor[2]);
    EXPECT_FALSE(Plot().AutoColor[3]);
    EXPECT_EQ(ColorValue(legend->ButtonColor(2)), AutoChannelColor(Window(Slot), 2));
    EXPECT_EQ(ColorValue(chart->Group(2).Style(3).lineColor), AutoChannelColor(Window(Slot), 2));
    EXPECT_EQ(values.channels[2].color, AutoColorMarker); // the dialog's button still says "Auto"
}

TEST_F(GraphPropertiesTest, LoadingLeavesControlsTheChartCannotFill)
{
    SetUpFor(DeviceLumivane6);
    // Gives the chart a shape and a data type for which the dialog has no entry. The marker is set
    // to "Triangle" beforehand, so the check can tell whether loading left it alone.
    chart->Group(1).SetSymbolShape(2, ChartSymbolShape(7));
    Plot().Y1DataType = 7;
    GraphPropertyValues values;
    values.channels[1].marker = "Triangle";
    const GraphPropertiesLayout layout = LoadPropertiesFromChart({*chart, &MainWindow()}, values);
    EXPECT_EQ(values.channels[1].marker, "Triangle");
    // An unknown data type leaves the caption with this text instead of an empty one.
    EXPECT_EQ(layout.dataCaption, "Attenuation");
    // The shape code is kept as given.
    EXPECT_EQ(int(chart->Group(1).Style(2).symbolShape), 7);
}

} // namespace
