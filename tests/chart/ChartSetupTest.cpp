// The chart layout per sensor family, the axis types, the point buffer's
// growth and trimming, and the bulk value changes.

#include "PlotFixture.h"

#include "chart/PlotDataTypes.h"
#include "support/DeviceTypePrinting.h"

#include <vector>

namespace {

// The chart expected for one sensor model. The excluded lists hold series numbers counted from 1,
// and y2Type is 0 where the Y2 axis is hidden.
struct LayoutCase {
    DeviceType type;
    int group1Series;
    int group2Series;
    std::vector<int> contents; // series 1 onwards of group 1
    std::vector<int> excluded1;
    std::vector<int> excluded2;
    int legendRows;
    bool sigmaShown;
    bool y2Shown;
    int y2Type;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of LayoutCase. It
// makes a failing case show its model name.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << DeviceTypeName(c.type).toStdString();
}

// PlotFixture also serves the plain TEST_F cases, so the parameter is added here by a second base
// instead of in the fixture.
class ChartLayoutTest : public PlotFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ChartLayoutTest, LaysTheChartOutForTheSensorModel)
{
    const LayoutCase& c = GetParam();
    // Set before the set-up, which reads the choice to pick the content code of the channels.
    Plot().NoSigma = true; // Y1 code 1
    SetUpFor(c.type);
    EXPECT_EQ(Group(1).NumSeries(), c.group1Series);
    EXPECT_EQ(Group(2).NumSeries(), c.group2Series);
    EXPECT_EQ(Group(1).NumPoints(1), 1000);
    // Models without group 2 series have no series 1 there to ask about.
    if (c.group2Series > 0) {
        EXPECT_EQ(Group(2).NumPoints(1), 1000);
    }
    for (size_t i = 0; i < c.contents.size(); ++i)
        EXPECT_EQ(ChartContents(Window(Slot), 0, int(i + 1)), c.contents[i]) << "series " << i + 1;
    // The series after the last listed one must have no content. For the Corvos the list is empty,
    // so this checks that series 1 itself has none. ChartContents counts groups from 0, unlike
    // Group().
    EXPECT_EQ(ChartContents(Window(Slot), 0, int(c.contents.size() + 1)), 0);
    for (int series = 1; series <= c.group1Series; ++series) {
        const bool excluded = std::find(c.excluded1.begin(), c.excluded1.end(), series) != c.excluded1.end();
        EXPECT_EQ(Group(1).DisplayState(series), excluded ? ChartDisplay::Exclude : ChartDisplay::Show)
            << "group 1 series " << series;
    }
    // Just the listed series of group 2 are checked; the states of its other series are not part
    // of this test.
    for (int series : c.excluded2)
        EXPECT_EQ(Group(2).DisplayState(series), ChartDisplay::Exclude) << "group 2 series " << series;
    EXPECT_EQ(controls.ShownRows(), c.legendRows);
    EXPECT_EQ(controls.sigmaShown, c.sigmaShown);
    EXPECT_EQ(Axis(ChartAxisId::Y2).IsShowing(), c.y2Shown);
    EXPECT_EQ(Plot().Y2DataType, c.y2Type);
    EXPECT_EQ(Plot().XDataType, PlotDepthM) << "a new window plots against depth";
}

INSTANTIATE_TEST_SUITE_P(
    Families, ChartLayoutTest,
    ::testing::Values(
        LayoutCase{
            DeviceLumivane6, 11, 0, {1, 1, 1, 1, 1, 1, 5, 5, 13, 19, 20}, {9, 10, 11}, {}, 8, true, false, 0},
        LayoutCase{DeviceLumivane4, 7, 0, {1, 1, 1, 1, 13, 19, 20}, {5, 6, 7}, {}, 4, true, false, 0},
        LayoutCase{DeviceLumivane2, 6, 0, {1, 1, 5, 13, 19, 20}, {4, 5, 6}, {}, 3, true, false, 0},
        LayoutCase{DeviceNerio8, 9, 0, {7, 7, 7, 7, 7, 7, 7, 7, 13}, {9}, {}, 8, false, false, 0},
        LayoutCase{DeviceFathra2, 3, 0, {7, 7, 13}, {3}, {}, 2, false, false, 0},
        LayoutCase{DeviceACorvo, 3, 3, {}, {2, 3}, {1}, 3, true, true, PlotAttenAbsorption},
        LayoutCase{DeviceCCorvo, 2, 2, {}, {2}, {1}, 2, true, true, PlotAttenuation}));

TEST_F(PlotFixture, ModelsWithoutALayoutKeepTheSeriesTheyHad)
{
    for (DeviceType type : {DeviceXCorvo, DeviceUnknown, DeviceUnmatched}) {
        SCOPED_TRACE(DeviceTypeName(type).toStdString());
        SetUpFor(DeviceLumivane4);
        // The type is changed in place and the chart set up again, so the seven series of the
        // Lumivane-4 are still there to be kept. Rows, sigma box, Y2 axis and series contents are
        // reset all the same.
        Window(Slot).Record.Instrument.DeviceType = type;
        SetUpChartForInstrument(Window(Slot));
        EXPECT_EQ(Group(1).NumSeries(), 7);
        EXPECT_EQ(controls.ShownRows(), 0);
        EXPECT_FALSE(controls.sigmaShown);
        EXPECT_FALSE(Axis(ChartAxisId::Y2).IsShowing());
        EXPECT_EQ(FindSeriesByContent(Window(Slot), PlotDepthM), 0) << "the contents are cleared";
    }
}

// The sigma choice matters to the Lumivane alone of these two: with NoSigma off it plots
// PlotBbSigma, while the Nerio-4 plots attenuation under the same setting.
TEST_F(PlotFixture, SigmaChoiceGivesTheYType)
{
    Plot().NoSigma = false;
    SetUpFor(DeviceLumivane6);
    EXPECT_EQ(Plot().Y1DataType, PlotBbSigma);
    EXPECT_EQ(ChartContents(Window(Slot), 0, 1), PlotBbSigma);
    EXPECT_EQ(Axis(ChartAxisId::Y).Title(), "Backscattering Coefficient (/m)");
    SetUpFor(DeviceNerio4);
    EXPECT_EQ(Plot().Y1DataType, PlotAttenuation);
    EXPECT_EQ(Axis(ChartAxisId::Y).Title(), "Attenuation (/m)");
}

TEST_F(PlotFixture, FindsTheFirstSeriesOfAContent)
{
    SetUpFor(DeviceLumivane6);
    EXPECT_EQ(FindSeriesByContent(Window(Slot), PlotDepthM), 9);
    // Series 7 and 8 both hold fluorescence; the lower one is returned.
    EXPECT_EQ(FindSeriesByContent(Window(Slot), PlotFluorescence), 7);
    EXPECT_EQ(FindSeriesByContent(Window(Slot), PlotTemperature), 11);
    SetUpFor(DeviceACorvo);
    // A Corvo's series carry no content codes, so each search ends in 0, which cannot be mistaken
    // for a series because they count from 1.
    for (int code : {1, 2, 5, 7, 13, 19, 20})
        EXPECT_EQ(FindSeriesByContent(Window(Slot), code), 0) << code;
    // Group indexes 0 and 1 exist, so 2 is refused, as is series index 16. Bad indexes throw
    // rather than give the 0 that means no content.
    EXPECT_THROW(ChartContents(Window(Slot), 2, 0), std::out_of_range);
    EXPECT_THROW(ChartContents(Window(Slot), 0, 16), std::out_of_range);
}

TEST_F(PlotFixture, NamesTheLegendRowsAndSeriesFromTheCalibration)
{
    SetUpFor(DeviceLumivane6, "lumivane6.cal");
    const CalibrationDataClass& calibration = EnsureCalibration(Window(Slot).Record);
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(controls.rows[size_t(row)].name, calibration.name(row));
        EXPECT_EQ(Group(1).Label(row + 1), calibration.name(row));
        EXPECT_EQ(controls.rows[size_t(row)].value, "");
    }
    // Without this, a calibration that failed to supply names would let the comparisons above pass
    // on empty strings.
    EXPECT_FALSE(calibration.name(0).isEmpty());
}

TEST_F(PlotFixture, ALegendRowSwitchedOffKeepsItsSeriesOutOfTheChart)
{
    SetUpFor(DeviceLumivane6);
    // The tick is state that outlives a set-up: laying the same model out again has to read it and
    // exclude series 3, the series of row 2.
    controls.rows[2].ticked = false; // the user switched channel 2 off
    SetUpChartForInstrument(Window(Slot));
    EXPECT_EQ(Group(1).DisplayState(3), ChartDisplay::Exclude);
    EXPECT_EQ(Group(1).DisplayState(2), ChartDisplay::Show);

    // Every row is applied through the legend's command, in both groups.
    SetUpFor(DeviceFathra2);
    EXPECT_EQ(Group(1).DisplayState(2), ChartDisplay::Show);
    EXPECT_EQ(Group(1).DisplayState(3), ChartDisplay::Exclude);
    // In group 1 series 3 is the depth series, excluded by the layout anyway. The Fathra-2 layout
    // gives group 2 no series, so this check shows that the row command reaches that group too.
    EXPECT_EQ(Group(2).DisplayState(3), ChartDisplay::Exclude);
}

// A Corvo hides its bb trace through the style of series 1 of group 1 (an
// x-Corvo's set-up does so too: its rows are all off). That look belongs to
// the sensor that hid it: the next sensor laid out in the window draws its
// first channel with the channels' look, and a box cleared for one model's
// channel does not clear another model's.
struct HiddenTraceCase {
    const char* what;
    DeviceType first;
    bool firstRowZeroTicked; // the user's box for the first sensor
    DeviceType next;
    // Afterwards, row 0 and series 1 of group 1.
    bool rowZeroTicked;
    // Show in each case, including the one where the trace stays hidden: hiding works through
    // symbol size 0 and line pattern None, and the line width is left alone.
    ChartDisplay display;
    int symbolSize;
    ChartLinePattern pattern;
    int lineWidth;
};

TEST_F(PlotFixture, AHiddenBbTraceDoesNotOutliveTheSensorThatHidIt)
{
    // The channels' look, as the graph defaults give it to both groups.
    constexpr int Size = 3;
    constexpr ChartLinePattern Line = ChartLinePattern::Dotted;
    constexpr int Width = 2;
    const HiddenTraceCase cases[] = {
        {"x-Corvo, then Nerio-4", DeviceXCorvo, false, DeviceNerio4, true, ChartDisplay::Show, Size, Line,
         Width},
        {"x-Corvo, then Lumivane-6", DeviceXCorvo, false, DeviceLumivane6, true, ChartDisplay::Show, Size,
         Line, Width},
        {"a-Corvo bb off, then Lumivane-4", DeviceACorvo, false, DeviceLumivane4, true, ChartDisplay::Show,
         Size, Line, Width},
        {"c-Corvo bb off, then Fathra-2", DeviceCCorvo, false, DeviceFathra2, true, ChartDisplay::Show, Size,
         Line, Width},
        {"c-Corvo bb off, then a-Corvo", DeviceCCorvo, false, DeviceACorvo, true, ChartDisplay::Show, Size,
         Line, Width},
        // The same model again (a reconnection, another unit): the user's
        // box stays cleared and the trace hidden, its series still shown.
        {"c-Corvo bb off, then c-Corvo", DeviceCCorvo, false, DeviceCCorvo, false, ChartDisplay::Show, 0,
         ChartLinePattern::None, Width},
        {"a-Corvo bb on, then Nerio-2", DeviceACorvo, true, DeviceNerio2, true, ChartDisplay::Show, Size,
         Line, Width},
    };
    for (const HiddenTraceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts another model between the cases. Otherwise a case starting with the model the last
        // one ended with would count as the same sensor again and inherit its cleared box.
        SetUpFor(DeviceUnknown);
        // Both groups get the look, because a hidden trace of group 1 takes its look back from
        // series 1 of group 2.
        for (int group : {1, 2}) {
            Group(group).SetSymbolSize(1, Size);
            Group(group).SetLinePattern(1, Line);
            Group(group).SetLineWidth(1, Width);
        }
        SetUpFor(c.first);
        if (!c.firstRowZeroTicked) {
            // Both steps are needed to imitate the user: the tick is what the next set-up finds,
            // and ApplyChannelOnOff hides the trace in the chart now.
            controls.rows[0].ticked = false;
            ApplyChannelOnOff(Window(Slot), 0, false);
        }
        SetUpFor(c.next);
        EXPECT_EQ(controls.rows[0].ticked, c.rowZeroTicked);
        EXPECT_EQ(Group(1).DisplayState(1), c.display);
        const ChartStyle style = Group(1).Style(1);
        EXPECT_EQ(style.symbolSize, c.symbolSize);
        EXPECT_EQ(style.linePattern, c.pattern);
        EXPECT_EQ(style.lineWidth, c.lineWidth);
    }
}

// Several codes share a title, such as 1, 2 and 5, so a title cannot be turned back into a code.
// Codes in a gap (9) or past the end (21) get the unknown text instead of an error.
TEST(PlotDataTypesTest, AxisTitles)
{
    const std::pair<int, const char*> cases[] = {
        {0, "Unknown data type"},
        {1, "Backscattering Coefficient (/m)"},
        {2, "Backscattering Coefficient (/m)"},
        {5, "Backscattering Coefficient (/m)"},
        {6, "Normalized signal"},
        {7, "Attenuation (/m)"},
        {9, "Unknown data type"},
        {12, "Attenuation & Absorption (/m)"},
        {13, "Depth (m)"},
        {14, "Depth (feet)"},
        {15, "Pressure (PSI)"},
        {16, "Distance (cm)"},
        {17, "Angle (degrees)"},
        {18, "Wavelength (nm)"},
        {19, "Elapsed Time (minutes)"},
        {20, "Temperature (C)"},
        {21, "Unknown data type"},
    };
    for (const auto& [code, title] : cases)
        EXPECT_EQ(DataTypeLabel(code), QLatin1String(title)) << code;
}

TEST_F(PlotFixture, ADepthAxisRunsDownwards)
{
    SetUpFor(DeviceCCorvo);
    // The arguments after the window are the Y1, Y2 and X types. A Y2 type of 0 hides that axis,
    // although the Corvo layout had shown it.
    SetPlotDataTypes(Window(Slot), PlotNormalizedSignal, 0, PlotDepthFt);
    EXPECT_TRUE(chart.IsTurned());
    EXPECT_TRUE(Axis(ChartAxisId::X).IsReversed());
    EXPECT_EQ(Axis(ChartAxisId::X).TitleRotation(), 2);
    EXPECT_EQ(Axis(ChartAxisId::Y).TitleRotation(), 1);
    EXPECT_FALSE(Axis(ChartAxisId::Y2).IsShowing());
    EXPECT_EQ(Axis(ChartAxisId::X).Title(), "Depth (feet)");

    // Leaving depth has to undo everything the depth axis changed: the turn, the reversal and the
    // title rotations, which swap between X and Y.
    SetPlotDataTypes(Window(Slot), PlotNormalizedSignal, PlotAttenuation, PlotDistance);
    EXPECT_FALSE(chart.IsTurned());
    EXPECT_FALSE(Axis(ChartAxisId::X).IsReversed());
    EXPECT_EQ(Axis(ChartAxisId::X).TitleRotation(), 1);
    EXPECT_EQ(Axis(ChartAxisId::Y).TitleRotation(), 2);
    EXPECT_EQ(Axis(ChartAxisId::Y2).TitleRotation(), 3);
    EXPECT_TRUE(Axis(ChartAxisId::Y2).IsShowing());
    EXPECT_EQ(Axis(ChartAxisId::X).Title(), "Distance (cm)");
    EXPECT_EQ(Plot().XDataType, PlotDistance);
}

TEST_F(PlotFixture, TheBufferGrowsByAThousandUpToMaxGraphPointsThenDropsTheOldestFifth)
{
    // Set before the set-up and well above the first 1000 points, so that growth can be followed
    // in four steps before trimming starts.
    MaxGraphPoints = 5000;
    SetUpFor(DeviceACorvo);
    // Point p carries p as its X and as its value in both groups.
    const auto fill = [&](int from, int to) {
        for (int p = from; p <= to; ++p) {
            Group(1).SetX(1, p, p);
            Group(1).SetY(1, p, p);
            Group(2).SetX(1, p, p);
            Group(2).SetY(3, p, p);
        }
    };
    fill(1, 1000);
    Group(1).SetLastPoint(1, 1000);
    Group(2).SetLastPoint(1, 1000);
    int32_t index = 1001;
    std::vector<int> capacities;
    // The index stays at 1001 while the capacity passes 2000, and the buffer still grows at each
    // call. MakeRoomForChartPoints does not compare the two, so a caller has to call it when the
    // buffer is full and not for every point.
    while (Group(1).NumPoints(1) < 5000) {
        MakeRoomForChartPoints(chart, index);
        capacities.push_back(Group(1).NumPoints(1));
        EXPECT_EQ(Group(2).NumPoints(1), Group(1).NumPoints(1));
        EXPECT_EQ(Group(1).LastPoint(1), 1000) << "growing keeps the last shown point";
    }
    EXPECT_EQ(capacities, (std::vector<int>{2000, 3000, 4000, 5000}));
    EXPECT_EQ(index, 1001);
    EXPECT_TRUE(chart.IsBatched()) << "left for the tick to end";

    fill(1001, 5000);
    Group(1).SetLastPoint(1, 5000);
    Group(2).SetLastPoint(1, 5000);
    // The next point would be 5001 in a full buffer of 5000. A fifth, 1000 points, is dropped: old
    // point 1001 moves to 1, old 5000 to 4000, and writing goes on at 4001. The index is passed by
    // reference and must be used as changed.
    index = 5001;
    MakeRoomForChartPoints(chart, index);
    EXPECT_EQ(Group(1).NumPoints(1), 5000);
    EXPECT_EQ(index, 4001);
    for (int g : {1, 2}) {
        EXPECT_EQ(Group(g).LastPoint(1), 4000);
        EXPECT_EQ(Group(g).X(1, 1), 1001) << "group " << g;
        EXPECT_EQ(Group(g).X(1, 4000), 5000) << "group " << g;
    }
    EXPECT_EQ(Group(1).Y(1, 1), 1001);
    EXPECT_EQ(Group(2).Y(3, 4000), 5000);
}

TEST_F(PlotFixture, AtTheSmallestMaximumTheBufferNeverGrowsAndDropsTwoHundred)
{
    MaxGraphPoints = SmallestMaxGraphPoints;
    SetUpFor(DeviceLumivane2);
    Group(1).SetLastPoint(1, 1000);
    // Each call drops a fifth of 1000, whatever the index says: 1001 becomes 801 both times
    // because it is set anew, while the last shown point goes from 1000 to 800 and then 600.
    for (int32_t round = 0; round < 2; ++round) {
        int32_t index = 1001;
        MakeRoomForChartPoints(chart, index);
        EXPECT_EQ(Group(1).NumPoints(1), 1000);
        EXPECT_EQ(index, 801);
    }
    EXPECT_EQ(Group(1).LastPoint(1), 600);
}

// Setting a range by hand also ends the automatic limit. An unknown axis name throws, so a
// misspelt one cannot pass unnoticed.
TEST_F(PlotFixture, SetsAnAxisRangeByName)
{
    SetUpFor(DeviceLumivane6);
    SetAxisRange(chart, QStringLiteral("Y2"), -2, 3);
    EXPECT_EQ(Axis(ChartAxisId::Y2).Min().Value(), -2);
    EXPECT_EQ(Axis(ChartAxisId::Y2).Max().Value(), 3);
    EXPECT_FALSE(Axis(ChartAxisId::Y2).Max().IsAutomatic());
    EXPECT_THROW(SetAxisRange(chart, QStringLiteral("Z"), 0, 1), std::invalid_argument);
}

// The Y values of series 1 and 2 of group 1 trade places, seen here at point 5.
TEST_F(PlotFixture, SwapsTheTwoBbTraces)
{
    SetUpFor(DeviceCCorvo);
    Group(1).SetY(1, 5, 0.25);
    Group(1).SetY(2, 5, 0.5);
    SwapSigmaSeries(Window(Slot));
    EXPECT_EQ(Group(1).Y(1, 5), 0.5);
    EXPECT_EQ(Group(1).Y(2, 5), 0.25);
    EXPECT_FALSE(chart.IsBatched());

    // With one series there is no partner to swap with, so the value has to stay at 0.5.
    Group(1).SetNumSeries(1);
    chart.SetIsBatched(true);
    SwapSigmaSeries(Window(Slot));
    EXPECT_EQ(Group(1).Y(1, 5), 0.5);
    EXPECT_FALSE(chart.IsBatched()) << "the swap ends the batch even with nothing to swap";
}

TEST_F(PlotFixture, ConvertsPlottedDepthBetweenMetresAndFeet)
{
    // Against depth (X) on a chart without group 2, and against time (depth
    // in the last series of group 1) on one with group 2 (depth in its
    // series 1).
    SetUpFor(DeviceLumivane4);
    Group(1).SetX(1, 3, 10);
    ConvertDepthUnits(Window(Slot), false);
    // The factor is 3.2808333 feet to the metre. The rounder 3.28084 would give 32.8084 and fall
    // outside the tolerance.
    EXPECT_NEAR(Group(1).X(1, 3), 32.808333, 1e-6);
    EXPECT_EQ(Axis(ChartAxisId::X).Title(), "Depth (ft)");
    EXPECT_FALSE(Plot().DepthInMeters);
    // Asking for the unit already in use must not scale again, or 32.808 would become about 107.6.
    // DepthInMeters records which unit the plotted values are in.
    ConvertDepthUnits(Window(Slot), false);
    EXPECT_NEAR(Group(1).X(1, 3), 32.808333, 1e-6) << "the unit in use changes nothing";
    ConvertDepthUnits(Window(Slot), true);
    EXPECT_NEAR(Group(1).X(1, 3), 10, 1e-12);
    EXPECT_EQ(Axis(ChartAxisId::X).Title(), "Depth (m)");
    EXPECT_EQ(Plot().XDataType, PlotDepthM);

    SetUpFor(DeviceACorvo);
    // Plotting against time moves depth from the X values to a series, here series 1 of group 2.
    // The conversion has to follow it there and leave X, now minutes, and its title untouched.
    Plot().VsDepth = false;
    Plot().VsTime = true;
    Group(2).SetY(1, 3, 10);
    Group(1).SetX(1, 3, 7);
    ConvertDepthUnits(Window(Slot), false);
    EXPECT_NEAR(Group(2).Y(1, 3), 32.808333, 1e-6);
    EXPECT_EQ(Group(1).X(1, 3), 7) << "time stays";
    EXPECT_EQ(Axis(ChartAxisId::X).Title(), "Elapsed Time (minutes)");
}

// The call takes a window, and its effect is read from the controls the fixture put behind that
// window. Both directions are tried, so the starting state does not matter.
TEST_F(PlotFixture, EnablesTheGraphCommandsThroughTheWindow)
{
    EnableGraphCommands(Window(Slot), true);
    EXPECT_TRUE(controls.graphCommands);
    EnableGraphCommands(Window(Slot), false);
    EXPECT_FALSE(controls.graphCommands);
}

} // namespace
