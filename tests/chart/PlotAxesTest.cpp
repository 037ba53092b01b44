// Plotting against depth or time, autoscale, zoom, Previous Zoom, the mouse
// over the chart and the coordinate read-out.

#include "PlotFixture.h"

#include "chart/PlotAxes.h"
#include "chart/PlotDataTypes.h"

namespace {

class PlotAxesTest : public PlotFixture {
protected:
    // A chart with `points` points whose depth is p metres and whose
    // elapsed time is 2p minutes, plotted against depth.
    void FillDepthAndTime(int points)
    {
        // The quantity that is not on X is stashed where the live points keep it: in series 1 of
        // group 2 if that group has series, otherwise in the last series of group 1. Point 7 gets
        // X = 7 and 14 in the stash.
        const bool group2 = Group(2).NumSeries() > 0;
        const int stash = Group(1).NumSeries();
        for (int p = 1; p <= points; ++p) {
            Group(1).SetX(1, p, p);
            if (group2) {
                Group(2).SetX(1, p, p);
                Group(2).SetY(1, p, 2.0 * p);
            } else {
                Group(1).SetY(stash, p, 2.0 * p);
            }
            Group(1).SetY(1, p, 0.001 * p);
        }
        // Set after the values, so the chart counts the filled points as its data.
        Group(1).SetLastPoint(1, points);
        if (group2)
            Group(2).SetLastPoint(1, points);
    }

    void SetRanges(double xMin, double xMax, double yMin, double yMax)
    {
        SetAxisRange(chart, QStringLiteral("X"), xMin, xMax);
        SetAxisRange(chart, QStringLiteral("Y"), yMin, yMax);
    }

    // The pair holds minimum and maximum, so one exact comparison checks both ends of an axis.
    std::pair<double, double> Range(ChartAxisId id)
    {
        return {Axis(id).Min().Value(), Axis(id).Max().Value()};
    }
};

TEST_F(PlotAxesTest, SwitchingToTimeAndBackRestoresEveryPoint)
{
    // One model for each place of the stash: the first keeps the time in group 1, the second in
    // group 2.
    for (DeviceType type : {DeviceLumivane6, DeviceACorvo}) {
        SCOPED_TRACE(DeviceTypeName(type).toStdString());
        SetUpFor(type);
        FillDepthAndTime(1000);
        // These are the ranges each mode brings back to the X axis, and they differ so that the
        // checks can tell which was applied.
        Plot().TimeMin = 0;
        Plot().TimeMax = 50;
        Plot().DepthMin = 0;
        Plot().DepthMax = 20;

        // The change of mode swaps X with the stash: point 7 had depth 7 on X and 14 minutes
        // stashed, and afterwards it is the other way round.
        VsTimeCommand(Window(Slot));
        EXPECT_TRUE(Plot().VsTime);
        EXPECT_FALSE(Plot().VsDepth);
        EXPECT_EQ(Plot().XDataType, PlotElapsedTime);
        EXPECT_EQ(Group(1).X(1, 7), 14) << "time on X";
        if (Group(2).NumSeries() > 0) {
            EXPECT_EQ(Group(2).X(1, 7), 14) << "group 2's X follows group 1's";
            EXPECT_EQ(Group(2).Y(1, 7), 7) << "depth in the stash";
        } else {
            EXPECT_EQ(Group(1).Y(Group(1).NumSeries(), 7), 7);
        }
        EXPECT_FALSE(chart.IsTurned());
        EXPECT_EQ(Axis(ChartAxisId::X).Title(), "Elapsed Time (minutes)");
        EXPECT_EQ(Range(ChartAxisId::X), std::make_pair(0.0, 50.0));
        EXPECT_FALSE(chart.IsBatched());

        VsDepthCommand(Window(Slot));
        // The second swap must undo the first for all 1000 points, not just for a sample of them.
        // ASSERT stops at the first wrong point instead of reporting each one.
        for (int p = 1; p <= 1000; ++p)
            ASSERT_EQ(Group(1).X(1, p), p) << "point " << p;
        EXPECT_TRUE(chart.IsTurned());
        EXPECT_TRUE(Axis(ChartAxisId::X).IsReversed());
        EXPECT_EQ(Axis(ChartAxisId::X).Title(), "Depth (m)");
        EXPECT_EQ(Range(ChartAxisId::X), std::make_pair(0.0, 20.0));
        EXPECT_EQ(Axis(ChartAxisId::Y2).IsShowing(), IsCorvo(type));
        if (IsCorvo(type)) {
            EXPECT_EQ(Axis(ChartAxisId::Y2).Title(), "Attenuation Coefficient(/m)");
        }
        Plot().VsDepth = true; // the next family starts in the depth mode
        Plot().VsTime = false;
    }
}

TEST_F(PlotAxesTest, ChoosingTheModeInForceChangesNothing)
{
    SetUpFor(DeviceLumivane4);
    FillDepthAndTime(10);
    // This range is set on the axis alone. Running the change of mode again would replace it with
    // the stored depth range, and would also turn the 4 at point 4 into 8.
    SetRanges(3, 9, 0, 1);
    const int shown = controls.plotModeShown;
    VsDepthCommand(Window(Slot));
    EXPECT_EQ(Range(ChartAxisId::X), std::make_pair(3.0, 9.0));
    EXPECT_EQ(Group(1).X(1, 4), 4);
    EXPECT_EQ(controls.plotModeShown, shown);
}

TEST_F(PlotAxesTest, SigmaOptionsFollowTheSensorFamilyWhenTheModeChanges)
{
    SetUpFor(DeviceNerio4);
    // The flag starts opposite to the expected result, so the command has to change it for the
    // test to pass.
    controls.sigmaShown = true;
    VsTimeCommand(Window(Slot));
    EXPECT_FALSE(controls.sigmaShown);
    EXPECT_EQ(Axis(ChartAxisId::Y).Title(), "Attenuation Coefficient (/m)");

    SetUpFor(DeviceLumivane6); // no calibration loaded
    controls.sigmaShown = false;
    VsDepthCommand(Window(Slot));
    EXPECT_FALSE(controls.sigmaShown) << "kept as it was";
    // For this family the options depend on a loaded calibration: without one the display is left
    // alone, with one the next change of mode shows them.
    Window(Slot).Record.CalLoaded = true;
    VsTimeCommand(Window(Slot));
    EXPECT_TRUE(controls.sigmaShown);
}

// The Y2 axis shows after a change of the plot mode where the set-up showed
// it: for a model whose layout has values on it.
TEST_F(PlotAxesTest, TheY2AxisKeepsItsPlaceWhenTheModeChanges)
{
    for (const auto& [type, shown] : {std::pair{DeviceACorvo, true},
                                      {DeviceCCorvo, true},
                                      {DeviceXCorvo, false},
                                      {DeviceNerio2, false},
                                      {DeviceLumivane4, false}}) {
        SCOPED_TRACE(DeviceTypeName(type).toStdString());
        SetUpFor(type);
        // Checks what the set-up did first, so that a wrong start is not taken for an error of the
        // mode change.
        ASSERT_EQ(Axis(ChartAxisId::Y2).IsShowing(), shown);
        VsTimeCommand(Window(Slot));
        EXPECT_EQ(Axis(ChartAxisId::Y2).IsShowing(), shown);
        VsDepthCommand(Window(Slot));
        EXPECT_EQ(Axis(ChartAxisId::Y2).IsShowing(), shown);
    }
}

TEST_F(PlotAxesTest, ZoomKeepsTheCentreAndPreviousZoomGoesBack)
{
    SetUpFor(DeviceLumivane6); // no series in group 2: Y2 is left alone
    SetRanges(0, 100, -1, 1);
    SetAxisRange(chart, QStringLiteral("Y2"), 5, 6);
    ZoomInCommand(Window(Slot));
    // Zooming in halves the width about the centre: 0 to 100 has its centre at 50 and becomes 50 -
    // 25 to 50 + 25. Zooming out doubles the width in the same way, so 0 to 100 becomes -50 to
    // 150.
    EXPECT_EQ(Range(ChartAxisId::X), std::make_pair(25.0, 75.0));
    EXPECT_EQ(Range(ChartAxisId::Y), std::make_pair(-0.5, 0.5));
    EXPECT_EQ(Range(ChartAxisId::Y2), std::make_pair(5.0, 6.0));
    // The zoom also stores the new X range as the range of the mode in force, here the depth mode.
    EXPECT_EQ(Plot().DepthMin, 25);
    EXPECT_EQ(Plot().DepthMax, 75);
    EXPECT_FALSE(chart.IsBatched());
    ZoomOutCommand(Window(Slot));
    EXPECT_EQ(Range(ChartAxisId::X), std::make_pair(0.0, 100.0));
    ZoomOutCommand(Window(Slot));
    EXPECT_EQ(Range(ChartAxisId::X), std::make_pair(-50.0, 150.0));
    // Goes back to the limits from before the latest zoom, 0 to 100, and not to the start of the
    // whole series of zooms.
    PreviousZoomCommand(Window(Slot));
    EXPECT_EQ(Range(ChartAxisId::X), std::make_pair(0.0, 100.0));
    EXPECT_EQ(Range(ChartAxisId::Y), std::make_pair(-1.0, 1.0));
    PreviousZoomCommand(Window(Slot));
    EXPECT_EQ(Range(ChartAxisId::X), std::make_pair(0.0, 100.0)) << "the limits stay remembered";
    EXPECT_EQ(Plot().DepthMax, 150) << "Previous Zoom leaves the mode's range";

    // This model has series in group 2, so its Y2 axis takes part: 0 to 4 has its centre at 2 and
    // becomes 1 to 3.
    SetUpFor(DeviceCCorvo);
    SetAxisRange(chart, QStringLiteral("Y2"), 0, 4);
    ZoomInCommand(Window(Slot));
    EXPECT_EQ(Range(ChartAxisId::Y2), std::make_pair(1.0, 3.0));
    PreviousZoomCommand(Window(Slot));
    EXPECT_EQ(Range(ChartAxisId::Y2), std::make_pair(0.0, 4.0));
}

TEST_F(PlotAxesTest, AutoscaleFitsTheDataThenFixesEveryBound)
{
    SetUpFor(DeviceLumivane6);
    FillDepthAndTime(40);
    // The X range lies wholly outside the depths 1 to 40, so keeping either old bound would fail
    // the checks.
    SetRanges(100, 200, 5, 6);
    AutoScaleCommand(Window(Slot));
    const auto [xMin, xMax] = Range(ChartAxisId::X);
    EXPECT_LE(xMin, 1);
    EXPECT_GE(xMax, 40);
    EXPECT_LT(xMax, 100);
    EXPECT_EQ(Plot().DepthMin, xMin);
    EXPECT_EQ(Plot().DepthMax, xMax);
    // Autoscale leaves no bound automatic. The data bounds are opened to plus and minus 1E+300, so
    // that they shut out no ordinary value.
    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y, ChartAxisId::Y2}) {
        ChartAxis& axis = Axis(id);
        EXPECT_FALSE(axis.Min().IsAutomatic());
        EXPECT_FALSE(axis.Max().IsAutomatic());
        EXPECT_FALSE(axis.DataMin().IsAutomatic());
        EXPECT_EQ(axis.DataMin().Value(), -1E+300);
        EXPECT_EQ(axis.DataMax().Value(), 1E+300);
    }
    // Autoscale has to remember the former limits before it fits the data, as a zoom does, or
    // there would be nothing to return to.
    PreviousZoomCommand(Window(Slot));
    EXPECT_EQ(Range(ChartAxisId::X), std::make_pair(100.0, 200.0));
    EXPECT_EQ(Range(ChartAxisId::Y), std::make_pair(5.0, 6.0));
}

TEST_F(PlotAxesTest, OnlyALeftPressRemembersTheLimits)
{
    SetUpFor(DeviceLumivane6);
    SetRanges(0, 10, 0, 1);
    // Stores 0 to 10 and then moves the axis, so the remembered minimum tells which range was
    // stored last: 0 after the right press, 2 after the left one.
    RememberLimits(Window(Slot));
    SetRanges(2, 4, 0, 1);
    ChartMouseDown(Window(Slot), 2, 30.4, 40.6); // right button
    EXPECT_EQ(Plot().MouseDownX, 0);
    EXPECT_EQ(Plot().LastDepthMin, 0);
    // A release is recorded even for the right button, with its position rounded to whole numbers:
    // 30.4 gives 30 and 40.6 gives 41.
    ChartMouseUp(Window(Slot), 2, 30.4, 40.6);
    EXPECT_EQ(Plot().MouseUpX, 30);
    EXPECT_EQ(Plot().MouseUpY, 41);
    // A half goes to the even neighbour, so 12.5 becomes 12, and a position too large for a signed
    // 16-bit number is held at 32767.
    ChartMouseDown(Window(Slot), 1, 12.5, 1e9);
    EXPECT_EQ(Plot().MouseDownX, 12);
    EXPECT_EQ(Plot().MouseDownY, 32767);
    EXPECT_EQ(Plot().LastDepthMin, 2);
    EXPECT_EQ(Plot().LastDepthMax, 4);
}

TEST_F(PlotAxesTest, ReadsTheCoordinatesUnderThePointer)
{
    SetUpFor(DeviceCCorvo);
    VsTimeCommand(Window(Slot));
    // The area is as wide as the X range, so a pixel is a minute and 123.4 reads as 123. A pointer
    // at 75 of 100 from the top is a quarter of the way up: 0.25 on Y and 2.5 on Y2.
    chart.SetPlotArea(QRectF(0, 0, 200, 100));
    SetRanges(0, 200, 0, 1);
    SetAxisRange(chart, QStringLiteral("Y2"), 0, 10);
    Axis(ChartAxisId::Y).SetTitle(QStringLiteral("Backscattering Coefficient (/m)"));
    // Upright: X along the width, the value axes up the height.
    EXPECT_EQ(CoordinateReadout(Window(Slot), QPointF(123.4, 75)),
              QStringLiteral("123 minutes, 0.25 /m, 2.5 /m"));
    EXPECT_TRUE(CoordinateReadout(Window(Slot), QPointF(200, 0)).has_value()) << "on the bounds";
    // One pixel beyond the right edge there is no read-out, although the edge itself still counts
    // as inside.
    EXPECT_FALSE(CoordinateReadout(Window(Slot), QPointF(201, 50)).has_value());
    Axis(ChartAxisId::Y2).SetShowing(false);
    EXPECT_EQ(CoordinateReadout(Window(Slot), QPointF(123.4, 75)), QStringLiteral("123 minutes, 0.25 /m"));
}

TEST_F(PlotAxesTest, InitializingThePlotRestartsTheLivePoints)
{
    SetUpFor(DeviceLumivane6);
    SetRanges(0, 10, -3, 3);
    Plot().DepthMin = 5;
    Plot().DepthMax = 50;
    Plot().PointIndex = 77;
    Plot().PlotStartTime = 44000;
    InitializePlotInfo(Window(Slot));
    // The X axis takes the stored depth range, not the 0 to 10 it was showing, while the
    // remembered data limits come from the Y axis as it stands.
    EXPECT_EQ(Range(ChartAxisId::X), std::make_pair(5.0, 50.0));
    EXPECT_EQ(Plot().LastDataMin, -3);
    EXPECT_EQ(Plot().LastDataMax, 3);
    EXPECT_EQ(Plot().PointIndex, 1);
    // A start time of -1 stands for a plot without a first point, so the old start time cannot
    // carry over into the new plot.
    EXPECT_EQ(Plot().PlotStartTime, -1);
}

TEST_F(PlotAxesTest, TheVisibilityViewIsOfferedForAnACorvoOnlyWhenEnabled)
{
    // Enabled before the set-up, because the set-up decides whether the view is available.
    TuroEnabled = true;
    SetUpFor(DeviceACorvo, "acorvo.cal");
    EXPECT_TRUE(Plot().TuroViewAvailable);
    Plot().TuroView = true;
    Plot().VsDepth = false;
    SetUpChartForInstrument(Window(Slot));
    EXPECT_TRUE(controls.turoButtonShown);
    EXPECT_FALSE(controls.sigmaShown);
    EXPECT_TRUE(controls.rows[0].name.startsWith(QStringLiteral("Turo") + QString(30, u' ')));
    EXPECT_EQ(Plot().XDataType, PlotDepthM) << "the view plots against depth";

    // Choosing a plot mode leaves the visibility view, so the first row gets back the channel name
    // from the calibration.
    VsTimeCommand(Window(Slot));
    EXPECT_FALSE(Plot().TuroView);
    EXPECT_EQ(controls.rows[0].name, EnsureCalibration(Window(Slot).Record).name(0).trimmed());

    Plot().TuroView = true;
    // Now neither mode is on and the view alone decides the X axis. When the change of model takes
    // the view away, the set-up has to choose a mode, and it chooses depth.
    Plot().VsTime = false;
    Window(Slot).Record.Instrument.DeviceType = DeviceCCorvo;
    SetUpChartForInstrument(Window(Slot));
    EXPECT_FALSE(Plot().TuroViewAvailable);
    EXPECT_FALSE(Plot().TuroView);
    EXPECT_TRUE(Plot().VsDepth) << "the depth mode comes back with the view";
    EXPECT_FALSE(controls.turoButtonShown);
}

} // namespace
