// The mathematics of the mu curves.

#include "calprocedures/mu/MuCurveMath.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A curve with its own storage; the chart keeps floats unless a value needs a double.
struct TestCurve {
    std::vector<double> d;
    std::vector<double> y;
    std::vector<float> yFloat;

    // The view only points into d and y, so the curve must outlive it and must not grow meanwhile.
    MuCurve View() const { return {d, CurveValues(std::span<const double>(y))}; }
    MuCurve FloatView()
    {
        // The floats need storage of their own for the span to point at. A further call refills
        // it, which is why this method is not const.
        yFloat.assign(y.begin(), y.end());
        return {d, CurveValues(std::span<const float>(yFloat))};
    }
};

// Points at 0, 1, 2 ... cm, every ratio `level`.
TestCurve Flat(int points, double level)
{
    TestCurve curve;
    for (int i = 0; i < points; ++i) {
        curve.d.push_back(i);
        curve.y.push_back(level);
    }
    return curve;
}

// Ratio 2 at 0, 1, 2 and 3 cm; from there on the baseline 1, where the
// points stay at 3 cm long enough that every window of 10 or 20 points
// averages 1. Its area above 1 is that of the first three segments.
TestCurve ThreeSegmentsAboveOne()
{
    TestCurve curve;
    curve.d = {0, 1, 2, 3};
    curve.y = {2, 2, 2, 2};
    for (int i = 0; i < 50; ++i) {
        // The first 41 baseline points sit at 3 cm and the last 9 run from 4 to 12 cm. The drop
        // from 2 to 1 has no width, so it adds no area.
        curve.d.push_back(3 + (i > 40 ? i - 40 : 0));
        curve.y.push_back(1);
    }
    return curve;
}

// A window never includes the first 19 points or the last one when the window is 20 long. A curve
// shorter than 40 points, or one whose means stay above 100, gives 100.
TEST(MuCurveMath, BaselineIsTheLowestRunningMeanBelow100)
{
    TestCurve plateau = Flat(60, 1);
    for (int i = 0; i < 19; ++i)
        plateau.y[std::size_t(i)] = 0; // before the first window
    plateau.y[59] = -1000;             // the last point is in no window
    TestCurve dip = plateau;
    for (int i = 20; i < 40; ++i)
        dip.y[std::size_t(i)] = 0.5;
    TestCurve ramp = Flat(40, 0);
    // Values 1 to 40 make the window readable from its mean: 29.5 is the mean of 20 to 39.
    for (int i = 0; i < 40; ++i)
        ramp.y[std::size_t(i)] = i + 1;

    const struct {
        const char* what;
        TestCurve curve;
        double expected;
    } cases[] = {
        {"means above 100", Flat(80, 150), 100.0},
        {"fewer than twice the window", Flat(39, 0.1), 100.0},
        {"no points", TestCurve{}, 100.0},
        {"twice the window: one window, points 20 to 39", ramp, 29.5},
        {"ends of the curve left out", plateau, 1.0},
        {"a full window lower", dip, 0.5},
    };
    // Taken by copy because FloatView writes to the curve and the cases are const.
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(CurveBaseline(c.curve.View(), 20), c.expected);
        EXPECT_DOUBLE_EQ(CurveBaseline(c.curve.FloatView(), 20), c.expected);
    }
}

// A segment counts its mean height times its width, weighted by slant path over distance at its
// start. With half of 4.81 cm the weights are sqrt(1 + 5.784) / 1 = 2.6046 and sqrt(4 + 5.784) / 2
// = 1.5640. The segment from 0 cm has weight 1, so the sum is 5.1686.
TEST(MuCurveMath, AreaAboveTheBaselineSeenAtAnAngle)
{
    const TestCurve curve{{0, 1, 2, 3}, {2, 2, 2, 2}, {}};
    EXPECT_NEAR(CurveIntegral(curve.View(), 0, 1, 4.81f), 5.16859, 5e-6);
    EXPECT_EQ(CurveIntegral(curve.View(), 2.5f, 1, 4.81f), 0)
        << "only the segment from 3 cm, and none starts there";
    EXPECT_NEAR(CurveIntegral(curve.View(), 1, 1, 4.81f), 5.16859 - 1, 5e-6);
    EXPECT_NEAR(CurveIntegral(curve.View(), 0, 2.5, 0), -1.5, 1e-12) << "below the baseline counts negative";

    // The start is compared in single precision: 2.4999999999 cm is 2.5 cm.
    const TestCurve nearStart{{0, 2.4999999999, 3.5}, {2, 2, 2}, {}};
    // Compared as doubles, the segment would start before 2.5 cm and the area would be 0 instead
    // of 1.
    EXPECT_NEAR(CurveIntegral(nearStart.View(), 2.5f, 1, 0), 1.0, 1e-9);
}

TEST(MuCurveMath, AttenuatedAreaAndSigmaExponent)
{
    // Twice the slant side: 2 x sqrt(10 x 10 + 2.405 x 2.405) = 20.5703.
    EXPECT_NEAR(TwoWayPathLength(10, 4.81f), 20.5703, 5e-5);
    EXPECT_FLOAT_EQ(TwoWayPathLength(0, 4.81f), 4.81f);

    const TestCurve curve{{0, 1, 2, 3}, {2, 2, 2, 2}, {}};
    EXPECT_NEAR(AttenuatedCurveIntegral(curve.View(), 1, 4.81f, 0), 5.16859, 5e-6);
    // Each segment is also multiplied by exp(-3 x path), with the path at its start in metres:
    // 0.8656 x 1 + 0.8553 x 2.6046 + 0.8289 x 1.5640 = 4.3898.
    EXPECT_NEAR(AttenuatedCurveIntegral(curve.View(), 1, 4.81f, 3), 4.38976, 5e-6);

    // ln(5.16859 / 4.38976) / 3, with the separation of the Lumivane-6.
    EXPECT_NEAR(SigmaExponent(ThreeSegmentsAboveOne().View(), 3, DeviceLumivane6), 0.05444, 5e-6);
    EXPECT_LT(SigmaExponent(ThreeSegmentsAboveOne().View(), 3, DeviceLumivane4), 0.0544)
        << "a closer source and receiver: shorter paths through the water";
}

TEST(MuCurveMath, SigmaExponentWithoutALogarithmIsZero)
{
    // Below the baseline near the face, above it far out: the plain area is
    // positive, the attenuated one negative.
    TestCurve mixed = Flat(60, 1);
    // The dip takes about 1.8 from the plain area and the peak at 55 cm adds about 4. With
    // attenuation 3 the peak shrinks to about 0.15 while the dip still takes about 1.5.
    mixed.y[1] = 0;
    mixed.y[55] = 5;
    ASSERT_GT(AttenuatedCurveIntegral(mixed.View(), 1, 4.81f, 0), 0);
    ASSERT_LT(AttenuatedCurveIntegral(mixed.View(), 1, 4.81f, 3), 0);

    const struct {
        const char* what;
        TestCurve curve;
        // An attenuation of 0 makes both areas equal, so the exponent would be ln(1) / 0.
        float k;
    } cases[] = {
        {"negative ratio of the areas", mixed, 3},
        {"no area", Flat(60, 1), 3},
        {"no attenuation", ThreeSegmentsAboveOne(), 0},
        {"no points", TestCurve{}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SigmaExponent(c.curve.View(), c.k, DeviceLumivane6), 0.0f);
    }
}

TEST(MuCurveMath, WildValuesGiveTheFailureValues)
{
    TestCurve wild = Flat(60, 1);
    // Two neighbours are needed: their sum of 2e308 overflows a double, while one value alone
    // would not.
    wild.y[3] = 1e308;
    wild.y[4] = 1e308;
    EXPECT_EQ(CurveIntegral(wild.View(), 0, 1, 4.81f), 0);
    EXPECT_EQ(AttenuatedCurveIntegral(wild.View(), 1, 4.81f, 3), 0);
    EXPECT_EQ(SigmaExponent(wild.View(), 3, DeviceLumivane6), 0);
    EXPECT_EQ(TailSlope(wild.View(), 5), 1);

    TestCurve sunk = Flat(60, 1);
    sunk.y[30] = -1e308;
    sunk.y[31] = -1e308;
    EXPECT_TRUE(std::isfinite(CurveBaseline(sunk.View(), 20)));
}

// The share is the tail's area over the whole area. With bothEnds the front adds 1 + 2.6926 and
// the end 1.0009, which gives 1.0009 / 4.6935 = 0.213258; these weights fit a separation of 5 cm.
// An area of 0 counts as 1, and a tail as long as the curve as 100.
TEST(MuCurveMath, ShareOfTheAreaInTheTail)
{
    TestCurve endOnly = Flat(60, 1);
    endOnly.y[59] = 3;
    TestCurve bothEnds = endOnly;
    bothEnds.y[1] = 3;
    TestCurve startOnly = Flat(60, 1);
    startOnly.y[1] = 3;

    const struct {
        const char* what;
        TestCurve curve;
        int points;
        float expected;
    } cases[] = {
        {"all of it", endOnly, 5, 1.0f},
        {"none of it", startOnly, 5, 0.0f},
        {"some of it", bothEnds, 5, 0.213258f},
        {"no area at all", Flat(60, 1), 5, 1.0f},
        {"as many tail points as points", endOnly, 60, 100.0f},
        {"more tail points than points", Flat(30, 1), 40, 100.0f},
        {"no tail points", bothEnds, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(TailSlope(c.curve.View(), c.points), c.expected, 1e-6);
    }
}

// The count is 50 mm over the step, so 1.27 mm gives 39. A step that is zero, negative or not a
// number falls back to 40, and a count too large for an int stops at INT_MAX.
TEST(MuCurveMath, TailPointsCoverAbout5Centimetres)
{
    const struct {
        double stepMm;
        int expected;
    } cases[] = {
        {1.27, 39}, {2.5, 20}, {1, 50}, {0, 40}, {-2, 40}, {NAN, 40}, {1e-20, INT_MAX}, {1000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TailPointCount(c.stepMm), c.expected) << c.stepMm;
}

} // namespace
