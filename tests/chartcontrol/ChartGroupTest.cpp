/*
 * Checks how a chart group stores its points and settings: capacity, last shown point, series,
 * display states, block moves, number precision, styles and labels. Each test makes its own
 * ChartControl and works on a group reference taken from it, so no state passes between tests.
 * Most start from Fill, whose values follow from series and point number, so the expected results
 * can be worked out by hand. Series, points, styles and labels count from 1, and numbers outside
 * the present counts are mostly ignored or limited, not reported as errors.
 */
#include "chartcontrol/ChartControl.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A group as a main window lays it out: `series` series sharing X, with
// point p holding X = p and series s holding Y = 10 * s + p.
void Fill(ChartGroup& group, int series, int points)
{
    // The order matters: capacity and values are ignored for a series that does not exist, values
    // beyond the capacity are dropped, and the last point is cut to the capacity.
    group.SetNumSeries(series);
    group.SetNumPoints(1, points);
    for (int p = 1; p <= points; ++p) {
        group.SetX(1, p, p);
        for (int s = 1; s <= series; ++s)
            group.SetY(s, p, 10 * s + p);
    }
    group.SetLastPoint(1, points);
}

TEST(ChartGroupTest, RaisingTheCapacityKeepsThePointsAndLoweringItDropsThem)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    Fill(group, 3, 1000);
    // Below the capacity on purpose, so that raising the capacity can be seen to leave the last
    // point alone.
    group.SetLastPoint(1, 700);

    group.SetNumPoints(1, 2000);
    EXPECT_EQ(group.NumPoints(1), 2000);
    EXPECT_EQ(group.NumPoints(3), 2000); // one capacity for the group
    EXPECT_EQ(group.LastPoint(1), 700);
    // Point 1000 lies beyond the last point 700 but within the old capacity, so points not shown
    // must survive as well.
    EXPECT_EQ(group.X(1, 1000), 1000);
    EXPECT_EQ(group.Y(3, 1000), 1030);
    EXPECT_EQ(group.Y(3, 1001), 0); // new points are 0

    group.SetNumPoints(1, 500);
    // The last point was 700 and is pulled down with the capacity.
    EXPECT_EQ(group.LastPoint(1), 500);
    EXPECT_EQ(group.Y(2, 500), 520);
    EXPECT_EQ(group.Y(2, 501), 0); // beyond the capacity: ignored

    // Emptying a chart: the points go, the capacity comes back with zeros.
    group.SetNumPoints(1, 0);
    // A capacity of 0 leaves the series in place, so series 1 can still be named here. The old
    // values, such as 30 at point 10 of series 2, must not come back.
    group.SetNumPoints(1, 1000);
    group.SetLastPoint(1, 1);
    EXPECT_EQ(group.X(1, 1), 0);
    EXPECT_EQ(group.Y(2, 10), 0);
    EXPECT_EQ(group.LastPoint(2), 1);
}

TEST(ChartGroupTest, LastPointStaysWithinTheCapacityAndAdvancesByTheNewPoints)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    Fill(group, 2, 100);
    group.SetLastPoint(1, 0);
    group.ShowNextPoints(1, 30);
    EXPECT_EQ(group.LastPoint(1), 30);
    group.ShowNextPoints(2, 30); // any series names the group's last point
    EXPECT_EQ(group.LastPoint(1), 60);
    // 60 + 1000 would be 1060; the advance stops at the capacity of 100.
    group.ShowNextPoints(1, 1000);
    EXPECT_EQ(group.LastPoint(1), 100);
    group.SetLastPoint(1, -5);
    EXPECT_EQ(group.LastPoint(1), 0);
    group.SetLastPoint(1, 101);
    EXPECT_EQ(group.LastPoint(1), 100);
}

TEST(ChartGroupTest, DroppingTheOldestFifthMovesEverySeriesAndX)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    Fill(group, 4, 1000);
    // What the live tick does at its point limit.
    group.MoveBlock(800, 201, 1);
    // The move leaves the last point at 1000, so the caller lowers it to 800 itself; otherwise the
    // stale points 801 to 1000 would still be shown.
    group.SetLastPoint(1, group.LastPoint(1) - 200);
    EXPECT_EQ(group.LastPoint(1), 800);
    EXPECT_EQ(group.X(1, 1), 201);
    EXPECT_EQ(group.X(1, 800), 1000);
    for (int s = 1; s <= 4; ++s) {
        // One move shifts X and every series by the same 200 points, so the pairs stay together:
        // series 4 now starts with 40 + 201 = 241.
        EXPECT_EQ(group.Y(s, 1), 10 * s + 201);
        EXPECT_EQ(group.Y(s, 800), 10 * s + 1000);
    }
    // The points above keep their values until they are written again.
    EXPECT_EQ(group.Y(1, 801), 10 + 801);

    // Overlapping upwards, too.
    group.MoveBlock(3, 1, 2);
    // Points 1 to 3 went to 2 to 4. A plain copy from the front would overwrite point 2 before
    // reading it and leave 201 in all three.
    EXPECT_EQ(group.X(1, 2), 201);
    EXPECT_EQ(group.X(1, 4), 203);
}

TEST(ChartGroupTest, BlockMovesOutsideTheCapacityAreIgnored)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    Fill(group, 1, 10);
    // Each case is count, from, to. With 10 points, the first reads up to point 11 and the second
    // writes up to 11; then come an empty and a negative count, a start before point 1, and a
    // count above the capacity.
    for (const auto& [count, from, to] :
         {std::tuple{5, 7, 1}, {5, 1, 7}, {0, 1, 2}, {-1, 1, 2}, {3, 0, 2}, {11, 1, 1}}) {
        group.MoveBlock(count, from, to);
        for (int p = 1; p <= 10; ++p)
            ASSERT_EQ(group.X(1, p), p) << count << " from " << from << " to " << to;
    }
}

TEST(ChartGroupTest, RequestsForSeriesBeyondTheCountAreIgnored)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(2);
    Fill(group, 3, 50);
    // Takes whatever Fill recorded, so that the check below sees only what the requests cause.
    chart.TakeChanges();
    const std::function<void()> requests[] = {
        [&] { group.SetY(4, 1, 99); },       [&] { group.SetX(9, 1, 99); },
        [&] { group.SetNumPoints(4, 10); },  [&] { group.SetLastPoint(0, 10); },
        [&] { group.ShowNextPoints(5, 1); }, [&] { group.SetDisplayState(8, ChartDisplay::Exclude); },
        [&] { group.SetY(1, 51, 99); }, // beyond the capacity
        [&] { group.SetY(1, 0, 99); },
    };
    // All requests run before the one check, so a failure says that something got through but not
    // which request it was.
    for (const auto& request : requests)
        request();
    EXPECT_FALSE(chart.TakeChanges().Any());
    EXPECT_EQ(group.Y(4, 1), 0);
    EXPECT_EQ(group.NumPoints(4), 0);
    EXPECT_EQ(group.LastPoint(4), 0);
    // A series that does not exist reads as excluded, although a newly added one starts out shown.
    EXPECT_EQ(group.DisplayState(8), ChartDisplay::Exclude);
    EXPECT_EQ(group.NumPoints(1), 50);
    EXPECT_EQ(group.LastPoint(1), 50);
    EXPECT_EQ(group.X(1, 1), 1);
    // Styles and labels beyond their counts likewise.
    group.SetLineWidth(group.StyleCount() + 1, 7);
    group.SetLabel(1, "no label yet");
    EXPECT_EQ(group.LabelCount(), 0);
    EXPECT_EQ(group.Label(1), "");
    EXPECT_FALSE(chart.TakeChanges().Any());
}

TEST(ChartGroupTest, SeriesCountAddsEmptyShownSeriesAndDropsTheOnesAbove)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    Fill(group, 2, 20);
    group.SetDisplayState(2, ChartDisplay::Exclude);
    group.SetNumSeries(3);
    EXPECT_EQ(group.NumPoints(3), 20);
    EXPECT_EQ(group.Y(3, 20), 0);
    EXPECT_EQ(group.DisplayState(3), ChartDisplay::Show);
    EXPECT_EQ(group.DisplayState(2), ChartDisplay::Exclude);
    // Lowering the count discards series 2 with its values and state, so raising it again gives a
    // fresh series: point 5 held 25 and is now 0, and the exclusion is gone.
    group.SetNumSeries(1);
    group.SetNumSeries(2);
    EXPECT_EQ(group.Y(2, 5), 0);
    EXPECT_EQ(group.DisplayState(2), ChartDisplay::Show);
    // A count out of range is refused and the old one stays, unlike the last point, which is
    // limited to the nearest allowed value.
    group.SetNumSeries(-1);
    group.SetNumSeries(ChartGroup::MaxSeries + 1);
    EXPECT_EQ(group.NumSeries(), 2);
}

TEST(ChartGroupTest, DisplayStatesTakeOnlyShowAndExclude)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    Fill(group, 2, 5);
    group.SetDisplayState(1, ChartDisplay::Exclude);
    EXPECT_FALSE(group.IsShown(1));
    // Series 1 is excluded beforehand, so a refused code can be told from one taken as Show.
    group.SetDisplayState(1, ChartDisplay(2));
    EXPECT_EQ(group.DisplayState(1), ChartDisplay::Exclude);
    group.SetDisplayState(1, ChartDisplay::Show);
    EXPECT_TRUE(group.IsShown(1));
}

TEST(ChartGroupTest, ChannelValuesStayFloatAndOtherValuesKeepEveryDigit)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    Fill(group, 3, 100);
    const float bb = 0.00123f;
    group.SetY(1, 1, bb);
    // Widening a float to double is exact, so single storage loses nothing here.
    EXPECT_FALSE(group.YValues(1).IsDouble());
    EXPECT_EQ(group.Y(1, 1), double(bb));

    // Elapsed minutes in the hidden series, and the not-computable marker.
    const double minutes = (45123.4567891 - 45123.25) / 0.0006944444444444445;
    // About 297.776, with more digits than a float holds, so the series has to change to doubles.
    // The 1e308 below is even beyond the float range.
    group.SetY(2, 7, minutes);
    group.SetY(3, 8, 1e308);
    EXPECT_TRUE(group.YValues(2).IsDouble());
    EXPECT_EQ(group.Y(2, 7), minutes);
    EXPECT_EQ(group.Y(2, 6), 10 * 2 + 6); // earlier values survive the change
    EXPECT_EQ(group.Y(3, 8), 1e308);
    // NaN does not equal itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan([&] {
        group.SetY(1, 2, std::nan(""));
        return group.Y(1, 2);
    }()));
    // NaN fits in a float, and the change to doubles in series 2 and 3 does not spread to series
    // 1.
    EXPECT_FALSE(group.YValues(1).IsDouble());
}

TEST(ChartGroupTest, SwitchingXWithTheStashSeriesAndBackRestoresEveryX)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    const int n = 500;
    Fill(group, 4, n);
    for (int p = 1; p <= n; ++p) {
        group.SetX(1, p, 12.5 + p * 0.0374);     // depth
        group.SetY(4, p, p / 240.0 + 1.0 / 3.0); // minutes
    }
    // Both values are read before either is written, since the first write overwrites one of them.
    const auto exchange = [&] {
        for (int p = 1; p <= n; ++p) {
            const double w = group.Y(4, p);
            const double x = group.X(1, p);
            group.SetY(4, p, x);
            group.SetX(1, p, w);
        }
    };
    // The first exchange puts the minutes in X and the depths in series 4, the second puts them
    // back. The exact comparison below holds only if neither store rounds.
    exchange();
    exchange();
    for (int p = 1; p <= n; ++p) {
        ASSERT_EQ(group.X(1, p), 12.5 + p * 0.0374);
        ASSERT_EQ(group.Y(4, p), p / 240.0 + 1.0 / 3.0);
    }
}

TEST(ChartGroupTest, StylesCoverEightChannelsAndEverySeries)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(2);
    EXPECT_EQ(group.StyleCount(), 8);
    group.SetNumSeries(10);
    EXPECT_EQ(group.StyleCount(), 10);
    // Styles grow with the series count but do not shrink with it.
    group.SetNumSeries(1);
    EXPECT_EQ(group.StyleCount(), 10);

    // Each default style has its own colour, line and symbols alike.
    EXPECT_NE(group.Style(1).lineColor, group.Style(2).lineColor);
    EXPECT_EQ(group.Style(3).lineColor, group.Style(3).symbolColor);

    group.SetLinePattern(3, ChartLinePattern::Dotted);
    group.SetLineColor(3, QColor(0x12, 0x34, 0x56));
    group.SetLineWidth(3, 2);
    group.SetSymbolShape(3, ChartSymbolShape::Cross);
    group.SetSymbolSize(3, 0);
    group.SetSymbolColor(3, Qt::red);
    const ChartStyle style = group.Style(3);
    EXPECT_EQ(style.linePattern, ChartLinePattern::Dotted);
    EXPECT_EQ(style.lineColor, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(style.lineWidth, 2);
    EXPECT_EQ(style.symbolShape, ChartSymbolShape::Cross);
    EXPECT_EQ(style.symbolSize, 0);
    EXPECT_EQ(style.symbolColor, QColor(Qt::red));

    // Codes the chart does not draw, and impossible sizes: a shape code is
    // kept as given, a line pattern it does not know is refused.
    group.SetSymbolShape(3, ChartSymbolShape(5));
    group.SetLinePattern(3, ChartLinePattern(0));
    // Sizes are limited rather than refused: -4 becomes 0 and 100000 becomes the maximum.
    group.SetLineWidth(3, -4);
    group.SetSymbolSize(3, 100000);
    EXPECT_EQ(int(group.Style(3).symbolShape), 5);
    EXPECT_EQ(group.Style(3).linePattern, ChartLinePattern::Dotted);
    EXPECT_EQ(group.Style(3).lineWidth, 0);
    EXPECT_EQ(group.Style(3).symbolSize, ChartMaxStylePixels);
}

TEST(ChartGroupTest, LabelsAreAddedSetAndRemovedTogether)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    group.AddLabel("Selection");
    group.AddLabel("12.5 m");
    group.SetLabel(2, "13.0 m");
    EXPECT_EQ(group.LabelCount(), 2);
    EXPECT_EQ(group.Label(1), "Selection");
    EXPECT_EQ(group.Label(2), "13.0 m");
    group.RemoveAllLabels();
    EXPECT_EQ(group.LabelCount(), 0);
}

TEST(ChartGroupTest, OnlyGroupsOneAndTwoExist)
{
    ChartControl chart;
    EXPECT_EQ(chart.GroupCount(), 2);
    EXPECT_EQ(chart.Group(2).Number(), 2);
    // A wrong group number throws, whereas a wrong series number is ignored.
    EXPECT_THROW(chart.Group(3), std::out_of_range);
    EXPECT_THROW(chart.Group(0), std::out_of_range);
}

} // namespace
