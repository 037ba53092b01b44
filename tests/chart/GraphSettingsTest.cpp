// Autoscale by the window's automatic-bound flags, the copy of a window's
// chart settings to a new window, and emptying a chart.

#include "chart/GraphSettings.h"
#include "ChartWindowFixture.h"
#include "chart/ChannelColors.h"
#include "chart/ChartSetup.h"
#include "chart/GraphDefaults.h"
#include "chart/GraphDefaultsValues.h"

// Found by the test macros, beside ChartRange.
static bool operator==(const ChartRange& a, const ChartRange& b)
{
    // The comparison is exact, without a tolerance, so expected values such as 1.4 must be the
    // very double that autoscale yields. A bound that is NaN equals nothing, itself included, and
    // makes the check fail.
    return a.min == b.min && a.max == b.max;
}

// GoogleTest finds this by argument lookup and prints a failed range as, say, 0..50 instead of raw
// bytes. The attribute avoids an unused-function warning, as nothing here calls it by name.
[[maybe_unused]] static void PrintTo(const ChartRange& r, std::ostream* os)
{
    *os << r.min << ".." << r.max;
}

namespace {

// Works on slot 0 in a set order: Plot fills the chart and fixes the bounds, then SetAllAutoFlags
// and single flags choose what may move, then the test calls ApplyAutoScale and reads the result
// through Shown. The flags must come after Plot, because Plot applies the graph defaults, which
// set them again.
class GraphSettingsTest : public ChartWindowFixture {
protected:
    // Points (x, y) in group 1 series 1 and (x, y2) in group 2 series 1, with
    // all bounds fixed at 0..1000 by the graph defaults.
    void Plot(const std::vector<std::array<double, 3>>& points)
    {
        Layout(2, 2, int(points.size()));
        // Chart points count from 1 and the vector from 0, hence the p - 1.
        for (int p = 1; p <= int(points.size()); ++p) {
            const auto& [x, y, y2] = points[std::size_t(p - 1)];
            Chart().Group(1).SetX(1, p, x);
            Chart().Group(1).SetY(1, p, y);
            Chart().Group(2).SetX(1, p, x);
            Chart().Group(2).SetY(1, p, y2);
        }
        for (int g : {1, 2}) {
            // Series 2 gets no values here, so it is excluded; counted in with zeros, it would
            // pull the Y minimum from .02 down to 0.
            Chart().Group(g).SetDisplayState(2, ChartDisplay::Exclude);
            Chart().Group(g).SetLastPoint(1, int(points.size()));
        }
        // The defaults write axis bounds of their own, so they have to be applied before the
        // 0..1000 below, not after.
        ApplyGraphDefaults(Window(0));
        for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y, ChartAxisId::Y2}) {
            // 0..1000 is far wider than the test data, so a maximum that autoscale has moved is
            // easy to tell from one it left alone.
            Chart().Axis(id).Min().SetValue(0);
            Chart().Axis(id).Max().SetValue(1000);
        }
    }
    // Covers the flags of both X modes, so a test need not know which of them autoscale will
    // consult.
    void SetAllAutoFlags(bool on)
    {
        PlotState& p = Window(0).Plot;
        p.AutoDataMin = p.AutoDataMax = p.AutoDataMin2 = p.AutoDataMax2 = on;
        p.AutoDepthMin = p.AutoDepthMax = p.AutoTimeMin = p.AutoTimeMax = on;
    }
    ChartRange Shown(ChartAxisId id) const
    {
        // Reads slot 0 directly, since the fixture's Chart() is not const. It therefore shows the
        // source's range in the copy tests, not the new window's.
        const ChartAxis& axis = charts[0]->Axis(id);
        return {axis.Min().Value(), axis.Max().Value()};
    }
    void ExpectAllFixedWithOpenDataLimits()
    {
        // The state each autoscale must leave, whether or not a bound moved: no axis in automatic
        // mode, so later data cannot shift the view, and data limits wide enough for real values.
        // The marker 1E+308 still lies outside 1E+300.
        for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y, ChartAxisId::Y2}) {
            const ChartAxis& axis = Chart().Axis(id);
            EXPECT_FALSE(axis.Min().IsAutomatic());
            EXPECT_FALSE(axis.Max().IsAutomatic());
            EXPECT_FALSE(axis.DataMin().IsAutomatic());
            EXPECT_EQ(axis.DataMin().Value(), -1E+300);
            EXPECT_EQ(axis.DataMax().Value(), 1E+300);
        }
    }
};

TEST_F(GraphSettingsTest, AutoscaleComputesTheFlaggedBoundsAndFreezesThem)
{
    Plot({{3, .02, 1.5}, {47, .08, 2.5}});
    SetAllAutoFlags(true);
    ApplyAutoScale(Window(0));

    // The X data 3..47 widens to 0..50, and Y2 from 1.5..2.5 to 1.4..2.6, while Y already ends on
    // .02 and .08 and gets no margin.
    EXPECT_EQ(Shown(ChartAxisId::X), (ChartRange{0, 50}));
    EXPECT_EQ(Shown(ChartAxisId::Y), (ChartRange{.02, .08}));
    EXPECT_EQ(Shown(ChartAxisId::Y2), (ChartRange{1.4, 2.6}));
    const PlotState& plot = Window(0).Plot;
    EXPECT_EQ(plot.LastDepthMin, 0); // the bounds before, for Previous Zoom
    EXPECT_EQ(plot.LastDepthMax, 1000);
    EXPECT_EQ(plot.LastDataMax2, 1000);
    EXPECT_EQ(plot.DepthMin, 0); // the X range computed
    EXPECT_EQ(plot.DepthMax, 50);
    ExpectAllFixedWithOpenDataLimits();
}

TEST_F(GraphSettingsTest, AutoscaleWithoutFlagsOnlyFreezes)
{
    Plot({{3, .02, 1.5}, {47, .08, 2.5}});
    SetAllAutoFlags(false);
    // A value that differs from the bound shown: had autoscale saved the old bounds with no flag
    // set, this 7 would have become 1000.
    Window(0).Plot.LastDataMax = 7;
    ApplyAutoScale(Window(0));
    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y, ChartAxisId::Y2})
        EXPECT_EQ(Shown(id), (ChartRange{0, 1000}));
    EXPECT_EQ(Window(0).Plot.LastDataMax, 7);
    ExpectAllFixedWithOpenDataLimits();
}

// One flag is set on X and one on Y, each with its partner off, so a bound that moves along with
// its partner would show.
TEST_F(GraphSettingsTest, AutoscaleMovesOnlyTheFlaggedBoundOfEachAxis)
{
    Plot({{3, .02, 1.5}, {47, .08, 2.5}});
    SetAllAutoFlags(false);
    Window(0).Plot.AutoDepthMax = true;
    Window(0).Plot.AutoDataMin = true;
    ApplyAutoScale(Window(0));
    EXPECT_EQ(Shown(ChartAxisId::X), (ChartRange{0, 50}));
    // With both bounds free the same points give .02, but here the maximum stays at 1000, and
    // against that range the minimum comes out as 0. What a flagged bound becomes thus depends on
    // its partner.
    EXPECT_EQ(Shown(ChartAxisId::Y).min, 0);
    EXPECT_EQ(Shown(ChartAxisId::Y).max, 1000);
}

// A value of 1E+308 marks a point that could not be computed. Taken as data it would stretch the
// axis beyond use, so it has to be left out of the range.
TEST_F(GraphSettingsTest, AutoscaleSkipsUndrawableValuesAndKeepsAxesWithoutPoints)
{
    struct Case {
        const char* what;
        std::vector<std::array<double, 3>> points;
        ChartRange y;
        ChartRange y2;
    };
    // In the first case Y is left with 1 and 2, and Y2 with 5 and 6. In the second, Y2 has no
    // drawable value at all and keeps 0..1000 although its flags are set.
    const Case cases[] = {
        {"the not-computable marker", {{3, 1, 1E+308}, {47, 2, 5}, {20, 1E+308, 6}}, {1, 2}, {5, 6}},
        {"only markers on Y2", {{3, 1, 1E+308}, {47, 2, 1E+308}}, {1, 2}, {0, 1000}},
    };
    for (const Case& c : cases) {
        // Plots afresh for each case, which also puts back the 0..1000 bounds that the case before
        // has moved.
        Plot(c.points);
        SetAllAutoFlags(true);
        ApplyAutoScale(Window(0));
        EXPECT_EQ(Shown(ChartAxisId::Y), c.y) << c.what;
        EXPECT_EQ(Shown(ChartAxisId::Y2), c.y2) << c.what;
        // X comes out the same in both cases, because the points at 3 and 47 still have drawable Y
        // values.
        EXPECT_EQ(Shown(ChartAxisId::X), (ChartRange{0, 50})) << c.what;
    }
}

// Without points there is no smallest or largest value to take, so the bounds must stay put even
// with every flag set.
TEST_F(GraphSettingsTest, AutoscaleOfAnEmptyChartKeepsEveryBound)
{
    Plot({});
    SetAllAutoFlags(true);
    ApplyAutoScale(Window(0));
    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y, ChartAxisId::Y2}) {
        const ChartRange shown = Shown(id);
        EXPECT_EQ(shown, (ChartRange{0, 1000}));
        // Guards against the start values of a minimum and maximum search reaching the axis when
        // no point replaces them.
        EXPECT_TRUE(std::isfinite(shown.min) && std::isfinite(shown.max));
    }
    // The freezing is not skipped for an empty chart.
    ExpectAllFixedWithOpenDataLimits();
}

// With neither mode set, the X flags for depth and time have no axis to act on, while Y is scaled
// as usual.
TEST_F(GraphSettingsTest, AutoscaleOutsideDepthAndTimeLeavesX)
{
    Plot({{3, .02, 1.5}, {47, .08, 2.5}});
    SetAllAutoFlags(true);
    Window(0).Plot.VsDepth = false; // the visibility view
    // A value unlike the bound shown, to prove that it is overwritten: outside the depth view, the
    // X range is recorded as the time range.
    Window(0).Plot.TimeMax = 9;
    ApplyAutoScale(Window(0));
    EXPECT_EQ(Shown(ChartAxisId::X), (ChartRange{0, 1000}));
    EXPECT_EQ(Shown(ChartAxisId::Y), (ChartRange{.02, .08}));
    EXPECT_EQ(Window(0).Plot.TimeMax, 1000); // the X range shown, as the mode's
}

// The time maximum is not flagged, so X ends at 1000 and not at the 50 that the points would give.
// The time minimum is still flagged and computes to 0, as in the depth view.
TEST_F(GraphSettingsTest, AutoscaleInTheTimeViewUsesTheTimeFlags)
{
    Plot({{3, .02, 1.5}, {47, .08, 2.5}});
    SetAllAutoFlags(true);
    PlotState& plot = Window(0).Plot;
    plot.VsDepth = false;
    plot.VsTime = true;
    plot.AutoDepthMax = false;
    plot.AutoTimeMax = false;
    // Marks the range of the mode not shown; it must survive, as the X range is recorded for the
    // current mode alone.
    plot.DepthMax = 77;
    ApplyAutoScale(Window(0));
    EXPECT_EQ(Shown(ChartAxisId::X), (ChartRange{0, 1000}));
    EXPECT_EQ(plot.TimeMax, 1000);
    EXPECT_EQ(plot.DepthMax, 77);
}

// The depth view is simply the opposite of vsTime, so one flag describes the source's mode.
struct CopyCase {
    const char* what;
    bool vsTime;
};

TEST_F(GraphSettingsTest, CopyGivesTheNewWindowTheSourcesLookAxesAndMode)
{
    const CopyCase cases[] = {{"from a depth view", false}, {"from a time view", true}};
    for (const CopyCase& c : cases) {
        // The source: a look of its own, bounds 10..60, ranges of both modes.
        Layout(3, 3);
        ApplyGraphDefaults(Window(0));
        PlotState& source = Window(0).Plot;
        source.VsDepth = !c.vsTime;
        source.VsTime = c.vsTime;
        // The four mode ranges differ from each other and from the axis bounds 10..60, so each
        // value found in the new window can be traced to where it came from.
        source.DepthMin = 1;
        source.DepthMax = 2;
        source.TimeMin = 3;
        source.TimeMax = 4;
        source.LastDataMin2 = -8;
        source.AutoTimeMin = false;
        ChartControl& from = Chart(0);
        from.SetPlotAreaColor(Qt::yellow);
        from.Axis(ChartAxisId::X).SetGridPattern(ChartLinePattern::Dotted);
        from.Axis(ChartAxisId::X).Min().SetValue(10);
        from.Axis(ChartAxisId::X).Max().SetValue(60);
        // Reversed and turned follow the depth view, so the second case also checks that the copy
        // carries their false over the true left in the target by the first.
        from.Axis(ChartAxisId::X).SetReversed(!c.vsTime);
        from.SetTurned(!c.vsTime);
        from.Axis(ChartAxisId::Y2).SetTitle("Attenuation (/m)");
        from.Axis(ChartAxisId::Y2).SetShowing(true);
        from.Group(2).SetSymbolShape(3, ChartSymbolShape::Triangle);
        SetChannelColor(Window(0), 1, 0x00FF00);
        // Given to the source alone. The new window keeps its own, empty name, and with it loses
        // the blue that 470 nm would give.
        Legend(0).SetChannelText(0, "470 nm");

        // Set on the target before the copy, so that a copy which ends by switching batching off
        // would be caught.
        Chart(1).SetIsBatched(true);
        CopyGraphSettings(Window(0), Window(1));

        const ChartControl& to = Chart(1);
        const PlotState& target = Window(1).Plot;
        EXPECT_EQ(to.PlotAreaColor(), QColor(Qt::yellow)) << c.what;
        EXPECT_EQ(to.Axis(ChartAxisId::X).GridPattern(), ChartLinePattern::Dotted) << c.what;
        // Shown reads slot 0, so this checks that the copy left the source's own bounds unchanged;
        // the two checks below are on the target.
        EXPECT_EQ(Shown(ChartAxisId::X), (ChartRange{10, 60})) << c.what;
        EXPECT_EQ(to.Axis(ChartAxisId::X).Min().Value(), 10) << c.what;
        EXPECT_EQ(to.Axis(ChartAxisId::X).Max().Value(), 60) << c.what;
        EXPECT_EQ(to.IsTurned(), !c.vsTime) << c.what;
        EXPECT_EQ(to.Axis(ChartAxisId::X).IsReversed(), !c.vsTime) << c.what;
        EXPECT_EQ(to.Axis(ChartAxisId::Y2).Title(), "Attenuation (/m)") << c.what;
        EXPECT_TRUE(to.Axis(ChartAxisId::Y2).IsShowing()) << c.what;
        EXPECT_EQ(to.Group(2).Style(3).symbolShape, ChartSymbolShape::Triangle) << c.what;
        EXPECT_EQ(target.VsTime, c.vsTime) << c.what;
        EXPECT_EQ(target.VsDepth, !c.vsTime) << c.what;
        EXPECT_FALSE(target.AutoTimeMin) << c.what;
        EXPECT_EQ(target.LastDataMin2, -8) << c.what;
        // The mode shown takes the X bounds, the other the source's range.
        if (c.vsTime) {
            // 10 and 60 are the bounds shown, not the source's stored 3 and 4. The depth range,
            // not on view, arrives as stored.
            EXPECT_EQ(target.TimeMin, 10) << c.what;
            EXPECT_EQ(target.TimeMax, 60) << c.what;
            EXPECT_EQ(target.DepthMax, 2) << c.what;
        } else {
            EXPECT_EQ(target.DepthMin, 10) << c.what;
            EXPECT_EQ(target.DepthMax, 60) << c.what;
            EXPECT_EQ(target.TimeMax, 4) << c.what;
        }
        // Colours: the user's colour as a fixed colour, an automatic one by
        // the new window's own channel names.
        EXPECT_FALSE(target.AutoColor[1]) << c.what;
        // Channel 1 is drawn with style 2.
        EXPECT_EQ(to.Group(1).Style(2).lineColor, QColor(0, 255, 0)) << c.what;
        EXPECT_TRUE(target.AutoColor[0]) << c.what;
        // An automatic colour is worked out again in the new window. Its channel has no name to
        // take a wavelength from, so the button is black rather than blue.
        EXPECT_EQ(Legend(1).ButtonColor(0), QColor(Qt::black)) << c.what;
        EXPECT_EQ(Legend(1).ChannelText(0), "") << c.what;
        EXPECT_TRUE(to.IsBatched()) << c.what;
    }
}

// A Corvo window whose bb box is cleared hides that trace through its style:
// a new window takes the look the trace is drawn with, and hides it only
// where its own box is cleared.
TEST_F(GraphSettingsTest, ANewWindowTakesTheDrawnLookOfATraceTheSourceHides)
{
    // The stored sizes 4 and 3 differ from the built-in 1, so the look the trace would be drawn
    // with can be recognised after the copy.
    SaveSetting(GraphDefaultsSection, "MarkerSize", "4");
    SaveSetting(GraphDefaultsSection, "LineSize", "3");
    struct Case {
        const char* what;
        DeviceType target;
        bool targetBoxTicked;
        int symbolSize; // target's series 1 of group 1 afterwards
        ChartLinePattern pattern;
    };
    // The Nerio-4 case has its box cleared as well but still shows the trace: the box hides it in
    // the Corvo windows, not in the others.
    const Case cases[] = {
        {"an empty window", DeviceUnknown, true, 4, ChartLinePattern::Solid},
        {"a Nerio-4 window", DeviceNerio4, false, 4, ChartLinePattern::Solid},
        {"an a-Corvo window, bb on", DeviceACorvo, true, 4, ChartLinePattern::Solid},
        {"an a-Corvo window, bb off", DeviceACorvo, false, 0, ChartLinePattern::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetDeviceType(DeviceCCorvo, 0);
        SetDeviceType(c.target, 1);
        // The windows live through all cases, so each round first shows the trace again, then
        // applies the defaults, and finally sets the box for this case. Applied to a trace still
        // hidden, the defaults would not show in its style.
        for (int s : {0, 1}) {
            Layout(2, 2, 10, s);
            Legend(s).SetChecked(0, true); // a trace the case before hid is shown
            ChannelOnOffCommand(Window(s), 0);
            ApplyGraphDefaults(Window(s));
            Legend(s).SetChecked(0, s == 0 ? false : c.targetBoxTicked);
            ChannelOnOffCommand(Window(s), 0);
        }
        // An assertion that stops the test, because the checks after the copy would mean nothing
        // if the source's trace were visible.
        ASSERT_EQ(Chart(0).Group(1).Style(1).symbolSize, 0) << "the source hides its bb trace";

        CopyGraphSettings(Window(0), Window(1));
        const ChartStyle style = Chart(1).Group(1).Style(1);
        EXPECT_EQ(style.symbolSize, c.symbolSize);
        EXPECT_EQ(style.linePattern, c.pattern);
        // Hiding clears the symbol size and the line pattern but not the width, so 3 is expected
        // in the hidden case as well.
        EXPECT_EQ(style.lineWidth, 3);
        // The bb box concerns group 1 alone; the trace of the same number in group 2 stays as
        // drawn.
        EXPECT_EQ(Chart(1).Group(2).Style(1).symbolSize, 4);
        EXPECT_EQ(Chart(1).Group(2).Style(1).linePattern, ChartLinePattern::Solid);
    }
}

// A chart laid out for a model whose values moved its Y and Y2 ranges, and
// whose user fixed them: laid out for another model, in the same window or
// in a new window that took those ranges, they start as a new window starts
// them, from the graph defaults; the same model goes on with them, and the
// depth range stays whatever the model.
TEST_F(GraphSettingsTest, RangesSetForAnotherModelStartAsANewWindowsForTheNextModel)
{
    // These defaults differ from the ranges set further down (0..3.5 and -1..7), so it is clear
    // which of the two the chart ended up with.
    SaveSetting(GraphDefaultsSection, "DataMin", "0.001");
    SaveSetting(GraphDefaultsSection, "DataMax", "0.02");
    SaveSetting(GraphDefaultsSection, "DataMin2", "0.1");
    SaveSetting(GraphDefaultsSection, "DataMax2", "0.3");
    struct Case {
        const char* what;
        DeviceType first;             // the model the source window's chart was laid out for
        bool newWindow;               // the next model's chart is a new window's, opened from the source
        std::vector<DeviceType> next; // the models the chart is then laid out for, in turn
        bool fresh;                   // the Y and Y2 ranges start from the graph defaults
    };
    // An unknown device does not count as a model: Nerio-4, unknown, Nerio-4 keeps the ranges,
    // whereas Nerio-4, unknown, C-Corvo starts afresh. Ranges taken from a window of no model
    // belong to no other model, so the first known one goes on with them. Two models of one family
    // still count as different.
    const Case cases[] = {
        {"the same model again", DeviceNerio4, false, {DeviceNerio4}, false},
        {"another family", DeviceNerio4, false, {DeviceLumivane6}, true},
        {"another model of the family", DeviceLumivane6, false, {DeviceLumivane2}, true},
        {"the same model, no model known between", DeviceNerio4, false, {DeviceUnknown, DeviceNerio4}, false},
        {"a new window, the same model", DeviceNerio4, true, {DeviceNerio4}, false},
        {"a new window, another model", DeviceNerio4, true, {DeviceLumivane6}, true},
        {"a new window, another model after no model",
         DeviceNerio4,
         true,
         {DeviceUnknown, DeviceCCorvo},
         true},
        {"a new window of a window of no model", DeviceUnknown, true, {DeviceLumivane6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s : {0, 1}) {
            // Both slots go back to a plot with no model, so that the model a previous case left
            // behind cannot decide this one.
            Window(s).ResetPlot();
            SetDeviceType(DeviceUnknown, s);
            ApplyGraphDefaults(Window(s));
        }
        SetDeviceType(c.first, 0);
        // Lays the chart out for the first model before the ranges are changed, so the values set
        // below count as belonging to that model.
        SetUpChartForInstrument(Window(0));
        PlotState& source = Window(0).Plot;
        // Stands for the user's work: flags switched off, remembered bounds and axis bounds all
        // moved away from the defaults.
        source.AutoDataMax = false;
        source.AutoDataMin2 = false;
        source.LastDataMax = 3.5;
        source.LastDataMin2 = -1;
        for (const auto& [id, min, max] :
             {std::tuple{ChartAxisId::X, 5.0, 50.0}, std::tuple{ChartAxisId::Y, 0.0, 3.5},
              std::tuple{ChartAxisId::Y2, -1.0, 7.0}}) {
            Chart(0).Axis(id).Min().SetValue(min);
            Chart(0).Axis(id).Max().SetValue(max);
        }
        const int target = c.newWindow ? 1 : 0;
        // Comes after the changes, because the copy must carry the ranges together with the model
        // they were set for.
        if (c.newWindow)
            CopyGraphSettings(Window(0), Window(1));
        // The type has to be set before the layout, which reads it from the instrument record. The
        // whole chain runs before anything is checked, so a step through an unknown device must
        // not lose the model.
        for (const DeviceType next : c.next) {
            SetDeviceType(next, target);
            SetUpChartForInstrument(Window(target));
        }

        const ChartControl& chart = Chart(target);
        const PlotState& plot = Window(target).Plot;
        // Like Shown, but for the window under test, which may be slot 1.
        auto range = [&](ChartAxisId id) {
            return ChartRange{chart.Axis(id).Min().Value(), chart.Axis(id).Max().Value()};
        };
        EXPECT_EQ(range(ChartAxisId::Y), (c.fresh ? ChartRange{0.001, 0.02} : ChartRange{0, 3.5}));
        EXPECT_EQ(range(ChartAxisId::Y2), (c.fresh ? ChartRange{0.1, 0.3} : ChartRange{-1, 7}));
        // No flag is stored, so a fresh start turns both on again, while going on with the ranges
        // leaves them off as the user set them.
        EXPECT_EQ(plot.AutoDataMax, c.fresh);
        EXPECT_EQ(plot.AutoDataMin2, c.fresh);
        EXPECT_EQ(plot.LastDataMax, c.fresh ? 0.02 : 3.5);
        EXPECT_EQ(plot.LastDataMin2, c.fresh ? 0.1 : -1);
        // The X range is expected in each case, fresh or not: depth does not depend on the model.
        EXPECT_EQ(range(ChartAxisId::X), (ChartRange{5, 50}));
    }
}

TEST_F(GraphSettingsTest, ClearingEmptiesTheGroupsAndStartsThePlotAfresh)
{
    struct Case {
        const char* what;
        int group2Series;
    };
    // Group 2 may have no series, and clearing must then leave it at 0 points instead of giving it
    // the 1000 of a group in use.
    for (const Case& c : {Case{"with group 2", 2}, Case{"without group 2", 0}}) {
        Layout(3, c.group2Series, 50);
        Chart().Group(1).SetY(1, 5, 7);
        Chart().Group(1).SetLastPoint(1, 40);
        Chart().Group(2).SetNumPoints(1, 50);
        PlotState& plot = Window(0).Plot;
        // The values from here to the Y maximum differ from what a cleared plot holds, so each
        // reset or carry-over can be seen.
        plot.PointIndex = 41;
        plot.PlotStartTime = 12;
        plot.TimeMax = 30;
        plot.VsDepth = false;
        plot.VsTime = true;
        Chart().Axis(ChartAxisId::Y).Max().SetValue(3);
        Chart().SetIsBatched(false);

        ClearChartData(Window(0));

        // The capacity becomes 1000 whatever it was before, here 50, and the old value 7 at point
        // 5 must be gone, not just hidden behind the last point.
        EXPECT_EQ(Chart().Group(1).NumPoints(1), 1000) << c.what;
        EXPECT_EQ(Chart().Group(1).LastPoint(1), 1) << c.what;
        EXPECT_EQ(Chart().Group(1).Y(1, 5), 0) << c.what;
        EXPECT_EQ(Chart().Group(2).NumPoints(1), c.group2Series ? 1000 : 0) << c.what;
        EXPECT_EQ(plot.PointIndex, 1) << c.what;
        EXPECT_EQ(plot.PlotStartTime, -1) << c.what;
        // Clearing removes data, not the view: the Y maximum of 3 is remembered, and X takes the
        // time range, 30, because the plot is in the time view.
        EXPECT_EQ(plot.LastDataMax, 3) << c.what;
        EXPECT_EQ(Chart().Axis(ChartAxisId::X).Max().Value(), 30) << c.what;
        EXPECT_FALSE(Chart().IsBatched()) << c.what;
    }
}

TEST_F(GraphSettingsTest, EachOperationKeepsTheBatchedFlag)
{
    Layout(2, 2);
    for (bool batched : {false, true}) {
        Chart(0).SetIsBatched(batched);
        Chart(1).SetIsBatched(batched);
        // The three operations run one after another on the same charts, so one that changed the
        // flag would show even if the next left it alone.
        ApplyAutoScale(Window(0));
        ClearChartData(Window(0));
        CopyGraphSettings(Window(0), Window(1));
        EXPECT_EQ(Chart(0).IsBatched(), batched);
        EXPECT_EQ(Chart(1).IsBatched(), batched);
    }
    // The source slot is valid here, so it is the target that has to be refused.
    EXPECT_THROW(CopyGraphSettings(Window(0), Window(6)), std::out_of_range);
    EXPECT_THROW(ClearChartData(Window(7)), std::out_of_range);
}

} // namespace
