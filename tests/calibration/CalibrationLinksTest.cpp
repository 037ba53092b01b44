// Channel links of a Lumivane-6 and the gains they couple.

#include "calibration/CalibrationDataClass.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// The links a Lumivane-6 with two fluorescence channels carries: channel 1's
// receiver also serves virtual channel 7, channel 3's serves channel 6.
void SetDefaultLinks(CalibrationDataClass& cal)
{
    cal.SetChEx(1, 1);
    cal.SetChEx(3, 3);
    cal.SetChRep(1, 8);
    cal.SetChEx(7, 2);
    cal.SetChRep(3, 7);
    cal.SetChEx(6, 4);
}

} // namespace

TEST(CalibrationLinks, DerivedFlagsFollowTheLinks)
{
    CalibrationDataClass cal;
    cal.DeviceType = DeviceLumivane6;
    SetDefaultLinks(cal);

    EXPECT_EQ(cal.IsExcitationForChannel(0), 2);
    EXPECT_EQ(cal.IsExcitationForChannel(2), 4);
    EXPECT_TRUE(cal.IsSharedReceiver(1));
    EXPECT_TRUE(cal.IsSharedReceiver(3));
    EXPECT_EQ(cal.IsReceiverForVirtualChannel(1), 8);
    EXPECT_EQ(cal.IsReceiverForVirtualChannel(3), 7);
    EXPECT_TRUE(cal.IsVirtualChannel(6));
    EXPECT_TRUE(cal.IsVirtualChannel(7));
    for (const int chan : {0, 2, 4, 5, 12}) {
        SCOPED_TRACE(chan);
        EXPECT_FALSE(cal.IsSharedReceiver(chan));
        EXPECT_FALSE(cal.IsVirtualChannel(chan));
        EXPECT_EQ(cal.IsReceiverForVirtualChannel(chan), 0);
    }

    // A removed link leaves no flag behind.
    cal.SetChRep(3, 0);
    EXPECT_FALSE(cal.IsSharedReceiver(3));
    EXPECT_EQ(cal.IsExcitationForChannel(2), 0);
    EXPECT_TRUE(cal.IsVirtualChannel(6));
}

TEST(CalibrationLinks, VirtualChannelGainsFollowTheSharedReceiver)
{
    CalibrationDataClass cal;
    cal.DeviceType = DeviceLumivane6;
    SetDefaultLinks(cal);

    cal.Setgain(1, 1, 2);
    cal.Setgain(1, 3, 300.0000004);
    EXPECT_DOUBLE_EQ(cal.gain(1, 3), 300);
    EXPECT_DOUBLE_EQ(cal.gain(7, 1), 1);
    EXPECT_DOUBLE_EQ(cal.gain(7, 3), 150);
    EXPECT_DOUBLE_EQ(cal.gain(6, 3), 100) << "the other receiver's channel is untouched";

    // Another sensor type has no virtual channels.
    cal.DeviceType = DeviceLumivane4;
    cal.Setgain(1, 3, 500);
    EXPECT_DOUBLE_EQ(cal.gain(7, 3), 150);
}

TEST(CalibrationLinks, SharedReceiverWithGainOneZeroRaisesAfterStoringItsOwnGain)
{
    CalibrationDataClass cal;
    cal.DeviceType = DeviceLumivane6;
    SetDefaultLinks(cal);
    cal.Setgain(6, 2, 10);
    EXPECT_THROW(cal.Setgain(3, 1, 0), std::domain_error);
    EXPECT_EQ(cal.gain(3, 1), 0);

    EXPECT_THROW(cal.Setgain(3, 2, 40), std::domain_error);
    EXPECT_DOUBLE_EQ(cal.gain(3, 2), 40);
    EXPECT_DOUBLE_EQ(cal.gain(6, 2), 10);
}

// Links come from files and sensors: a chain of shared receivers that leads
// back to where it started must end, each channel written once.
TEST(CalibrationLinks, CyclicChainOfSharedReceiversEnds)
{
    struct Link {
        int chan;
        int16_t ex;
        int16_t rep;
    };
    const std::vector<std::vector<Link>> chains = {
        {{0, 5, 2}, {1, 5, 1}},            // 0 -> 1 -> 0
        {{0, 5, 2}, {1, 5, 3}, {2, 5, 1}}, // 0 -> 1 -> 2 -> 0
        {{0, 5, 1}},                       // 0 serves itself
    };
    for (const auto& chain : chains) {
        SCOPED_TRACE(chain.size());
        CalibrationDataClass cal;
        cal.DeviceType = DeviceLumivane6;
        for (const Link& link : chain) {
            cal.SetChEx(link.chan, link.ex);
            cal.SetChRep(link.chan, link.rep);
        }
        cal.Setgain(0, 1, 2);
        cal.Setgain(0, 2, 40);
        EXPECT_DOUBLE_EQ(cal.gain(0, 2), 40);
        if (chain.size() > 1) {
            EXPECT_DOUBLE_EQ(cal.gain(1, 2), 20);
        }
    }
}

TEST(CalibrationLinks, LinkToNoChannelStoresTheValueAndRaises)
{
    CalibrationDataClass cal;
    cal.SetChEx(2, 1);
    cal.SetChRep(2, 5);
    EXPECT_THROW(cal.SetChEx(4, 14), std::out_of_range);
    EXPECT_EQ(cal.ChEx(4), 14);
    EXPECT_TRUE(cal.IsSharedReceiver(2)) << "channels before the bad link keep their flags";
    EXPECT_THROW(cal.SetChRep(5, 1), std::out_of_range);
    EXPECT_EQ(cal.ChRep(5), 1);
    EXPECT_THROW(cal.SetChEx(4, -2), std::out_of_range);

    // Once the bad link is gone, writes succeed again; channel 12 is never a source.
    cal.SetChEx(4, 0);
    EXPECT_NO_THROW(cal.SetChEx(12, 99));
}
