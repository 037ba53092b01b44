// The new calibration's offsets from the dark statistics.

#include "calprocedures/offset/DarkOffsetResults.h"

#include "calibration/CalibrationDataClass.h"

#include <gtest/gtest.h>

namespace {

// Means of one channel in one table: signal and its background.
void SetMeans(SampleStats& stats, int chan, double signal, double background)
{
    stats(chan, StatSignal) = {2, 2 * signal, 0};
    stats(chan, StatSignalDark) = {2, 2 * background, 0};
}

// The links of a Lumivane-6: channel 1's receiver also serves virtual
// channel 7, whose light comes from channel 0; channel 3's serves channel 6,
// lit by channel 2.
void LinkFluorescenceChannels(CalibrationDataClass& cal)
{
    cal.SetChEx(1, 1);
    cal.SetChEx(3, 3);
    cal.SetChRep(1, 8);
    cal.SetChEx(7, 2);
    cal.SetChRep(3, 7);
    cal.SetChEx(6, 4);
}

TEST(DarkOffsetResults, OffsetsRoundHalvesToEven)
{
    CalMeasurements measured;
    SetMeans(measured.DarkStats[1], 0, 60.5, 12.5);
    SetMeans(measured.DarkStats[2], 0, 70.5, 13.5);
    SetMeans(measured.DarkStats[5], 0, -3.2, 40.2);
    CalibrationDataClass instCal;
    CalibrationDataClass newCal;
    ASSERT_TRUE(WriteDarkOffsets(measured, DeviceACorvo, 1, instCal, newCal));

    EXPECT_EQ(newCal.NomOffset(0, 1), 12);
    EXPECT_EQ(newCal.DarkOffset(0, 1), 48);
    EXPECT_EQ(newCal.NomOffset(0, 2), 14);
    EXPECT_EQ(newCal.DarkOffset(0, 2), 57);
    EXPECT_EQ(newCal.NomOffset(0, 5), 40);
    EXPECT_EQ(newCal.DarkOffset(0, 5), -43);
    EXPECT_EQ(newCal.DarkOffset(0, 3), 0);
}

// The links are the new data's (the baseline's layout); the window's own
// calibration, without links here, gives only the fluorescence offsets the
// sensor already subtracts.
TEST(DarkOffsetResults, FluorescenceChannelsOfALumivane6)
{
    CalibrationDataClass instCal;
    instCal.DeviceType = DeviceLumivane6;
    instCal.SetFlOffset(1, 3, 7);
    CalMeasurements measured;
    for (int chan = 0; chan < 8; ++chan) {
        SetMeans(measured.DarkStats[3], chan, 100 + chan, 20 + chan);
        SetMeans(measured.FlDarkStats[3], chan, 500 + chan, 30 + chan);
    }
    CalibrationDataClass newCal;
    newCal.DeviceType = DeviceLumivane6;
    LinkFluorescenceChannels(newCal);
    ASSERT_TRUE(WriteDarkOffsets(measured, DeviceLumivane6, 8, instCal, newCal));

    const struct {
        const char* what;
        int chan;
        int16_t dark, nominal;
    } cases[] = {
        {"excitation channel: fluorescence off", 0, 80, 20},
        {"shared receiver: fluorescence off", 1, 80, 21},
        {"plain channel", 4, 80, 24},
        {"virtual channel: fluorescence on", 6, 470, 36},
        {"virtual channel: fluorescence on", 7, 470, 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(newCal.DarkOffset(c.chan, 3), c.dark);
        EXPECT_EQ(newCal.NomOffset(c.chan, 3), c.nominal);
    }
    // The light channel 0 adds to the receiver it shares with channel 7, on
    // top of what the sensor already subtracts.
    EXPECT_EQ(newCal.FlOffset(1, 3), 500 - 100 + 7);
    EXPECT_EQ(newCal.FlOffset(3, 3), 502 - 102);
    EXPECT_EQ(newCal.FlOffset(0, 3), 0);
    EXPECT_EQ(newCal.FlOffset(7, 3), 0);
}

TEST(DarkOffsetResults, OtherModelsMeasureAChannelMarkedVirtualLikeAnyOther)
{
    CalibrationDataClass instCal;
    instCal.DeviceType = DeviceLumivane4;
    CalMeasurements measured;
    SetMeans(measured.DarkStats[2], 2, 90, 10);
    SetMeans(measured.FlDarkStats[2], 2, 900, 100); // left over from elsewhere
    CalibrationDataClass newCal;
    newCal.DeviceType = DeviceLumivane4;
    newCal.SetChEx(0, 1);
    newCal.SetChEx(2, 1); // channel 2 marked virtual
    ASSERT_TRUE(newCal.IsVirtualChannel(2));
    newCal.SetFlOffset(0, 2, 5);
    ASSERT_TRUE(WriteDarkOffsets(measured, DeviceLumivane4, 4, instCal, newCal));
    EXPECT_EQ(newCal.DarkOffset(2, 2), 80);
    EXPECT_EQ(newCal.NomOffset(2, 2), 10);
    EXPECT_EQ(newCal.FlOffset(0, 2), 5);
}

TEST(DarkOffsetResults, AnOffsetBeyond16BitsStoresNothing)
{
    const struct {
        const char* what;
        int chan;
        double signal, background;
        double litSignal; // channel 0's signal with the fluorescence light on
        const char* named;
    } cases[] = {
        {"background", 2, 40100, 40000, 110, "channel 532 at gain 4"},
        {"dark offset", 1, -40000, 100, 110, "channel 470 at gain 4"},
        {"fluorescence offset", 0, 110, 10, 40000, "channel 470 at gain 4"}, // of channel 1's receiver
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CalibrationDataClass instCal;
        instCal.DeviceType = DeviceLumivane6;
        CalMeasurements measured;
        for (int gain = 1; gain <= 5; ++gain) {
            for (int chan = 0; chan < 8; ++chan)
                SetMeans(measured.DarkStats[gain], chan, 110, 10);
        }
        SetMeans(measured.DarkStats[4], c.chan, c.signal, c.background);
        SetMeans(measured.FlDarkStats[4], 0, c.litSignal, 10);
        CalibrationDataClass newCal;
        newCal.DeviceType = DeviceLumivane6;
        LinkFluorescenceChannels(newCal);
        newCal.Setname(1, QStringLiteral("470"));
        newCal.Setname(2, QStringLiteral("532"));
        newCal.SetDarkOffset(0, 1, 9);

        const OperationResult result = WriteDarkOffsets(measured, DeviceLumivane6, 8, instCal, newCal);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains(QString::fromLatin1(c.named))) << result.message.toStdString();
        EXPECT_EQ(newCal.DarkOffset(0, 1), 9) << "offsets measured before it are not stored either";
        EXPECT_EQ(newCal.NomOffset(0, 1), 0);
    }
}

} // namespace
