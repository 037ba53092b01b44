/*
 * Checks the arithmetic behind chart axes, mostly with tables of input and expected output.
 * NiceStep chooses a spacing for the width of a range, AxisStep does so for a pair of bounds, and
 * AutomaticRange turns data limits into bounds. The three have to agree: bounds from
 * AutomaticRange are handed back to AxisStep and must lie on the spacing it reports.
 */
#include "chartcontrol/ChartScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ChartScaleTest, SpacingDividesTheRangeIntoAtMostEightNiceIntervals)
{
    const struct {
        double range;
        double spacing;
    } cases[] = {
        {100, 20},   {0.01, 0.002}, {1, 0.2}, {0.8, 0.1},   {8, 1},         {8.1, 2},      {30, 5}, {60, 10},
        {1000, 200}, {0.3, 0.05},   {45, 10}, {1e-7, 2e-8}, {2e300, 5e299}, {0.125, 0.02}, {16, 2}, {40, 5},
    };
    // 8 and 16 sit exactly on the limit of eight intervals, while 8.1 no longer fits spacing 1 and
    // moves on to 2. The 1e-9 only absorbs rounding in the division.
    for (const auto& c : cases) {
        const double spacing = NiceStep(c.range).Value();
        EXPECT_DOUBLE_EQ(spacing, c.spacing) << "range " << c.range;
        EXPECT_LE(c.range / spacing, 8 + 1e-9) << "range " << c.range;
    }
}

TEST(ChartScaleTest, SpacingOfAnEmptyRangeIsNeverZero)
{
    EXPECT_DOUBLE_EQ(AxisStep(0, 0).Value(), 0.5); // -1 .. 1
    EXPECT_DOUBLE_EQ(AxisStep(50, 50).Value(), 2); // 45 .. 55
    EXPECT_DOUBLE_EQ(AxisStep(10, 1).Value(), 2);  // either order
    EXPECT_GT(AxisStep(-1e300, 1e300).Value(), 0); // no overflow
}

TEST(ChartScaleTest, MultiplesAreTheNearestDoublesToTheDecimalNumbers)
{
    const ChartStep tenth = NiceStep(0.8);
    // Compared exactly on purpose: 3 * 0.1 in doubles is 0.30000000000000004, so multiplying by
    // the rounded spacing would fail here.
    EXPECT_EQ(tenth.Times(3), 0.3);
    EXPECT_EQ(tenth.Floor(0.3), 0.3); // 0.3 / 0.1 is 2.9999... in doubles
    EXPECT_EQ(tenth.Ceil(0.3), 0.3);
    EXPECT_EQ(tenth.Floor(-0.25), -0.3);
    EXPECT_EQ(tenth.Ceil(0.71), 0.8);
    // A day number with sub-second spacing keeps its resolution.
    const ChartStep fine = NiceStep(0.00008);
    EXPECT_DOUBLE_EQ(fine.Floor(45000.123456789), 45000.12345);
    EXPECT_DOUBLE_EQ(fine.Value(), 0.00001);
}

TEST(ChartScaleTest, AutomaticBoundsRoundTheDataOutwardToTheSpacing)
{
    const struct {
        const char* what;
        double lo, hi;
        bool minAuto;
        double minValue;
        bool maxAuto;
        double maxValue;
        double min, max;
    } cases[] = {
        {"exact decades", 0, 100, true, 0, true, 0, 0, 100},
        {"inside", 3, 97, true, 0, true, 0, 0, 100},
        {"inside, spacing 2", 0.3, 9.2, true, 0, true, 0, 0, 10},
        {"widening changes the spacing", 0.5, 8.4, true, 0, true, 0, 0, 10},
        {"backscattering", 0.0012, 0.0087, true, 0, true, 0, 0.001, 0.009},
        {"negative", -4.2, -0.3, true, 0, true, 0, -5, 0},
        {"fixed minimum", 3, 97, false, -10, true, 0, -10, 100},
        {"fixed maximum", 3, 97, true, 0, false, 50, 0, 50},
        {"both fixed keep their values", 3, 97, false, 7, false, 5, 7, 5},
        {"one value", 5, 5, true, 0, true, 0, 4.4, 5.6},
        {"all zero", 0, 0, true, 0, true, 0, -1, 1},
        {"data above a fixed maximum", 10, 20, true, 0, false, 5, 4.5, 5},
        {"data below a fixed minimum", -20, -10, false, 5, true, 0, 5, 5.5},
        {"day numbers", 45000.13, 45000.87, true, 0, true, 0, 45000.1, 45000.9},
    };
    // An end marked automatic ignores the 0 beside it: 5 .. 5 gives 4.4, not 0. Widening may force
    // a coarser spacing: 0.5 .. 8.4 suggests 1, but 0 .. 9 needs nine intervals, so the spacing
    // becomes 2 and the bounds 0 .. 10.
    for (const auto& c : cases) {
        const ChartRange range = AutomaticRange(c.lo, c.hi, c.minAuto, c.minValue, c.maxAuto, c.maxValue);
        EXPECT_DOUBLE_EQ(range.min, c.min) << c.what;
        EXPECT_DOUBLE_EQ(range.max, c.max) << c.what;
        // An automatic bound is a multiple of the spacing the axis then reports.
        const double spacing = AxisStep(range.min, range.max).Value();
        if (c.minAuto) {
            // std::remainder measures to the nearest multiple, so a bound a hair below one gives a
            // tiny negative number instead of almost a whole spacing.
            EXPECT_NEAR(std::remainder(range.min, spacing), 0, spacing * 1e-9) << c.what;
        }
        if (c.maxAuto) {
            EXPECT_NEAR(std::remainder(range.max, spacing), 0, spacing * 1e-9) << c.what;
        }
    }
}

TEST(ChartScaleTest, RaisingAMaximumByTheSpacingKeepsItOnTheGrid)
{
    // The live tick raises a maximum to (floor(v / s) + 1) * s with the spacing
    // it reads; the result is again a bound with a sensible spacing.
    double max = 100;
    // The maximum goes 100, 120, 160, 260, 1000; the last step has spacing 50, and floor(999 / 50)
    // + 1 = 20.
    for (double v : {100.0, 140.0, 250.0, 999.0}) {
        const double s = AxisStep(0, max).Value();
        if (v >= max)
            max = (std::floor(v / s) + 1) * s;
        EXPECT_GT(max, v);
        EXPECT_LE(max / AxisStep(0, max).Value(), 8 + 1e-9);
    }
    EXPECT_DOUBLE_EQ(max, 1000);
}

TEST(ChartScaleTest, NotComputableValuesAreNotDrawn)
{
    EXPECT_TRUE(IsDrawableValue(0));
    EXPECT_TRUE(IsDrawableValue(-1e300));
    // 1e308 is finite, so testing for infinity and NaN alone is not enough.
    EXPECT_FALSE(IsDrawableValue(1e308));
    EXPECT_FALSE(IsDrawableValue(std::nan("")));
    EXPECT_FALSE(IsDrawableValue(-INFINITY));
}

} // namespace
