#include "chartcontrol/ChartReduction.h"
#include "chartcontrol/ChartControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

ChartMapping Mapping(double xLo, double xHi, double yLo, double yHi)
{
    ChartMapping mapping;
    mapping.plot = QRectF(0, 0, 500, 300);
    mapping.xLo = xLo;
    mapping.xHi = xHi;
    mapping.yLo = yLo;
    mapping.yHi = yHi;
    return mapping;
}

// One series of n points, X = 0 .. n-1, a gentle wave with noise.
void FillWave(ChartGroup& group, int n)
{
    group.SetNumSeries(1);
    group.SetNumPoints(1, n);
    for (int p = 1; p <= n; ++p) {
        group.SetX(1, p, p - 1);
        group.SetY(1, p, std::sin(p * 0.0005) + 0.05 * std::sin(p * 1.7));
    }
    group.SetLastPoint(1, n);
}

double HighestPixel(const std::vector<QPointF>& points)
{
    double top = 1e9;
    for (const QPointF& point : points)
        top = std::min(top, point.y());
    return top;
}

TEST(ChartReductionTest, ASinglePointSpikeAmongManyPointsIsKept)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    const int n = 100000;
    FillWave(group, n);
    group.SetY(1, 61234, 3.0); // one sample far above the rest
    ChartReduction reduction;
    reduction.Update(group, Mapping(0, n, -1.5, 3.5), false);
    const std::vector<QPointF>& curve = reduction.Curve(1);
    // The spike's own pixel, at 3.0 on a 300-pixel axis from -1.5 to 3.5.
    EXPECT_NEAR(HighestPixel(curve), 300 - (3.0 + 1.5) / 5.0 * 300, 1e-9);
    // About four points per column, not 100,000.
    EXPECT_LE(curve.size(), 4u * 502);
    EXPECT_GE(curve.size(), 500u);
}

TEST(ChartReductionTest, NewPointsAreAddedWithoutStartingOver)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    const int n = 20000;
    FillWave(group, n);
    group.SetLastPoint(1, 15000);
    const ChartMapping mapping = Mapping(0, n, -1.5, 1.5);
    ChartReduction live;
    live.Update(group, mapping, false);
    for (int last = 15200; last <= n; last += 200) {
        group.SetLastPoint(1, last);
        live.Update(group, mapping, false);
        ASSERT_FALSE(live.LastUpdateRestarted());
        ASSERT_EQ(live.PointsTaken(), last);
    }
    ChartReduction whole;
    whole.Update(group, mapping, false);
    EXPECT_EQ(live.Curve(1), whole.Curve(1));
}

TEST(ChartReductionTest, ChangedMappingOrShownSeriesStartOver)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    FillWave(group, 1000);
    ChartReduction reduction;
    reduction.Update(group, Mapping(0, 1000, -1.5, 1.5), false);
    reduction.Update(group, Mapping(0, 2000, -1.5, 1.5), false);
    EXPECT_TRUE(reduction.LastUpdateRestarted());
    reduction.Update(group, Mapping(0, 2000, -1.5, 1.5), false);
    EXPECT_FALSE(reduction.LastUpdateRestarted());
    group.SetDisplayState(1, ChartDisplay::Exclude);
    reduction.Update(group, Mapping(0, 2000, -1.5, 1.5), false);
    EXPECT_TRUE(reduction.LastUpdateRestarted());
    EXPECT_TRUE(reduction.Curve(1).empty());
}

TEST(ChartReductionTest, SparsePointsAreAllKeptInTheirOrder)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    // A depth cast goes down and comes back up: X is not monotonic.
    const double depths[] = {0, 10, 20, 30, 20, 10, 0};
    group.SetNumSeries(1);
    group.SetNumPoints(1, 7);
    for (int p = 1; p <= 7; ++p) {
        group.SetX(1, p, depths[p - 1]);
        group.SetY(1, p, p);
    }
    group.SetLastPoint(1, 7);
    ChartReduction reduction;
    reduction.Update(group, Mapping(0, 30, 0, 10), false);
    const std::vector<QPointF>& curve = reduction.Curve(1);
    ASSERT_EQ(curve.size(), 7u);
    for (int p = 0; p < 7; ++p) {
        EXPECT_NEAR(curve[std::size_t(p)].x(), depths[p] / 30 * 500, 1e-9);
        EXPECT_NEAR(curve[std::size_t(p)].y(), 300 - (p + 1) * 30.0, 1e-9);
    }
}

TEST(ChartReductionTest, PointsOutsideThePlotKeepTheLinesThatLeaveIt)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    FillWave(group, 10000);
    // Zoomed to X 4000 .. 5000: the points on either side gather in one
    // column each, and the kept points still reach past both edges.
    ChartReduction reduction;
    reduction.Update(group, Mapping(4000, 5000, -1.5, 1.5), false);
    const std::vector<QPointF>& curve = reduction.Curve(1);
    EXPECT_LT(curve.front().x(), 0);
    EXPECT_GT(curve.back().x(), 500);
    EXPECT_LE(curve.size(), 4u * 503);
}

TEST(ChartReductionTest, ValuesThatCannotBeDrawnAreSkipped)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    group.SetNumSeries(2);
    group.SetNumPoints(1, 4);
    for (int p = 1; p <= 4; ++p) {
        group.SetX(1, p, p * 100);
        group.SetY(1, p, 1);
        group.SetY(2, p, 2);
    }
    group.SetY(1, 2, 1e308);
    group.SetY(2, 3, std::nan(""));
    group.SetX(1, 4, INFINITY);
    group.SetLastPoint(1, 4);
    ChartReduction reduction;
    reduction.Update(group, Mapping(0, 500, 0, 3), false);
    EXPECT_EQ(reduction.Curve(1).size(), 2u); // points 1 and 3
    EXPECT_EQ(reduction.Curve(2).size(), 2u); // points 1 and 2
}

// What a reduction must keep, worked out point by point: for every stretch of
// a series' drawable points in one pixel column, the first, the lowest and the
// highest (the earliest of equals) and the last, in the order they came.
std::vector<QPointF> KeptPoints(const ChartGroup& group, int series, const ChartMapping& mapping)
{
    const double far = 1e6;
    const double length = mapping.AlongLength();
    const int columns = int(std::floor(length));
    struct Point {
        double along, across;
        int index;
    };
    std::vector<QPointF> kept;
    std::vector<Point> run;
    const auto close = [&] {
        if (run.empty())
            return;
        auto low = run.begin(), high = run.begin();
        for (auto p = run.begin(); p != run.end(); ++p) {
            if (p->across < low->across)
                low = p;
            if (p->across > high->across)
                high = p;
        }
        std::vector<int> indices{run.front().index, std::min(low->index, high->index),
                                 std::max(low->index, high->index), run.back().index};
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        for (int index : indices)
            for (const Point& p : run)
                if (p.index == index)
                    kept.push_back(mapping.AlongAcrossToPixel(p.along, p.across));
        run.clear();
    };
    int runColumn = 0;
    for (int i = 0; i < group.Last(); ++i) {
        const double x = group.XValues()[std::size_t(i)];
        const double y = group.YValues(series).At(i);
        if (!IsDrawableValue(x) || !IsDrawableValue(y))
            continue;
        const double along = std::clamp(mapping.AlongScale() * x + mapping.AlongOffset(), -far, length + far);
        const int column = along < 0 ? -1 : along > length ? columns : std::min(int(along), columns - 1);
        const double across = std::clamp(mapping.AcrossScale() * y + mapping.AcrossOffset(), -far,
                                         mapping.AcrossLength() + far);
        if (!run.empty() && column != runColumn)
            close();
        runColumn = column;
        run.push_back({along, across, i});
    }
    close();
    return kept;
}

// Points out of order, in the same column again after a gap, beyond the plot
// on either side, not drawable in X or in one series only, flat stretches and
// a series held in doubles; taken whole and a few points at a time.
TEST(ChartReductionTest, KeepsWhatEachColumnStretchNeedsForAnyPoints)
{
    std::mt19937 random(62);
    std::uniform_real_distribution<double> unit(0, 1);
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    const int n = 20000;
    group.SetNumSeries(3);
    group.SetNumPoints(1, n);
    double x = -50;
    for (int p = 1; p <= n; ++p) {
        const double r = unit(random);
        x += r < 0.01 ? -30 * unit(random) : r < 0.02 ? 400 : r < 0.3 ? 0 : unit(random);
        group.SetX(1, p, r > 0.995 ? NAN : x);
        group.SetY(1, p, unit(random) < 0.01 ? INFINITY : std::sin(p * 0.01) + 0.3 * unit(random));
        group.SetY(2, p, std::floor(unit(random) * 3)); // many equal values
        group.SetY(3, p, unit(random) < 0.005 ? 1e200 : 1e-3 * unit(random));
    }
    group.SetLastPoint(1, n);
    ASSERT_TRUE(group.YValues(3).IsDouble());
    for (const ChartMapping& mapping :
         {Mapping(0, 20000, -1.5, 1.5), Mapping(500, 900, 0, 2), Mapping(-100, 40000, 0, 0.001)}) {
        ChartReduction whole;
        whole.Update(group, mapping, false);
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(whole.Curve(s), KeptPoints(group, s, mapping)) << "series " << s;

        ChartReduction live;
        for (int last = 1; last <= n; last += 1 + int(unit(random) * 5000)) {
            group.SetLastPoint(1, last);
            live.Update(group, mapping, false);
        }
        group.SetLastPoint(1, n);
        live.Update(group, mapping, false);
        EXPECT_FALSE(live.LastUpdateRestarted());
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(live.Curve(s), whole.Curve(s)) << "series " << s;
    }
}

} // namespace
