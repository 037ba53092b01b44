// Gain ratios of the measured pairs and the gain table chained from them.

#include "calprocedures/gain/GainRatios.h"

#include "calibration/CalibrationDataClass.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A pair measured at both gains.
void SetPair(CalMeasurements& m, int chan, int k, double highSig, double highRef, double lowSig,
             double lowRef)
{
    // Pair k joins gain k, the low side, to gain k + 1, the high side. It is stored at index k
    // itself, not k - 1.
    const auto c = std::size_t(chan);
    const auto p = std::size_t(k);
    m.Gains.HighSig[c][p] = highSig;
    m.Gains.HighRef[c][p] = highRef;
    m.Gains.LowSig[c][p] = lowSig;
    m.Gains.LowRef[c][p] = lowRef;
}

// Dark means of one channel at one gain: signal and its background.
void SetDark(CalMeasurements& m, int gain, int chan, double signal, double background)
{
    // With a count of 1 the value is its own mean, so the dark offset of a gain comes out as
    // signal minus background.
    m.DarkStats[gain](chan, StatSignal) = {1, signal, signal * signal};
    m.DarkStats[gain](chan, StatSignalDark) = {1, background, background * background};
}

// Every pair 1..4 of channels 0..channels-1 with the ratio 10.
CalMeasurements TenfoldSteps(int channels)
{
    // Each ratio is (20000 / 1000) / (2000 / 1000) = 20 / 2 = 10. OffsetsDone is left alone, so
    // dark means count only in a test that sets it.
    CalMeasurements m;
    for (int c = 0; c < channels; ++c) {
        for (int k = 1; k <= 4; ++k)
            SetPair(m, c, k, 20000, 1000, 2000, 1000);
    }
    // GainUpdate leaves the calibration as it is while this flag is false, so a table meant to be
    // chained must carry it.
    m.GainsDone = true;
    return m;
}

// The ratio divides the signal over reference of the higher gain by that of the lower gain, here
// 20 / 2.
TEST(GainRatios, RatioOfNormalizedSignals)
{
    CalMeasurements m;
    SetPair(m, 2, 3, 20000, 1000, 2000, 1000);
    EXPECT_FLOAT_EQ(*GainRatio(m, 2, 3), 10.0f);

    // Once offsets are measured, each side loses the dark offset of its own gain.
    SetDark(m, 4, 2, 100, 40);
    // Pair 3 takes its offsets from gains 4 and 3: 100 - 40 = 60 and 60 - 40 = 20. The ratio
    // becomes (20000 - 60) / (2000 - 20) = 19940 / 1980 = 10.0707.
    SetDark(m, 3, 2, 60, 40);
    EXPECT_FLOAT_EQ(*GainRatio(m, 2, 3), 10.0f) << "dark offsets unused until measured";
    m.OffsetsDone = true;
    EXPECT_NEAR(*GainRatio(m, 2, 3), 10.0707, 5e-5);
    EXPECT_EQ(*GainRatio(m, 2, 3), float(19940.0f / 1980.0f)) << "single precision throughout";
}

// A ratio that is zero-divided or not finite comes back as an empty optional, while an index
// outside the tables throws. Callers must tell the two apart.
TEST(GainRatios, RatiosThatCannotBeFormed)
{
    const struct {
        const char* what;
        double highSig, highRef, lowSig, lowRef;
        bool offsetsDone;
    } cases[] = {
        {"no net signal at the lower gain", 20000, 1000, 0, 1000, false},
        {"reference equal to its background at the higher gain", 20000, 0, 2000, 1000, false},
        {"reference equal to its background at the lower gain", 20000, 1000, 2000, 0, false},
        {"nothing left after the dark offset", 20000, 1000, 20, 1000, true},
        {"not a number", NAN, 1000, 2000, 1000, false},
        {"infinite", 1e300, 1e-300, 2000, 1000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CalMeasurements m;
        SetPair(m, 0, 1, c.highSig, c.highRef, c.lowSig, c.lowRef);
        // The offset of gain 1 is 60 - 40 = 20, which uses up the whole low signal of 20 in the
        // one case with offsetsDone. The other cases ignore it.
        SetDark(m, 1, 0, 60, 40);
        m.OffsetsDone = c.offsetsDone;
        EXPECT_FALSE(GainRatio(m, 0, 1).has_value());
    }
    CalMeasurements m;
    // Valid pairs are 1 to 4, so 0 and 5 are the nearest values outside on either side.
    EXPECT_THROW(GainRatio(m, 0, 0), std::out_of_range);
    EXPECT_THROW(GainRatio(m, 0, 5), std::out_of_range);
    EXPECT_THROW(GainRatio(m, 13, 1), std::out_of_range);
}

// Each gain is the one below it times the ratio between them. A gain 1 below 1 is replaced by 1 /
// 10 = 0.1, which makes gain 2 the reference. A gain 1 of 2 is kept and carried through as 20, 200
// and so on.
TEST(GainRatios, GainsChainedFromTheRatios)
{
    const struct {
        const char* what;
        double gain1Before;
        double expected[5];
        const char* notice;
    } cases[] = {
        {"gain 1 is the reference", 1.0, {1, 10, 100, 1000, 10000}, ""},
        {"gain 2 becomes the reference", 0, {0.1, 1, 10, 100, 1000}, ""},
        {"gain 1 below 1", 0.5, {0.1, 1, 10, 100, 1000}, ""},
        {"gain 1 above 1 is kept", 2, {2, 20, 200, 2000, 20000}, "Error setting gains."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CalMeasurements m = TenfoldSteps(4);
        CalibrationDataClass instCal;
        CalibrationDataClass newCal;
        newCal.DeviceType = DeviceLumivane4;
        for (int chan = 0; chan < 4; ++chan)
            newCal.Setgain(chan, 1, c.gain1Before);
        const OperationResult result = GainUpdate(m, 4, instCal, newCal);
        // The notice does not make the update fail: with gain 1 at 2 the result is ok and the
        // table is written.
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.message.toStdString(), c.notice);
        for (int chan = 0; chan < 4; ++chan) {
            for (int g = 1; g <= 5; ++g)
                EXPECT_DOUBLE_EQ(newCal.gain(chan, g), c.expected[g - 1])
                    << "channel " << chan << " gain " << g;
        }
        EXPECT_TRUE(m.GainsDone);
    }
}

// Gain 1 is rounded before it is stored, and 0.099298 x 10.0707 gives about 1.0000004. Gain 2 must
// still be exactly 1, hence the plain comparison below.
TEST(GainRatios, GainTwoIsExactlyOneAfterRoundingTheChain)
{
    CalMeasurements m = TenfoldSteps(1);
    // The offsets are 60 at gain 2, 20 at gain 1 and 0 above. Ratio 1 is therefore 19940 / 1980
    // and ratio 2 is 20000 / (2000 - 60).
    SetDark(m, 2, 0, 100, 40);
    SetDark(m, 1, 0, 60, 40);
    for (int g = 3; g <= 5; ++g)
        SetDark(m, g, 0, 40, 40);
    m.OffsetsDone = true;
    CalibrationDataClass instCal;
    CalibrationDataClass newCal;
    newCal.Setgain(0, 1, 0);
    ASSERT_TRUE(GainUpdate(m, 1, instCal, newCal));
    EXPECT_DOUBLE_EQ(newCal.gain(0, 1), 0.099298); // 1 / 10.0707 at 6 decimals
    EXPECT_EQ(newCal.gain(0, 2), 1.0);
    EXPECT_DOUBLE_EQ(newCal.gain(0, 3), 10.309) << "20000 / 1940 to 5 digits";
}

// Gains not yet measured are no error: the update succeeds and the gain of 3 set beforehand
// survives.
TEST(GainRatios, NothingWrittenUntilGainsAreDone)
{
    CalMeasurements m = TenfoldSteps(1);
    m.GainsDone = false;
    CalibrationDataClass instCal;
    CalibrationDataClass newCal;
    newCal.Setgain(0, 2, 3);
    EXPECT_TRUE(GainUpdate(m, 1, instCal, newCal));
    EXPECT_EQ(newCal.gain(0, 2), 3);
}

TEST(GainRatios, OneMissingRatioWritesNoGainAndSaysWhich)
{
    CalMeasurements m = TenfoldSteps(4);
    // A low signal of 0 leaves pair 3 of channel 2 without a ratio. Channels 0 and 1 are complete
    // and come first, so a table written channel by channel would show up in the checks on channel
    // 0.
    SetPair(m, 2, 3, 20000, 1000, 0, 1000);
    CalibrationDataClass instCal;
    // The name in the message comes from this calibration; newCal is given none.
    instCal.Setname(2, QStringLiteral("532nm"));
    CalibrationDataClass newCal;
    newCal.Setgain(0, 1, 0);
    newCal.Setgain(0, 3, 7);

    const OperationResult result = GainUpdate(m, 4, instCal, newCal);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QStringLiteral("gain 4 to gain 3"))) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("532nm"))) << result.message.toStdString();
    EXPECT_FALSE(m.GainsDone) << "nothing half-measured is merged";
    EXPECT_EQ(newCal.gain(0, 1), 0);
    EXPECT_EQ(newCal.gain(0, 3), 7);

    // A table the calibration cannot hold (gain 1 rounds to 0 on a shared
    // receiver) is refused whole as well.
    m = TenfoldSteps(2);
    // The ratio is 2e7 / 2 = 1e7, so gain 1 would be 1e-7, which is 0 at 6 decimals.
    SetPair(m, 1, 1, 2e10, 1000, 2000, 1000);
    CalibrationDataClass linked;
    linked.DeviceType = DeviceLumivane6;
    linked.Setgain(0, 1, 0);
    linked.Setgain(1, 1, 0);
    linked.SetChEx(1, 1);
    linked.SetChRep(1, 8);
    linked.SetChEx(7, 2);
    const OperationResult refused = GainUpdate(m, 2, instCal, linked);
    EXPECT_FALSE(refused.ok);
    // TenfoldSteps had set the flag again, so it is the second refusal that clears it here.
    EXPECT_FALSE(m.GainsDone);
    EXPECT_EQ(linked.gain(0, 1), 0) << "the channel before it is not written either";
}

} // namespace
