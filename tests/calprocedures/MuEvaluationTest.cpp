// The mu evaluation of every channel, stored in the new calibration.

#include "calprocedures/mu/MuEvaluation.h"
#include "calprocedures/mu/MuChartCurves.h"
#include "calprocedures/mu/MuCompletion.h"
#include "calprocedures/mu/MuResultTexts.h"

#include "calibration/CalibrationDataClass.h"
#include "chartcontrol/ChartControl.h"
#include "optics/PureWater.h"
#include "support/TestEnvironment.h"
#include "util/SettingsStore.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Ratio 2 at 0, 1, 2 and 3 cm, then the baseline 1 (the points stay at 3 cm
// long enough for every window of 20 points to average 1): the area above the
// baseline is 5.16859 seen with the Lumivane's separation of 4.81 cm.
struct ReferenceCurve {
    std::vector<double> d{0, 1, 2, 3};
    std::vector<float> y{2, 2, 2, 2};

    ReferenceCurve()
    {
        for (int i = 0; i < 50; ++i) {
            // Together with the first four this makes 54 points, enough for the 20-point baseline
            // and for a tail of 39 points.
            d.push_back(3 + (i > 40 ? i - 40 : 0));
            y.push_back(1);
        }
    }
    // Points into the members, so the curve has to stay alive as long as a channel input uses it.
    MuCurve View() const { return {d, CurveValues(std::span<const float>(y))}; }
};

// The evaluation stores rho in the settings under the channel's name. Clearing before and after
// keeps a key left by one test from reaching the next, which matters where a test expects no key
// at all.
class MuEvaluation : public ::testing::Test {
protected:
    void SetUp() override { ClearAllSettings(); }
    void TearDown() override { ClearAllSettings(); }
};

// Mu grows with rho and falls with the area: 1.1 x 100 / (pi x 5.16859) = 6.7744, kept as 6.774.
// Doubling rho gives 13.549, kept as 13.55, and its sign carries over to mu. An area of 0, or one
// so small that the quotient overflows, gives 0.
TEST_F(MuEvaluation, MuFromTheAreaAndRho)
{
    EXPECT_DOUBLE_EQ(MuFromIntegral(1.1, 5.16859), 6.774);
    EXPECT_DOUBLE_EQ(MuFromIntegral(1.1, 0), 0);
    EXPECT_DOUBLE_EQ(MuFromIntegral(1.1, 1e-320), 0) << "no infinity reaches the calibration";
    EXPECT_DOUBLE_EQ(MuFromIntegral(-2.2, 5.16859), -13.55);
}

TEST_F(MuEvaluation, EveryChannelStoredInTheNewCalibration)
{
    // The new data's names and wavelengths: the layout of the baseline.
    CalibrationDataClass newCal;
    newCal.DeviceType = DeviceLumivane2;
    newCal.Setname(0, QStringLiteral("532nm"));
    newCal.Setname(1, QStringLiteral("700nm"));
    CalThresholds thresholds;
    // The default range starts at 2.5 cm and would leave out all three segments that hold area.
    thresholds.MuFirstValidRange = 0;
    const ReferenceCurve curve;
    // The two channels share one curve but differ in rho and gain, so a mix-up between channels
    // shows in mu, rho and the stored gain.
    const MuChannelInput channels[] = {{curve.View(), 1.1, 2}, {curve.View(), 1.2, 1}};

    const std::vector<MuChannelResult> results =
        CalculateMuResults(channels, DeviceLumivane2, thresholds, newCal);

    ASSERT_EQ(results.size(), 2u);
    EXPECT_DOUBLE_EQ(results[0].Baseline, 1);
    EXPECT_NEAR(results[0].Integral, 5.16859, 5e-6);
    EXPECT_DOUBLE_EQ(results[0].Mu, 6.774);
    // With the same area mu follows rho: 6.7744 x 1.2 / 1.1 = 7.390.
    EXPECT_DOUBLE_EQ(results[1].Mu, 7.39);
    // The exponent 0.05444 is stored with three decimals.
    EXPECT_DOUBLE_EQ(results[0].SigmaExp, 0.054);
    // exp(-0.05444 x (a + 1.6 bb)) of pure water: little absorption at 532 nm, more at 700 nm.
    EXPECT_DOUBLE_EQ(results[0].Sigma0, 0.998);
    EXPECT_DOUBLE_EQ(results[1].Sigma0, 0.967);

    EXPECT_DOUBLE_EQ(newCal.Mu(0), 6.774);
    EXPECT_EQ(newCal.MuGain(0), 2);
    EXPECT_DOUBLE_EQ(newCal.Mu(1), 7.39);
    EXPECT_EQ(newCal.MuGain(1), 1) << "mu stored against the gain its curve was measured at";
    EXPECT_DOUBLE_EQ(newCal.MuRho(1), 1.2);
    EXPECT_DOUBLE_EQ(newCal.Sigma(1, 0), 0.967);
    EXPECT_DOUBLE_EQ(newCal.SigmaExp(0), 0.054);

    // The setting is compared as text, including the space in front of a positive number.
    EXPECT_EQ(GetSetting(QStringLiteral("Rho"), QStringLiteral("532nm")), QStringLiteral(" 1.1"));
    EXPECT_EQ(GetSetting(QStringLiteral("Rho"), QStringLiteral("700nm")), QStringLiteral(" 1.2"));
}

TEST_F(MuEvaluation, AreaCountsFromTheFirstValidRange)
{
    CalibrationDataClass newCal;
    // A mu that is not 0 beforehand proves that the 0 below was written and not just left there.
    newCal.SetMu(0, 2, 5);
    const ReferenceCurve curve;
    const MuChannelInput channels[] = {{curve.View(), -0.5, 2}};
    const std::vector<MuChannelResult> results =
        CalculateMuResults(channels, DeviceACorvo, CalThresholds{}, newCal);
    // The segments with area start at 0, 1 and 2 cm. From 3 cm on the curve lies on its baseline.
    EXPECT_EQ(results[0].Integral, 0) << "all of the area lies before 2.5 cm";
    EXPECT_EQ(newCal.Mu(0), 0);
    EXPECT_EQ(GetSettingKeys(QStringLiteral("Rho")), QStringList()) << "a channel without a name has no key";
}

// The device type picks the number formats: the first one shows mu with an exponent, the second as
// a plain decimal number. The decimal separator follows the locale.
TEST_F(MuEvaluation, GridTextsPerFamily)
{
    // The decimal comma holds for this scope only, so it does not carry over into other tests.
    ScopedLocale locale(DecimalCommaLocale());
    MuChannelResult result;
    result.Baseline = 1234.56;
    result.Integral = 98765.4321;
    result.Mu = 0.0001234;
    result.SigmaExp = 0.054;
    result.Sigma0 = 0.967;
    const MuResultTexts corvo = MuGridTexts(result, DeviceCCorvo);
    EXPECT_EQ(corvo.Baseline, QStringLiteral("1234,6"));
    EXPECT_EQ(corvo.Integral, QStringLiteral("98765"));
    EXPECT_EQ(corvo.Mu, QStringLiteral("1,23E-04"));
    EXPECT_EQ(corvo.SigmaExp, QStringLiteral("0,054"));
    EXPECT_EQ(corvo.Sigma, QStringLiteral("0,967"));

    // SigmaExp and Sigma0 keep their values; only the three fields whose format differs between
    // the families are set anew.
    result.Baseline = 0.012345678;
    result.Integral = 1.23456;
    result.Mu = 6.774;
    const MuResultTexts lumivane = MuGridTexts(result, DeviceLumivane6);
    EXPECT_EQ(lumivane.Baseline, QStringLiteral("0,0123"));
    EXPECT_EQ(lumivane.Integral, QStringLiteral("1,235"));
    EXPECT_EQ(lumivane.Mu, QStringLiteral("6,774"));
}

// Both limits are strict: the range must exceed 15 cm and the tail share must stay below 0.001. A
// range of exactly 15 cm or a share of exactly 0.001 is not enough, and a long range does not make
// up for a large share.
TEST(MuCompletion, CompleteOnlyBeyondTheRangeWithFlatTails)
{
    const struct {
        float calRange;
        float tailShare;
        bool complete;
    } cases[] = {
        {15.0f, 0.0f, false},   {15.1f, 0.0f, true},    {15.1f, 0.000999f, true},
        {15.1f, 0.001f, false}, {30.0f, 100.0f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MuCurvesComplete(c.calRange, c.tailShare, CalThresholds{}), c.complete)
            << c.calRange << " cm, tail share " << c.tailShare;
    }

    const ReferenceCurve flatTail;
    // Twenty points are fewer than the 39 of the tail, so the share becomes the failure value 100,
    // far above the limit.
    const std::vector<float> shortY(20, 1.0f);
    const std::vector<double> shortD(20, 1.0);
    const MuCurve shortCurve{shortD, CurveValues(std::span<const float>(shortY))};
    const MuCurve flat[] = {flatTail.View(), flatTail.View()};
    // The last 39 of the 54 points all lie on the baseline, so they hold none of the area.
    EXPECT_EQ(LargestTailShare(flat, 39), 0.0f);
    // The largest share over the channels counts, so one short curve outweighs a flat one.
    const MuCurve withShort[] = {flatTail.View(), shortCurve};
    EXPECT_EQ(LargestTailShare(withShort, 39), 100.0f) << "a short curve is never complete";
    EXPECT_EQ(LargestTailShare({}, 39), 0.0f);
}

// The view must use the chart's arrays without copying them, so the data pointers are compared,
// not just the values.
TEST(MuChartCurves, ViewsOfTheChartsOwnArrays)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    group.SetNumSeries(8);
    group.SetNumPoints(1, 100);
    for (int p = 1; p <= 60; ++p) {
        group.SetX(1, p, 0.127 * (p - 1));
        group.SetY(3, p, double(0.01f * float(p)));
    }
    group.SetY(4, 1, 1e308); // a value a float cannot hold turns the series to doubles
    // Sixty points are filled but only 50 are shown, and the curve ends with the last shown one.
    group.SetLastPoint(1, 50);

    const MuCurve curve = MuCurveOfSeries(group, 3);
    EXPECT_EQ(curve.Points(), 50u);
    EXPECT_EQ(curve.Distance.data(), group.XValues().data());
    // The lambda is generic because a series holds either floats or doubles, and Visit passes the
    // span of the type in use.
    curve.Ratio.Visit([&](auto y) {
        EXPECT_EQ(static_cast<const void*>(y.data()), static_cast<const void*>(group.YValues(3).Floats()));
        // Chart points count from 1 and the span from 0, so y[49] is point 50 with 0.01 x 50 =
        // 0.5.
        EXPECT_FLOAT_EQ(float(y[49]), 0.5f);
    });
    MuCurveOfSeries(group, 4).Ratio.Visit([&](auto y) {
        EXPECT_EQ(static_cast<const void*>(y.data()), static_cast<const void*>(group.YValues(4).Doubles()));
    });
    // Series run from 1 to 8 here; a number outside that range gives an empty curve instead of an
    // error.
    EXPECT_EQ(MuCurveOfSeries(group, 9).Points(), 0u);
    EXPECT_EQ(MuCurveOfSeries(group, 0).Points(), 0u);
}

// Curves to evaluate need a series per channel and shown points at more than
// one distance: an emptied chart shows one point at 0, and lines taken while
// the target stands still share their distance.
TEST(MuChartCurves, OnlyPointsAtMoreThanOneDistanceAreCurves)
{
    struct Case {
        const char* what;
        int series;
        std::vector<double> distances; // of the shown points
        int channels;
        bool curves;
    };
    // In the case that moves back, the first and last distances are both 2.54, so comparing only
    // the two ends would wrongly find a single distance.
    const Case cases[] = {
        {"a run's first two steps", 4, {0, 0.127}, 4, true},
        {"moving back to the start", 4, {2.54, 2.667, 2.54}, 4, true},
        {"emptied: one point at 0", 4, {0}, 4, false},
        {"no shown point", 4, {}, 4, false},
        {"three lines at one distance", 4, {15.24, 15.24, 15.24}, 4, false},
        {"fewer series than channels", 3, {0, 0.127, 0.254}, 4, false},
        {"no series", 0, {0, 0.127}, 1, false},
        {"no channel to evaluate", 4, {0, 0.127}, 0, false},
    };
    for (const Case& c : cases) {
        ChartControl chart;
        ChartGroup& group = chart.Group(1);
        group.SetNumSeries(c.series);
        group.SetNumPoints(1, 100);
        for (std::size_t p = 0; p < c.distances.size(); ++p)
            group.SetX(1, int(p) + 1, c.distances[p]);
        // The group has room for 100 points, but only those up to this one are shown and may
        // count; 0 means none.
        group.SetLastPoint(1, int(c.distances.size()));
        EXPECT_EQ(HoldsMuCurves(group, c.channels), c.curves) << c.what;
    }
}

} // namespace
