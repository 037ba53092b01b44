// How the sampling options boxes show what the sensor reported, and how the
// rate and period boxes mirror each other.

#include "instdialogs/SampleOptionsEntry.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(SampleOptionsEntryTest, TheBoxesShowTheReportedSettings)
{
    SampleParams params;
    params.Period = 0.25f;
    params.StartDelay = 30;
    params.BurstCycle = 60.000004f;
    params.BurstLength = 10;
    params.WarmupTime = 2;
    params.Total = 0;
    params.MemoryFull = true;
    params.ModeOn = true;
    params.HexFormat = 1;
    params.Enabled = true;
    params.CloseTime = 6.5f;
    params.DirectionCW = false;
    SampleOptionsEntry before;
    before.fl1 = 2;
    const SampleOptionsEntry shown = ShownSampleParams(params, true, before);
    EXPECT_EQ(shown.period, "0.25");
    EXPECT_EQ(shown.rate, "4.00");
    EXPECT_EQ(shown.startDelay, "30");
    EXPECT_EQ(shown.burstInterval, "60");
    EXPECT_EQ(shown.totalDuration, ""); // none
    EXPECT_EQ(shown.operateTime, "6.5");
    EXPECT_TRUE(shown.sleepWhenMemoryFills && shown.burstMode && shown.hexFormat && shown.shutterEnabled);
    EXPECT_FALSE(shown.startOnPowerUp || shown.clockwise);
    EXPECT_EQ(shown.fl1, 2); // fluorescence is read on its own

    // A sensor reporting a period of 0 shows 1 s, once a second.
    params.Period = 0;
    params.Total = 48.5f;
    const SampleOptionsEntry zero = ShownSampleParams(params, false, SampleOptionsEntry());
    EXPECT_EQ(zero.period, "1");
    EXPECT_EQ(zero.rate, "1.00");
    EXPECT_EQ(zero.totalDuration, "48.5");
    EXPECT_EQ(zero.operateTime, ""); // no shutter: left as it was
}

TEST(SampleOptionsEntryTest, RateAndPeriodMirrorEachOtherInTheRegionalFormat)
{
    EXPECT_EQ(MirroredRateText("4"), "0.25");
    EXPECT_EQ(MirroredRateText("0.25"), "4.00");
    EXPECT_EQ(MirroredRateText("0"), "");
    EXPECT_EQ(MirroredRateText(""), "");
    EXPECT_EQ(MirroredRateText(LoadingText), "");
    EXPECT_EQ(MirroredRateText("0.0001"), "10000.00");
    ScopedLocale comma(DecimalCommaLocale());
    EXPECT_EQ(MirroredRateText("0,5"), "2,00");
}

} // namespace
