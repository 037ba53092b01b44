// The visibility profile view of an a-Corvo window (entering it, leaving it
// by either plot mode, the mode tests that take it as the depth mode) and the
// sigma display choice (the Corvo traces exchanged, other windows' files
// reloaded, live data left alone).

#include "PlotFixture.h"

#include "chart/GraphSettings.h"
#include "chart/PlotAxes.h"
#include "chart/PlotDataTypes.h"
#include "chart/SigmaDisplay.h"

namespace {

// The deepest point, 300 m, lies inside the range of 0 to 400 that ACorvoData stores, so an
// autoscaled axis can be told from one left at its starting range.
constexpr int Points = 300;

// Point p: depth p m, elapsed 2p minutes; shown bb 0.001p, other bb 0.002p,
// visibility 10 + p; Y2 values their own.
double Depth(int p)
{
    return p;
}
double Minutes(int p)
{
    return 2.0 * p;
}
double ShownBb(int p)
{
    return 0.001 * p;
}
double OtherBb(int p)
{
    return 0.002 * p;
}
double Visibility(int p)
{
    return 10.0 + p;
}

class PlotViewsTest : public PlotFixture {
protected:
    void SetUp() override
    {
        PlotFixture::SetUp();
        // Comes after the base SetUp, which has saved the former value for TearDown, and before
        // any SetUpFor, because the layout decides from it whether the view is available.
        TuroEnabled = true;
    }

    // An a-Corvo chart with the points as the loaders write them, against depth.
    void ACorvoData()
    {
        SetUpFor(DeviceACorvo, "acorvo.cal");
        ASSERT_TRUE(Plot().TuroViewAvailable);
        for (int p = 1; p <= Points; ++p) {
            Group(1).SetX(1, p, Depth(p));
            Group(2).SetX(1, p, Depth(p));
            // Group 2's first series is a stash for the position that is not in X: minutes while
            // the chart runs against depth. A change of plot mode takes its X values from there.
            Group(2).SetY(1, p, Minutes(p));
            Group(1).SetY(1, p, ShownBb(p));
            Group(1).SetY(2, p, OtherBb(p));
            Group(1).SetY(3, p, Visibility(p));
            Group(2).SetY(2, p, 0.3);
            Group(2).SetY(3, p, 0.5);
        }
        Group(1).SetLastPoint(1, Points);
        Group(2).SetLastPoint(1, Points);
        // Both ranges are wider than the data, which end at 300 m and 600 minutes, so a test can
        // see which range a command changed and which it left alone.
        Plot().DepthMin = 0;
        Plot().DepthMax = 400;
        Plot().TimeMin = 0;
        Plot().TimeMax = 700;
    }

    // Every point's X and the three series of group 1, against what is expected.
    void ExpectPoints(double (*x)(int), double (*first)(int), double (*second)(int), double (*third)(int))
    {
        for (int p = 1; p <= Points; ++p) {
            // Compared exactly, since the commands only move stored values between series. The
            // assertion stops at the first point that differs instead of reporting up to 300.
            ASSERT_EQ(Group(1).X(1, p), x(p)) << p;
            ASSERT_EQ(Group(1).Y(1, p), first(p)) << p;
            ASSERT_EQ(Group(1).Y(2, p), second(p)) << p;
            ASSERT_EQ(Group(1).Y(3, p), third(p)) << p;
        }
    }

    QString FirstLabel() const { return controls.rows[0].name; }
    static QString Prefixed(const QString& label)
    {
        // In the view the first legend label is "Turo", thirty spaces and the former label;
        // leaving the view has to take exactly this prefix off again.
        return QStringLiteral("Turo") + QString(30, u' ') + label;
    }
};

TEST_F(PlotViewsTest, EnteringTheViewPlotsTheVisibilityAgainstDepth)
{
    // Both starts must end in the same state. From the time mode X holds minutes, so entering the
    // view also has to bring the depths back from the stash.
    for (const bool fromTime : {false, true}) {
        SCOPED_TRACE(fromTime ? "from the time mode" : "from the depth mode");
        ACorvoData();
        if (fromTime)
            VsTimeCommand(Window(Slot));
        // Read after the possible change to the time mode and before the command, so it is the
        // label the prefix gets added to.
        const QString label = FirstLabel();
        // Cleared here so that only calls made by TuroCommand count, not those of the set-up or
        // the time command.
        controls.plotModeShown = 0;

        EXPECT_EQ(TuroCommand(Window(Slot)), QString());

        // Entering exchanges series 1 and 3, so the visibility becomes the first trace and the
        // shown bb the third; the other bb stays in series 2.
        ExpectPoints(Depth, Visibility, OtherBb, ShownBb);
        EXPECT_EQ(Group(2).X(1, 9), Depth(9));
        EXPECT_EQ(Group(2).Y(1, 9), Minutes(9)) << "minutes in the stash";
        EXPECT_TRUE(Plot().TuroView);
        // The view is a third state beside the two plot modes: both flags are off although X holds
        // depths.
        EXPECT_FALSE(Plot().VsDepth);
        EXPECT_FALSE(Plot().VsTime);
        EXPECT_EQ(Plot().XDataType, PlotDepthM);
        EXPECT_GT(controls.plotModeShown, 0) << "the check marks follow";
        EXPECT_TRUE(controls.turoButtonShown);
        EXPECT_FALSE(controls.sigmaShown);
        EXPECT_EQ(FirstLabel(), Prefixed(label));

        const ChartAxis& x = Axis(ChartAxisId::X);
        // The chart is turned so that depth runs vertically, and reversed so that it grows
        // downwards. The titles turn with their axes: X has 2 and Y has 1, the reverse of a new
        // chart's values.
        EXPECT_TRUE(chart.IsTurned());
        EXPECT_TRUE(x.IsReversed());
        EXPECT_EQ(x.TitleRotation(), 2);
        EXPECT_EQ(Axis(ChartAxisId::Y).TitleRotation(), 1);
        EXPECT_EQ(Axis(ChartAxisId::Y2).TitleRotation(), 1);
        EXPECT_EQ(x.Title(), "Depth (m)");
        EXPECT_EQ(Axis(ChartAxisId::Y).Title(), "Visibility Distance (m)");
        EXPECT_EQ(Axis(ChartAxisId::Y2).Title(), "Attenuation Coefficient (/m)");
        EXPECT_TRUE(Axis(ChartAxisId::Y2).IsShowing());
        EXPECT_FALSE(Axis(ChartAxisId::Y2).IsDependent());
        // Autoscaled over the drawn data: depth 1..300 and visibility 11..310.
        EXPECT_LE(x.Min().Value(), 1);
        EXPECT_GE(x.Max().Value(), Points);
        EXPECT_LT(x.Max().Value(), 400) << "not the depth range it started from";
        EXPECT_GE(Axis(ChartAxisId::Y).Max().Value(), Visibility(Points));
        EXPECT_FALSE(x.Max().IsAutomatic());
        EXPECT_EQ(Plot().DepthMax, x.Max().Value()) << "the range is the depth mode's";
        EXPECT_EQ(Plot().TimeMax, 700);
        // A batch left open would hold back every later change announcement of the chart.
        EXPECT_FALSE(chart.IsBatched());

        VsDepthCommand(Window(Slot)); // back for the next round
        ExpectPoints(Depth, ShownBb, OtherBb, Visibility);
    }
}

TEST_F(PlotViewsTest, EnteringTheViewAgainChangesNothing)
{
    ACorvoData();
    ASSERT_EQ(TuroCommand(Window(Slot)), QString());
    // The narrow range is a marker: a second autoscale would widen it to take in all 300 points.
    SetAxisRange(chart, QStringLiteral("X"), 5, 6);
    EXPECT_EQ(TuroCommand(Window(Slot)), QString());
    ExpectPoints(Depth, Visibility, OtherBb, ShownBb);
    EXPECT_EQ(FirstLabel().count(QStringLiteral("Turo")), 1);
    EXPECT_EQ(Axis(ChartAxisId::X).Max().Value(), 6) << "no second autoscale";
}

TEST_F(PlotViewsTest, EitherPlotModeLeavesTheViewAsItWas)
{
    struct Case {
        const char* name;
        void (*command)(WindowContext&);
        double (*x)(int);
        const char* xTitle;
    };
    for (const Case& c : {Case{"depth", VsDepthCommand, Depth, "Depth (m)"},
                          Case{"time", VsTimeCommand, Minutes, "Elapsed Time (minutes)"}}) {
        SCOPED_TRACE(c.name);
        ACorvoData();
        controls.rows[0].name = QStringLiteral(" bb 650 ");
        ASSERT_EQ(TuroCommand(Window(Slot)), QString());
        c.command(Window(Slot));
        ExpectPoints(c.x, ShownBb, OtherBb, Visibility);
        EXPECT_FALSE(Plot().TuroView);
        EXPECT_EQ(FirstLabel(), "bb 650") << "the prefix goes and the label is trimmed";
        EXPECT_FALSE(controls.turoButtonShown);
        EXPECT_TRUE(controls.sigmaShown);
        EXPECT_EQ(Axis(ChartAxisId::X).Title(), c.xTitle);
        EXPECT_EQ(Axis(ChartAxisId::Y).Title(), "Backscattering Coefficient (/m)");
        // After the time round the window runs against minutes, while ACorvoData writes depths
        // into X, so the depth mode is restored before the next round.
        VsDepthCommand(Window(Slot));
    }
}

TEST_F(PlotViewsTest, TheViewStaysOffWhileTheVisibilityOptionsAreOff)
{
    ACorvoData();
    // Switched off only now because ACorvoData asserts that the view is available. The chart is
    // laid out again since that is where the availability is decided.
    TuroEnabled = false;
    SetUpChartForInstrument(Window(Slot));
    ASSERT_FALSE(Plot().TuroViewAvailable);
    // With the options off the command does nothing and returns no message, unlike on a model
    // without the view, where it returns a text.
    EXPECT_EQ(TuroCommand(Window(Slot)), QString());
    EXPECT_FALSE(Plot().TuroView);
    EXPECT_TRUE(Plot().VsDepth);
    ExpectPoints(Depth, ShownBb, OtherBb, Visibility);
}

TEST_F(PlotViewsTest, OnlyAnACorvoWindowEntersTheView)
{
    for (const auto& [type, cal] : {std::pair{DeviceCCorvo, "ccorvo.cal"},
                                    {DeviceLumivane6, "lumivane6.cal"},
                                    {DeviceNerio4, "nerio4.cal"},
                                    {DeviceUnknown, static_cast<const char*>(nullptr)}}) {
        SCOPED_TRACE(DeviceTypeName(type).toStdString());
        SetUpFor(type, cal);
        Group(1).SetY(1, 1, 0.25);
        const QString label = FirstLabel();
        // Both are set to the opposite of what entering the view leaves, so a refused command that
        // still touched the controls would be noticed.
        controls.turoButtonShown = false;
        controls.sigmaShown = true;
        const double xMax = Axis(ChartAxisId::X).Max().Value();

        EXPECT_EQ(TuroCommand(Window(Slot)),
                  "Turo option is only available with data from a-Corvo instruments.");

        EXPECT_FALSE(Plot().TuroView);
        EXPECT_TRUE(Plot().VsDepth);
        EXPECT_EQ(FirstLabel(), label);
        EXPECT_FALSE(controls.turoButtonShown);
        EXPECT_TRUE(controls.sigmaShown);
        EXPECT_EQ(Group(1).Y(1, 1), 0.25);
        EXPECT_EQ(Axis(ChartAxisId::X).Max().Value(), xMax);
    }
}

TEST_F(PlotViewsTest, ZoomAutoscaleAndPreviousUseTheDepthRangeInTheView)
{
    ACorvoData();
    ASSERT_EQ(TuroCommand(Window(Slot)), QString());
    SetAxisRange(chart, QStringLiteral("X"), 100, 200);
    ZoomInCommand(Window(Slot));
    EXPECT_EQ(Plot().LastDepthMin, 100) << "remembered as depth";
    EXPECT_EQ(Plot().LastDepthMax, 200);
    // Zooming in keeps the middle half: 100 to 200 is 100 wide around 150, which becomes 125 to
    // 175. The range before the zoom goes into the Last fields for PreviousZoomCommand.
    EXPECT_EQ(Plot().DepthMin, 125);
    EXPECT_EQ(Plot().DepthMax, 175);
    EXPECT_EQ(Plot().TimeMax, 700) << "the time range is left alone";
    PreviousZoomCommand(Window(Slot));
    EXPECT_EQ(Axis(ChartAxisId::X).Min().Value(), 100);
    EXPECT_EQ(Axis(ChartAxisId::X).Max().Value(), 200);

    Plot().DepthMin = 20;
    Plot().DepthMax = 40;
    // Applies the stored range to the axis; in the view that must be the depth range although
    // VsDepth is off.
    InitializePlotInfo(Window(Slot));
    EXPECT_EQ(Axis(ChartAxisId::X).Min().Value(), 20);
    EXPECT_EQ(Axis(ChartAxisId::X).Max().Value(), 40);

    // Autoscale by the window's flags takes the depth bounds from the data.
    Plot().AutoDepthMax = true;
    // The 9 is a marker: it has to survive, because in the view the replaced bound, the 40 set
    // above, goes to LastDepthMax instead.
    Plot().LastTimeMax = 9;
    ApplyAutoScale(Window(Slot));
    EXPECT_EQ(Plot().LastDepthMax, 40) << "the bound it replaced, kept as depth";
    EXPECT_EQ(Plot().LastTimeMax, 9);
    EXPECT_GE(Plot().DepthMax, Points);
    EXPECT_EQ(Plot().TimeMax, 700);
}

TEST_F(PlotViewsTest, ANewWindowCopiedFromTheViewPlotsAgainstDepth)
{
    ACorvoData();
    ASSERT_EQ(TuroCommand(Window(Slot)), QString());
    ChartControl other;
    PlotState& target = Window(1).Plot;
    target.Chart = &other;
    CopyGraphSettings(Window(Slot), Window(1));
    // In the view the source has both mode flags off. Copied as they are, they would leave the new
    // window in neither mode, so it gets the depth mode and the view's range without the view.
    EXPECT_TRUE(target.VsDepth);
    EXPECT_FALSE(target.VsTime);
    EXPECT_FALSE(target.TuroView);
    EXPECT_EQ(target.DepthMax, Axis(ChartAxisId::X).Max().Value());
    // The fixture resets slot 0 only, so this test has to clean slot 1 itself, before its local
    // chart is destroyed.
    Window(1).ResetPlot();
}

TEST_F(PlotViewsTest, ASigmaChangeExchangesTheCorvoTracesWithoutAReload)
{
    ACorvoData();
    // A raw file is named so that the Nothing below proves that the traces were exchanged in
    // place; other models answer RawFile here.
    Window(Slot).Record.Files.LoadedRawFile = QStringLiteral("/data/cast.raw");
    ASSERT_FALSE(Plot().NoSigma);

    EXPECT_EQ(ChangeSigmaChoice(Window(Slot), true), SigmaReplot::Nothing);
    EXPECT_TRUE(Plot().NoSigma);
    ExpectPoints(Depth, OtherBb, ShownBb, Visibility);
    EXPECT_EQ(ChangeSigmaChoice(Window(Slot), true), SigmaReplot::Nothing) << "no change";
    ExpectPoints(Depth, OtherBb, ShownBb, Visibility);

    // In the view the bb traces are series 3 and 2; the visibility stays.
    ASSERT_EQ(TuroCommand(Window(Slot)), QString());
    // Traced through: the traces stand as other, shown, visibility; entering the view makes them
    // visibility, shown, other; the sigma change then exchanges 2 and 3, which gives visibility,
    // other, shown.
    EXPECT_EQ(ChangeSigmaChoice(Window(Slot), false), SigmaReplot::Nothing);
    ExpectPoints(Depth, Visibility, OtherBb, ShownBb);
    VsDepthCommand(Window(Slot));
    // The choice made inside the view holds after leaving it, with the sigma trace first again.
    ExpectPoints(Depth, ShownBb, OtherBb, Visibility);

    // Normalized signals (a mu-step file) have a single trace: nothing to exchange.
    Plot().Y1DataType = PlotNormalizedSignal;
    EXPECT_EQ(ChangeSigmaChoice(Window(Slot), true), SigmaReplot::Nothing);
    ExpectPoints(Depth, ShownBb, OtherBb, Visibility);
}

TEST_F(PlotViewsTest, ASigmaChangeReloadsTheShownFileOfOtherWindows)
{
    struct Case {
        const char* name;
        DeviceType type;
        const char* raw;
        const char* dat;
        SigmaReplot replot;
    };
    for (const Case& c :
         {Case{"raw file", DeviceLumivane6, "/data/a.raw", "", SigmaReplot::RawFile},
          Case{"raw and dat", DeviceLumivane6, "/data/a.raw", "/data/a.dat", SigmaReplot::RawFile},
          Case{"dat file", DeviceLumivane6, "", "/data/a.dat", SigmaReplot::DatFile},
          Case{"Nerio file", DeviceNerio4, "", "/data/n.dat", SigmaReplot::DatFile},
          Case{"live", DeviceLumivane6, "", "", SigmaReplot::Nothing}}) {
        SCOPED_TRACE(c.name);
        // The previous round left the choice at true, and asking for the choice in force returns
        // Nothing, so each round starts from false.
        Plot().NoSigma = false;
        SetUpFor(c.type);
        Window(Slot).Record.Files.LoadedRawFile = QString::fromLatin1(c.raw);
        Window(Slot).Record.Files.LoadedDatFile = QString::fromLatin1(c.dat);
        Group(1).SetY(1, 1, 0.25);
        Group(1).SetY(2, 1, 0.5);
        // The return value names the file the caller has to reload. A raw file comes before a dat
        // file when both are loaded, and live data, with neither, have nothing to reload.
        EXPECT_EQ(ChangeSigmaChoice(Window(Slot), true), c.replot);
        EXPECT_TRUE(Plot().NoSigma);
        EXPECT_EQ(Group(1).Y(1, 1), 0.25) << "nothing exchanged";
        EXPECT_EQ(ChangeSigmaChoice(Window(Slot), true), SigmaReplot::Nothing) << "the choice in force";
    }
}

} // namespace
