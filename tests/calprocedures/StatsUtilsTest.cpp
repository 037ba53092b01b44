// Running statistics of raw samples.

#include "calprocedures/StatsUtils.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

// Checks statistics worked out from a running count, sum and sum of squares, so that no sample has
// to be stored. StatsOf fills such a record by hand, which tests the formulas apart from
// AccumulateSampleStats; a later test feeds that function whole samples and reads its table by
// channel and quantity. The remaining tests cover the separate tables per gain and the highest
// gain found in one sample.
StatRec StatsOf(std::initializer_list<double> values)
{
    StatRec rec;
    for (const double v : values) {
        ++rec.N;
        rec.Sum += v;
        rec.SumSq += v * v;
    }
    return rec;
}

TEST(StatsUtils, MeanDeviationAndUncertainty)
{
    // The deviation divides by N - 1, and the uncertainty is the deviation over the root of N. For
    // 2, 4, 4, 6 the sum is 16 and the squares add to 72: (4 x 72 - 256) / (4 x 3) = 2.667, its
    // root is 1.633, and half of that is 0.816. Below three samples both are 0.
    const struct {
        const char* what;
        StatRec rec;
        double mean, deviation, uncertainty;
    } cases[] = {
        {"none", StatsOf({}), 0, 0, 0},
        {"one", StatsOf({7}), 7, 0, 0},
        {"two differ, yet below three", StatsOf({1, 5}), 3, 0, 0},
        {"1, 2, 3", StatsOf({1, 2, 3}), 2, 1, 0.5773502692},
        {"four", StatsOf({2, 4, 4, 6}), 4, 1.6329931619, 0.8164965809},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(StatsMean(c.rec), c.mean);
        EXPECT_NEAR(StatsStdDev(c.rec), c.deviation, 1e-9);
        EXPECT_NEAR(StatsUncertainty(c.rec), c.uncertainty, 1e-9);
    }
}

TEST(StatsUtils, EqualValuesGiveNoDeviationEvenWhenRoundingGoesBelowZero)
{
    // Five times 0.7 leaves N x SumSq a little below Sum squared.
    const StatRec rec = StatsOf({0.7, 0.7, 0.7, 0.7, 0.7});
    // Guards the premise: only a negative difference reaches the case, where a plain square root
    // would give NaN instead of 0.
    ASSERT_LT(rec.N * rec.SumSq - rec.Sum * rec.Sum, 0) << "the case no longer shows the rounding";
    EXPECT_EQ(StatsStdDev(rec), 0);
    EXPECT_EQ(StatsUncertainty(rec), 0);
}

TEST(StatsUtils, EverySampleAddsAllChannelsAndQuantities)
{
    RawSample sample;
    for (int c = 0; c < RawChannelCount; ++c) {
        const auto i = std::size_t(c);
        sample.Signal[i] = 1000 * c + 1;
        sample.SignalDark[i] = int16_t(c + 2);
        sample.Reference[i] = 2000 * c + 3;
        sample.ReferenceDark[i] = int16_t(c + 4);
        sample.Ratio[i] = 0.25f * float(c);
    }
    SampleStats table;
    AccumulateSampleStats(sample, table);
    sample.Signal[12] = -5; // a channel the sensor may not have is added all the same
    AccumulateSampleStats(sample, table);

    EXPECT_EQ(table(0, StatSignal).N, 2);
    EXPECT_DOUBLE_EQ(StatsMean(table(3, StatSignal)), 3001);
    EXPECT_DOUBLE_EQ(StatsMean(table(3, StatSignalDark)), 5);
    EXPECT_DOUBLE_EQ(StatsMean(table(3, StatReference)), 6003);
    EXPECT_DOUBLE_EQ(StatsMean(table(3, StatReferenceDark)), 7);
    EXPECT_DOUBLE_EQ(StatsMean(table(3, StatRatio)), 0.75);
    // The first call added 1000 x 12 + 1 and the second -5, so the sum keeps the sign while the
    // squares grow by 25.
    EXPECT_DOUBLE_EQ(table(12, StatSignal).Sum, 12001 - 5);
    EXPECT_DOUBLE_EQ(table(12, StatSignal).SumSq, 12001.0 * 12001 + 25);

    ClearStatsTable(table);
    EXPECT_EQ(table(12, StatRatio).N, 0);
    EXPECT_EQ(table(12, StatRatio).SumSq, 0);
    EXPECT_THROW(table(13, StatSignal), std::out_of_range);
}

TEST(StatsUtils, DarkStatisticsAreKeptPerGainOneToFive)
{
    SampleStatsByGain byGain;
    byGain[5](0, StatSignal).N = 3;
    EXPECT_EQ(byGain[5](0, StatSignal).N, 3);
    EXPECT_EQ(byGain[1](0, StatSignal).N, 0);
    EXPECT_THROW(byGain[0], std::out_of_range);
    EXPECT_THROW(byGain[6], std::out_of_range);
}

TEST(StatsUtils, HighestGainOverTheBackscatteringChannels)
{
    // The device type decides which gains take part: {2, 5} gives 2 for DeviceACorvo because its
    // second channel is left out.
    const struct {
        DeviceType type;
        std::initializer_list<int16_t> gains;
        int16_t expected;
    } cases[] = {
        {DeviceLumivane6, {2, 3, 2, 2, 2, 2, 5, 5}, 3}, // fluorescence channels 6 and 7 do not count
        {DeviceLumivane6, {2, 11, 2, 2, 2, 2}, 3},      // gain read modulo 8
        {DeviceLumivane4, {1, 4, 2, 2}, 4},
        {DeviceACorvo, {2, 5}, 2},
        {DeviceFathra2, {3, 3}, 0}, // no backscattering channels
        {DeviceUnknown, {3}, 0},
    };
    for (const auto& c : cases) {
        RawSample sample;
        sample.DeviceType = c.type;
        std::size_t i = 0;
        for (const int16_t gain : c.gains)
            sample.Gain[i++] = gain;
        EXPECT_EQ(MaxChannelGain(sample), c.expected) << DeviceTypeName(c.type).toStdString();
    }
}

} // namespace
