/*
 * Feeds data, settings and input events straight into a ChartControl and reads back its axes,
 * change record and signals. The base fixture fills two groups and sets a fixed plot area; its
 * tests cover automatic and fixed bounds, data limits, batching and the mapping between pixels and
 * data. The zoom fixture adds the standard zoom actions and round axis bounds, so that a drag
 * given in pixels ends in bounds that can be worked out by hand. TakeChanges empties the record it
 * returns, so the change tests call it first to drop what the set-up left.
 */
#include "chartcontrol/ChartControl.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Group 1: 3 series over X = 0 .. 99 (series 3 excluded, holding values far
// outside the others); group 2: 2 series.
class ChartControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ChartGroup& g1 = m_chart.Group(1);
        g1.SetNumSeries(3);
        g1.SetNumPoints(1, 100);
        for (int p = 1; p <= 100; ++p) {
            g1.SetX(1, p, p - 1);
            // Rises from 0.00205 at point 1 to 0.007 at point 100. With series 2 flat at 0.001,
            // the shown data of the group span 0.001 to 0.007.
            g1.SetY(1, p, 0.002 + 0.00005 * p);
            g1.SetY(2, p, 0.001);
            g1.SetY(3, p, 5000 + p);
        }
        // The number of points makes room; the last point says how many of them count for the
        // bounds.
        g1.SetLastPoint(1, 100);
        g1.SetDisplayState(3, ChartDisplay::Exclude);
        ChartGroup& g2 = m_chart.Group(2);
        g2.SetNumSeries(2);
        g2.SetNumPoints(1, 100);
        for (int p = 1; p <= 100; ++p) {
            g2.SetX(1, p, p - 1);
            g2.SetY(2, p, 0.3 + 0.01 * p);
        }
        g2.SetLastPoint(1, 100);
        g2.SetDisplayState(1, ChartDisplay::Exclude);
        // With X from 0 to 100, one unit is 4 pixels wide. Pixel y grows downwards, so an axis
        // minimum normally lies at 320.
        m_chart.SetPlotArea(QRectF(50, 20, 400, 300));
    }

    ChartAxis& X() { return m_chart.Axis(ChartAxisId::X); }
    ChartAxis& Y() { return m_chart.Axis(ChartAxisId::Y); }
    ChartAxis& Y2() { return m_chart.Axis(ChartAxisId::Y2); }

    ChartControl m_chart;
};

TEST_F(ChartControlTest, AutomaticBoundsFollowTheShownData)
{
    EXPECT_DOUBLE_EQ(Y().DataMin().Value(), 0.001);
    EXPECT_DOUBLE_EQ(Y().DataMax().Value(), 0.007);
    EXPECT_DOUBLE_EQ(Y().Min().Value(), 0.001);
    EXPECT_DOUBLE_EQ(Y().Max().Value(), 0.007);
    EXPECT_DOUBLE_EQ(Y().NumberSpacing(), 0.001);
    EXPECT_DOUBLE_EQ(X().Min().Value(), 0);
    // Automatic bounds round outwards to a multiple of the number spacing: data 0 to 99 with
    // spacing 20 end at 100.
    EXPECT_DOUBLE_EQ(X().Max().Value(), 100);
    EXPECT_DOUBLE_EQ(X().NumberSpacing(), 20);
    EXPECT_DOUBLE_EQ(Y2().Min().Value(), 0.2); // data 0.31 .. 1.3, spacing 0.2
    EXPECT_DOUBLE_EQ(Y2().Max().Value(), 1.4);

    // Showing the excluded series brings it into the bounds; only points up
    // to LastPoint count.
    m_chart.Group(1).SetDisplayState(3, ChartDisplay::Show);
    // Series 3 reaches 5100, which rounds up to 6000.
    EXPECT_DOUBLE_EQ(Y().Max().Value(), 6000);
    m_chart.Group(1).SetLastPoint(1, 50);
    // Both groups have X values up to 99, so both must be cut to 50 points before the X data end
    // at 49.
    m_chart.Group(2).SetLastPoint(1, 50);
    EXPECT_DOUBLE_EQ(Y().DataMax().Value(), 5050);
    EXPECT_DOUBLE_EQ(X().DataMax().Value(), 49);
}

TEST_F(ChartControlTest, NotComputableValuesStayOutOfTheBounds)
{
    // Left in, this value would become the data maximum; it is skipped and the maximum stays at
    // the 0.007 of point 100.
    m_chart.Group(1).SetY(1, 10, 1e308);
    EXPECT_DOUBLE_EQ(Y().DataMax().Value(), 0.007);
}

TEST_F(ChartControlTest, ClearingTheAutomaticFlagKeepsTheValueShown)
{
    Y().Max().SetAutomatic(false);
    EXPECT_FALSE(Y().Max().IsAutomatic());
    EXPECT_DOUBLE_EQ(Y().Max().Value(), 0.007);
    m_chart.Group(1).SetY(1, 5, 0.02); // new data no longer move it
    EXPECT_DOUBLE_EQ(Y().Max().Value(), 0.007);
    // The data limit has an automatic flag of its own, so it still follows the data while the
    // bound stands still.
    EXPECT_DOUBLE_EQ(Y().DataMax().Value(), 0.02);
    Y().Max().SetAutomatic(true);
    EXPECT_DOUBLE_EQ(Y().Max().Value(), 0.02);
}

TEST_F(ChartControlTest, SettingAValueFixesTheBound)
{
    // Setting a value also clears the automatic flag. The other bound stays as it was, and the
    // spacing is worked out again for 0 to 250.
    X().Max().SetValue(250);
    EXPECT_FALSE(X().Max().IsAutomatic());
    EXPECT_DOUBLE_EQ(X().Max().Value(), 250);
    EXPECT_DOUBLE_EQ(X().Min().Value(), 0);
    EXPECT_DOUBLE_EQ(X().NumberSpacing(), 50);
    // NaN is ignored and the former bound stays, whereas a number that is too large is cut to
    // ChartValueLimit.
    X().Max().SetValue(std::nan(""));
    EXPECT_DOUBLE_EQ(X().Max().Value(), 250);
    X().Max().SetValue(1e308);
    EXPECT_DOUBLE_EQ(X().Max().Value(), ChartValueLimit);
}

TEST_F(ChartControlTest, FixedDataLimitsReplaceTheData)
{
    // What an autoscale leaves behind: fixed bounds and wide fixed limits.
    for (ChartAxis* axis : {&X(), &Y(), &Y2()}) {
        // The bounds are fixed before the limits are widened; automatic bounds would follow the
        // limits out to 1e300.
        axis->Min().SetAutomatic(false);
        axis->Max().SetAutomatic(false);
        axis->DataMin().SetValue(-1e300);
        axis->DataMax().SetValue(1e300);
    }
    EXPECT_DOUBLE_EQ(Y().Max().Value(), 0.007);
    EXPECT_DOUBLE_EQ(Y().DataMax().Value(), 1e300);
    // A limit made automatic again reads the data.
    Y().DataMax().SetAutomatic(true);
    Y().Max().SetAutomatic(true);
    EXPECT_DOUBLE_EQ(Y().Max().Value(), 0.007);
    Y().DataMin().SetValue(0);
    Y().Min().SetAutomatic(true);
    // The automatic bound follows the fixed limit of 0 and not the smallest shown value, 0.001.
    EXPECT_DOUBLE_EQ(Y().Min().Value(), 0);
}

TEST_F(ChartControlTest, AnEmptyChartScalesFromZeroToOne)
{
    ChartControl empty;
    // Without data there is nothing to scale to, so the axis falls back to 0 to 1. The spacing
    // must stay above zero for anything that steps along the axis to advance.
    EXPECT_DOUBLE_EQ(empty.Axis(ChartAxisId::X).Min().Value(), 0);
    EXPECT_DOUBLE_EQ(empty.Axis(ChartAxisId::X).Max().Value(), 1);
    EXPECT_GT(empty.Axis(ChartAxisId::Y).NumberSpacing(), 0);
}

TEST_F(ChartControlTest, DependentY2ShowsTheYScale)
{
    Y2().SetDependent(true);
    EXPECT_DOUBLE_EQ(Y2().Max().Value(), Y().Max().Value());
    // Dependence only redirects what is read: the axis returns to its own 1.4 afterwards.
    Y2().SetDependent(false);
    EXPECT_DOUBLE_EQ(Y2().Max().Value(), 1.4);
}

TEST_F(ChartControlTest, AxesByNameAndIndex)
{
    EXPECT_EQ(m_chart.AxisByName("X"), &X());
    EXPECT_EQ(m_chart.AxisByName("Y2"), &Y2());
    // Names are case-sensitive, and an unknown name gives nullptr, as does an index beyond the
    // axes. Indices start at 1.
    EXPECT_EQ(m_chart.AxisByName("y"), nullptr);
    EXPECT_EQ(m_chart.AxisByIndex(1), &X());
    EXPECT_EQ(m_chart.AxisByIndex(2), &Y());
    EXPECT_EQ(m_chart.AxisByIndex(4), nullptr);
    // Defaults: titles along their axes, Y2 hidden and without grid.
    EXPECT_EQ(X().TitleRotation(), 1);
    EXPECT_EQ(Y().TitleRotation(), 2);
    EXPECT_EQ(Y2().TitleRotation(), 3);
    EXPECT_FALSE(Y2().IsShowing());
    EXPECT_EQ(Y2().GridPattern(), ChartLinePattern::None);
    EXPECT_EQ(X().GridPattern(), ChartLinePattern::Solid);
}

TEST_F(ChartControlTest, BatchedChangesAreAnnouncedOnceWhenTheBatchEnds)
{
    // Drops the changes left by the fixture's set-up; while they are pending, a new change would
    // not be announced.
    m_chart.TakeChanges();
    QSignalSpy changed(&m_chart, &ChartControl::Changed);
    m_chart.SetIsBatched(true);
    for (int p = 1; p <= 100; ++p)
        m_chart.Group(1).SetY(1, p, 0.003);
    X().Max().SetValue(200);
    m_chart.Group(1).SetLineWidth(1, 3);
    EXPECT_EQ(changed.count(), 0);
    m_chart.SetIsBatched(false);
    EXPECT_EQ(changed.count(), 1);
    const ChartChanges changes = m_chart.TakeChanges();
    EXPECT_TRUE(changes.appearance);
    EXPECT_TRUE(changes.axes);
    // The groups array counts from 0, so element 0 is Group(1). Its lowest point is the smallest
    // point number written since the last TakeChanges.
    EXPECT_TRUE(changes.groups[0].any);
    EXPECT_EQ(changes.groups[0].lowestPoint, 1);
    EXPECT_FALSE(changes.groups[1].any);

    // A batch without changes, and changes that change nothing, announce nothing.
    m_chart.SetIsBatched(true);
    m_chart.SetIsBatched(false);
    // The value and the width are those already in force from the batch above.
    X().Max().SetValue(200);
    m_chart.Group(1).SetLineWidth(1, 3);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(m_chart.TakeChanges().Any());

    // Unbatched changes are announced once until the view takes them.
    m_chart.Group(1).SetY(1, 60, 0.004);
    m_chart.Group(1).SetY(1, 50, 0.004);
    // The count rises from 1 to 2 for two writes: the first is announced and the second joins the
    // pending record, lowering its lowest point from 60 to 50.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(m_chart.TakeChanges().groups[0].lowestPoint, 50);
}

TEST_F(ChartControlTest, NewPointsAreNotARestartButADroppedFifthIs)
{
    ChartGroup& group = m_chart.Group(1);
    // Makes room for 200 points while only 100 are in use, so point 101 can be written before it
    // is shown.
    group.SetNumPoints(1, 200);
    group.SetLastPoint(1, 100);
    m_chart.TakeChanges();
    group.SetX(1, 101, 100);
    group.SetY(1, 101, 0.004);
    group.ShowNextPoints(1, 1);
    ChartChanges changes = m_chart.TakeChanges();
    EXPECT_FALSE(changes.groups[0].restart);
    // Only the new point has changed, so whoever draws the chart can go on from there without
    // starting over.
    EXPECT_EQ(changes.groups[0].lowestPoint, 101);

    // Drops the oldest 40 of the 200 places: 160 places move from 41 down to 1. The points in use,
    // 41 to 101, become 1 to 61, hence the last point below.
    group.MoveBlock(160, 41, 1);
    group.SetLastPoint(1, 61);
    changes = m_chart.TakeChanges();
    // Every kept point now has another number, so what was drawn before no longer fits and the
    // group starts over from point 1.
    EXPECT_TRUE(changes.groups[0].restart);
    EXPECT_EQ(changes.groups[0].lowestPoint, 1);
}

TEST_F(ChartControlTest, PixelToDataAndBackAgree)
{
    // Fixed bounds keep the expected pixels independent of the data.
    X().Min().SetValue(0);
    X().Max().SetValue(100);
    Y().Min().SetValue(0);
    Y().Max().SetValue(0.01);
    Y2().Min().SetValue(0);
    Y2().Max().SetValue(2);
    for (bool turned : {false, true}) {
        for (bool xReversed : {false, true}) {
            for (bool yReversed : {false, true}) {
                m_chart.SetTurned(turned);
                X().SetReversed(xReversed);
                Y().SetReversed(yReversed);
                const QString what = QString("turned %1 x reversed %2 y reversed %3")
                                         .arg(turned)
                                         .arg(xReversed)
                                         .arg(yReversed);
                // Two opposite corners and one point inside. The tolerance for y is tighter
                // because its whole scale is only 0.01 long.
                for (const QPointF& data : {QPointF(0, 0), QPointF(100, 0.01), QPointF(37.5, 0.0042)}) {
                    const QPointF pixel = m_chart.DataToPixel(data);
                    const QPointF back = m_chart.PixelToData(pixel);
                    EXPECT_NEAR(back.x(), data.x(), 1e-9) << what.toStdString();
                    EXPECT_NEAR(back.y(), data.y(), 1e-12) << what.toStdString();
                }
                // The corner of the plot area where both axes start.
                const QPointF origin =
                    m_chart.DataToPixel(QPointF(xReversed ? 100 : 0, yReversed ? 0.01 : 0));
                // Turning only changes which edge an axis runs along, and reversing puts its
                // maximum at the start, so the corner stays at the lower left: x 50 and y 20 +
                // 300.
                EXPECT_EQ(origin, QPointF(50, 320)) << what.toStdString();
            }
        }
    }
    // Group 2 reads the Y2 scale at the same pixel.
    m_chart.SetTurned(false);
    X().SetReversed(false);
    Y().SetReversed(false);
    const QPointF top(250, 20);
    // The pixel lies on the upper edge, so each group reads the maximum of its own scale, 0.01 and
    // 2. X is shared: (250 - 50) / 400 of 100 is 50.
    EXPECT_DOUBLE_EQ(m_chart.PixelToData(top, 1).y(), 0.01);
    EXPECT_DOUBLE_EQ(m_chart.PixelToData(top, 2).y(), 2);
    EXPECT_DOUBLE_EQ(m_chart.PixelToData(top, 2).x(), 50);
}

TEST_F(ChartControlTest, TurnedChartRunsXUpwardsOrDownwardsWhenReversed)
{
    X().Min().SetValue(0);
    X().Max().SetValue(100);
    m_chart.SetTurned(true);
    // Turned, X runs along the vertical edge with its maximum at the top, pixel 20.
    EXPECT_EQ(m_chart.DataToPixel(QPointF(100, 0)).y(), 20);
    X().SetReversed(true); // depth grows downwards
    EXPECT_EQ(m_chart.DataToPixel(QPointF(100, 0)).y(), 320);
    EXPECT_EQ(m_chart.DataToPixel(QPointF(0, 0)).y(), 20);
}

class ChartZoomTest : public ChartControlTest {
protected:
    void SetUp() override
    {
        ChartControlTest::SetUp();
        // A drag zooms only through these entries; with the map cleared, the same events leave the
        // bounds alone.
        for (const ChartActionEntry& entry : ChartControl::StandardZoomActions())
            m_chart.AddAction(entry.message, entry.modifier, entry.key, entry.action);
        X().Min().SetValue(0);
        X().Max().SetValue(100);
        Y().Min().SetValue(0);
        Y().Max().SetValue(0.01);
        Y2().Min().SetValue(0);
        Y2().Max().SetValue(2);
    }

    void Drag(QPointF from, QPointF to, bool escape = false)
    {
        m_chart.InputMouseDown(ChartButton::Left, 0, from);
        // Two moves, half way and at the end, as in a real drag; the test of the mouse signals
        // counts both.
        m_chart.InputMouseMove(ChartButton::Left, 0, (from + to) / 2);
        m_chart.InputMouseMove(ChartButton::Left, 0, to);
        if (escape)
            m_chart.InputKeyDown(ChartKeyEscape, 0);
        m_chart.InputMouseUp(ChartButton::Left, 0, to);
    }

    // In the order X, Y, Y2, each minimum before maximum, so that one comparison shows whether any
    // axis moved.
    std::array<double, 6> Bounds()
    {
        return {X().Min().Value(), X().Max().Value(),  Y().Min().Value(),
                Y().Max().Value(), Y2().Min().Value(), Y2().Max().Value()};
    }
};

TEST_F(ChartZoomTest, DraggingABoxZoomsEveryAxisToIt)
{
    // Plot area 50..450 x 20..320: the box covers X 25..75, Y 0.005..0.01.
    Drag(QPointF(150, 20), QPointF(350, 170));
    EXPECT_FALSE(m_chart.IsZoomBoxShown());
    // Pixel 150 is 100 of 400 pixels in, a quarter of 0 to 100. Pixel 170 is half way down, so Y
    // starts at 0.005 and Y2, at the same height, at 1.
    EXPECT_DOUBLE_EQ(X().Min().Value(), 25);
    EXPECT_DOUBLE_EQ(X().Max().Value(), 75);
    EXPECT_DOUBLE_EQ(Y().Min().Value(), 0.005);
    EXPECT_DOUBLE_EQ(Y().Max().Value(), 0.01);
    EXPECT_DOUBLE_EQ(Y2().Min().Value(), 1);
    EXPECT_DOUBLE_EQ(Y2().Max().Value(), 2);
    EXPECT_FALSE(X().Min().IsAutomatic());

    // A second box, then Ctrl and the right button: back to before the first.
    Drag(QPointF(50, 20), QPointF(250, 320));
    // This box covers the left half of the current 25 to 75, so the maximum becomes 50: a zoom
    // works on the bounds in force.
    EXPECT_DOUBLE_EQ(X().Max().Value(), 50);
    m_chart.InputMouseDown(ChartButton::Right, ChartShift::Control, QPointF(200, 200));
    m_chart.InputMouseUp(ChartButton::Right, ChartShift::Control, QPointF(200, 200));
    EXPECT_EQ(Bounds(), (std::array<double, 6>{0, 100, 0, 0.01, 0, 2}));
    // The right button without Ctrl does nothing.
    Drag(QPointF(150, 20), QPointF(350, 170));
    m_chart.InputMouseDown(ChartButton::Right, 0, QPointF(200, 200));
    EXPECT_DOUBLE_EQ(X().Max().Value(), 75);
}

TEST_F(ChartZoomTest, EscapeDuringTheDragCancelsTheZoom)
{
    m_chart.InputMouseDown(ChartButton::Left, 0, QPointF(150, 20));
    m_chart.InputMouseMove(ChartButton::Left, 0, QPointF(350, 170));
    EXPECT_TRUE(m_chart.IsZoomBoxShown());
    EXPECT_EQ(m_chart.ZoomBox(), QRectF(150, 20, 200, 150));
    m_chart.InputKeyDown(ChartKeyEscape, 0);
    EXPECT_FALSE(m_chart.IsZoomBoxShown());
    // The release still arrives after Escape, and it must not carry out the cancelled zoom.
    m_chart.InputMouseUp(ChartButton::Left, 0, QPointF(350, 170));
    EXPECT_EQ(Bounds(), (std::array<double, 6>{0, 100, 0, 0.01, 0, 2}));
}

TEST_F(ChartZoomTest, ClicksTinyBoxesAndPressesOutsideThePlotDoNotZoom)
{
    Drag(QPointF(150, 100), QPointF(152, 200)); // 2 pixels wide
    Drag(QPointF(10, 100), QPointF(300, 200));  // starts left of the plot area
    EXPECT_EQ(Bounds(), (std::array<double, 6>{0, 100, 0, 0.01, 0, 2}));
    // Dragging beyond the plot area stops at its edge.
    Drag(QPointF(250, 170), QPointF(900, 900));
    // The end is cut to the corner (450, 320), so the box reaches from X 50 to 100 and from Y 0 to
    // 0.005.
    EXPECT_DOUBLE_EQ(X().Max().Value(), 100);
    EXPECT_DOUBLE_EQ(Y().Min().Value(), 0);
}

TEST_F(ChartZoomTest, AnEmptyActionMapMeansNoZoom)
{
    m_chart.ClearActions();
    Drag(QPointF(150, 20), QPointF(350, 170));
    EXPECT_FALSE(m_chart.IsZoomBoxShown());
    EXPECT_EQ(Bounds(), (std::array<double, 6>{0, 100, 0, 0.01, 0, 2}));
}

TEST_F(ChartZoomTest, TheOwnerSeesEveryMouseEventAndTheDoubleClick)
{
    QSignalSpy down(&m_chart, &ChartControl::MouseDown);
    QSignalSpy move(&m_chart, &ChartControl::MouseMove);
    QSignalSpy up(&m_chart, &ChartControl::MouseUp);
    QSignalSpy dblClick(&m_chart, &ChartControl::DblClick);
    QList<double> limitsAtDown;
    // The lambda runs while the signal is being sent, so it records the bound the owner sees at
    // that moment.
    QObject::connect(&m_chart, &ChartControl::MouseDown, [&] { limitsAtDown << X().Max().Value(); });
    Drag(QPointF(150, 20), QPointF(350, 170));
    m_chart.InputMouseDown(ChartButton::Right, ChartShift::Shift, QPointF(7, 8));
    m_chart.InputDblClick();
    // Checked with an assertion because the entries are read by index next. The two presses are
    // the drag's and the right button's.
    ASSERT_EQ(down.count(), 2);
    EXPECT_EQ(down[0], (QList<QVariant>{ChartButton::Left, 0, 150.0, 20.0}));
    EXPECT_EQ(down[1], (QList<QVariant>{ChartButton::Right, ChartShift::Shift, 7.0, 8.0}));
    EXPECT_EQ(move.count(), 2);
    EXPECT_EQ(move[1], (QList<QVariant>{ChartButton::Left, 0, 350.0, 170.0}));
    // The right button is pressed but not released in this test, so only the drag gives a release.
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up[0], (QList<QVariant>{ChartButton::Left, 0, 350.0, 170.0}));
    EXPECT_EQ(dblClick.count(), 1);
    // At the press the owner still reads the bounds from before the box.
    EXPECT_EQ(limitsAtDown.first(), 100);
}

} // namespace
