// The data limits of the automatic bounds are kept up to date as points
// arrive instead of scanning every point whenever the data changed. Whatever
// the chart goes through, they must be exactly those of one scan of every
// shown point in order, down to the sign of a zero limit.

#include "chartcontrol/ChartControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

void Widen(ChartRange& extent, double value)
{
    if (!IsDrawableValue(value))
        return;
    extent.min = std::min(extent.min, value);
    extent.max = std::max(extent.max, value);
}

// The limits as one plain scan of the shown points finds them.
ChartRange ScannedExtent(const ChartControl& chart, ChartAxisId id)
{
    ChartRange extent{ChartValueLimit * 10, -ChartValueLimit * 10};
    for (int number : {1, 2}) {
        const ChartGroup& group = chart.Group(number);
        if (id == ChartAxisId::X) {
            if (!group.HasShownSeries())
                continue;
            for (int p = 1; p <= group.LastPoint(1); ++p)
                Widen(extent, group.X(1, p));
            continue;
        }
        if ((id == ChartAxisId::Y) != (number == 1))
            continue;
        for (int s = 1; s <= group.NumSeries(); ++s) {
            if (!group.IsShown(s))
                continue;
            for (int p = 1; p <= group.LastPoint(s); ++p)
                Widen(extent, group.Y(s, p));
        }
    }
    if (extent.min > extent.max)
        extent = {0, 1};
    return extent;
}

std::string Text(ChartRange range)
{
    return std::to_string(range.min) + (std::signbit(range.min) ? "(-)" : "") + " .. " +
           std::to_string(range.max) + (std::signbit(range.max) ? "(-)" : "");
}

void ExpectSameLimits(const ChartControl& chart, const std::string& step)
{
    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y, ChartAxisId::Y2}) {
        const ChartRange kept = chart.DataExtent(id);
        const ChartRange scanned = ScannedExtent(chart, id);
        EXPECT_TRUE(std::bit_cast<uint64_t>(kept.min) == std::bit_cast<uint64_t>(scanned.min) &&
                    std::bit_cast<uint64_t>(kept.max) == std::bit_cast<uint64_t>(scanned.max))
            << step << ", axis " << int(id) << ": " << Text(kept) << " instead of " << Text(scanned);
    }
}

// What the live tick does: points written beyond the last shown one, then shown.
void Append(ChartGroup& group, const std::vector<double>& ys, double x)
{
    const int point = group.LastPoint(1) + 1;
    if (point > group.NumPoints(1))
        group.SetNumPoints(1, group.NumPoints(1) + 16);
    group.SetX(1, point, x);
    for (int s = 1; s <= group.NumSeries(); ++s)
        group.SetY(s, point, ys[std::size_t(s - 1) % ys.size()]);
    group.ShowNextPoints(1, 1);
}

// The live tick's drop of the oldest fifth.
void DropOldestFifth(ChartGroup& group)
{
    const int capacity = group.NumPoints(1);
    const int dropped = capacity / 5;
    group.MoveBlock(capacity - dropped, dropped + 1, 1);
    group.SetLastPoint(1, group.LastPoint(1) - dropped);
}

TEST(ChartExtentTest, EachKindOfChangeGivesTheLimitsOfAFullScan)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    group.SetNumSeries(2);
    for (int i = 0; i < 20; ++i)
        Append(group, {0.5 + i, -1.0 * i}, i);
    ExpectSameLimits(chart, "appended");
    EXPECT_DOUBLE_EQ(chart.DataExtent(ChartAxisId::Y).max, 19.5);

    DropOldestFifth(group);
    ExpectSameLimits(chart, "oldest fifth dropped");

    group.SetY(1, 3, 1000); // into a shown point
    ExpectSameLimits(chart, "shown point raised");
    EXPECT_DOUBLE_EQ(chart.DataExtent(ChartAxisId::Y).max, 1000);
    group.SetY(1, 3, 0);
    ExpectSameLimits(chart, "shown point lowered again");

    group.SetDisplayState(1, ChartDisplay::Exclude);
    ExpectSameLimits(chart, "series excluded");
    group.SetDisplayState(2, ChartDisplay::Exclude);
    ExpectSameLimits(chart, "every series excluded");
    EXPECT_DOUBLE_EQ(chart.DataExtent(ChartAxisId::X).max, 1); // nothing counts
    group.SetDisplayState(1, ChartDisplay::Show);
    group.SetDisplayState(2, ChartDisplay::Show);

    group.SetLastPoint(1, 4);
    ExpectSameLimits(chart, "last point lowered");
    group.SetLastPoint(1, 12);
    ExpectSameLimits(chart, "last point raised over written points");

    for (double marker : {1e308, -1e308, std::nan(""), std::numeric_limits<double>::infinity()})
        Append(group, {marker, 1e-3}, marker);
    ExpectSameLimits(chart, "values that are not drawn");

    group.SetNumSeries(0);
    ExpectSameLimits(chart, "data cleared");
    group.SetNumSeries(3);
    group.SetNumPoints(1, 5);
    group.SetLastPoint(1, 5);
    ExpectSameLimits(chart, "new series of zeros");
}

// Which zero a scan keeps depends on which it meets first; so must the
// limits kept up to date, across appends and series.
TEST(ChartExtentTest, AZeroLimitKeepsTheSignOfTheFirstZero)
{
    const double zero = 0.0;
    const double negativeZero = -0.0;
    struct Case {
        const char* name;
        std::vector<std::vector<double>> points; // per point, the values of series 1 and 2
    };
    const Case cases[] = {
        {"-0 first in one series", {{negativeZero, 1}, {zero, 1}, {1, 1}}},
        {"+0 first in one series", {{zero, 1}, {negativeZero, 1}}},
        {"-0 in a later point of series 1, +0 earlier in series 2", {{1, zero}, {negativeZero, 1}}},
        {"both signs at the upper limit", {{-3, negativeZero}, {zero, -2}}},
        // Enough values for the scan to take several at a time: the first zero
        // comes before a later one of the other sign in a lower position of
        // the group of eight.
        {"-0 first among many values",
         {{5, 5}, {4, 4}, {negativeZero, 1}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {zero, 1}}},
        {"+0 first among many values",
         {{-5, 5},
          {-4, 4},
          {zero, 1},
          {-3, 3},
          {-3, 3},
          {-3, 3},
          {-3, 3},
          {-3, 3},
          {-3, 3},
          {negativeZero, 1}}},
    };
    for (const Case& c : cases) {
        for (bool lookAfterEachPoint : {false, true}) {
            ChartControl chart;
            ChartGroup& group = chart.Group(1);
            group.SetNumSeries(2);
            double x = 0;
            for (const std::vector<double>& values : c.points) {
                Append(group, values, x++);
                if (lookAfterEachPoint)
                    chart.DataExtent(ChartAxisId::Y);
            }
            ExpectSameLimits(chart, c.name);
        }
    }
}

// A long random walk through every kind of change, with values of every
// kind, compared with a full scan after every step it looks at.
TEST(ChartExtentTest, RandomChangesAlwaysGiveTheLimitsOfAFullScan)
{
    std::mt19937 random(20240615);
    const double palette[] = {
        0.0,         -0.0,   1.5,   -2.25, 0.1,     1e-7, 3.0e38, 7e300,
        1e308,       -1e308, 1e300, 2.0,   1.0 / 3, -7.0, 1e-300, std::numeric_limits<double>::infinity(),
        std::nan("")};
    auto value = [&] {
        const std::size_t pick = random() % (std::size(palette) + 4);
        if (pick < std::size(palette))
            return palette[pick];
        return double(float(int(random() % 2001) - 1000) / 64.0f); // an exact single
    };
    ChartControl chart;
    chart.Group(1).SetNumSeries(3);
    chart.Group(2).SetNumSeries(2);
    for (int step = 0; step < 6000; ++step) {
        ChartGroup& group = chart.Group(1 + int(random() % 2));
        const int last = group.LastPoint(1);
        switch (random() % 16) {
        case 0:
            DropOldestFifth(group);
            break;
        case 1:
            group.SetLastPoint(1, int(random() % std::size_t(last + 1)));
            break;
        case 2:
            group.SetLastPoint(1, group.NumPoints(1));
            break;
        case 3:
            if (last > 0)
                group.SetY(1 + int(random() % 3), 1 + int(random() % std::size_t(last)), value());
            break;
        case 4:
            if (last > 0)
                group.SetX(1, 1 + int(random() % std::size_t(last)), value());
            break;
        case 5:
            group.SetDisplayState(1 + int(random() % 3),
                                  random() % 2 ? ChartDisplay::Show : ChartDisplay::Exclude);
            break;
        case 6:
            if (random() % 8 == 0)
                group.SetNumSeries(int(random() % 4));
            break;
        case 7:
            group.SetNumPoints(1, int(random() % 80));
            break;
        case 8:
            group.SetY(1, last + 1 + int(random() % 4), value()); // not shown yet
            break;
        default:
            if (group.NumSeries() > 0)
                Append(group, {value(), value(), value()}, value());
            break;
        }
        if (random() % 3 == 0)
            ExpectSameLimits(chart, "step " + std::to_string(step));
        if (HasFailure())
            return;
    }
}

} // namespace
