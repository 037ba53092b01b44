#include "instrument/InstrumentRecord.h"
#include "calibration/CalibrationDataClass.h"
#include "util/StringQueue.h"

#include <gtest/gtest.h>

namespace {

class InstrumentRecordTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    static void Clear()
    {
        for (int slot = 0; slot < InstrumentSlotCount; ++slot) {
            InstInfo[slot] = InstrumentRecord{};
            OutgoingText[slot].clear();
        }
    }

    // What a connected window leaves in its slot when it closes mid-command.
    static void LeaveBusyWindowIn(int slot)
    {
        InstrumentRecord& record = InstInfo[slot];
        record.Connected = true;
        record.CalLoaded = true;
        record.CommPort = 3;
        record.BaudRate = 19200;
        record.State = StateSampling;
        record.Instrument = {DeviceCCorvo, "c-Corvo", "CV190342", "1", "", "1.05"};
        record.PendingCommand = "GCF";
        record.ReplyLines[0] = "Cal Time: 06/15/05";
        record.ReplyCount = 1;
        record.IDReceived = record.GCFReceived = record.SampleParamsReceived = true;
        record.InputBuffer = "*C1234";
        record.XModemActive = true;
        record.XModem.State = XmReceiving;
        record.Downloading = true;
        record.Files.RawFileNum = 2;
        record.Files.DatFileNum = 3;
        record.Files.RawFileName = "/tmp/untitled11.raw";
        record.Files.LoadedDatFile = "/data/cast.dat";
        OutgoingText[slot] = "STOP\rID";
    }
};

TEST_F(InstrumentRecordTest, EveryIndexIsChecked)
{
    EXPECT_NO_THROW(InstInfo[0]);
    EXPECT_NO_THROW(InstInfo[6]);
    EXPECT_NO_THROW(OutgoingText[6]);
    EXPECT_THROW(InstInfo[7], std::out_of_range);
    EXPECT_THROW(InstInfo[-1], std::out_of_range);
    EXPECT_THROW(OutgoingText[7], std::out_of_range);
    EXPECT_NO_THROW(InstInfo[0].ReplyLines[MaxStoredReplyLines]);
    EXPECT_THROW(InstInfo[0].ReplyLines[ReplyLineCount], std::out_of_range);
}

TEST_F(InstrumentRecordTest, ANewWindowStartsUnconnectedWithNothingLeftToSend)
{
    LeaveBusyWindowIn(1);
    const auto calibration = std::make_shared<CalibrationDataClass>();
    InstInfo[1].Calibration = calibration;
    EnsureDirQueue(InstInfo[1]).Add("cast 1");
    const auto dirQueue = InstInfo[1].DirQueue;
    InstInfo[2].PendingCommand = "DIR";
    OutgoingText[2] = "DIR\r";

    ResetInstrumentRecordForWindow(1);

    const InstrumentRecord& record = InstInfo[1];
    EXPECT_FALSE(record.Connected);
    EXPECT_FALSE(record.CalLoaded);
    EXPECT_EQ(record.State, StateNoConnection);
    EXPECT_EQ(record.Instrument.DeviceType, DeviceUnknown);
    EXPECT_EQ(record.Instrument.Serial, "");
    EXPECT_EQ(record.CommPort, 0);
    // Nothing of the previous window's command or transfer carries over.
    EXPECT_EQ(OutgoingText[1], "");
    EXPECT_EQ(record.PendingCommand, "");
    EXPECT_EQ(record.ReplyCount, 0);
    EXPECT_EQ(record.ReplyLines[0], "");
    EXPECT_FALSE(record.IDReceived || record.GCFReceived || record.SampleParamsReceived);
    EXPECT_EQ(record.InputBuffer, "");
    EXPECT_FALSE(record.XModemActive);
    EXPECT_EQ(record.XModem.State, XmIdle);
    EXPECT_FALSE(record.Downloading);
    EXPECT_EQ(record.Files.RawFileNum, 0);
    EXPECT_EQ(record.Files.DatFileNum, 0);
    EXPECT_EQ(record.Files.RawFileName, "");
    EXPECT_EQ(record.Files.LoadedDatFile, "");
    // References other holders may share stay the same objects.
    EXPECT_EQ(record.Calibration, calibration);
    EXPECT_EQ(record.DirQueue, dirQueue);
    // Other slots are untouched.
    EXPECT_EQ(InstInfo[2].PendingCommand, "DIR");
    EXPECT_EQ(OutgoingText[2], "DIR\r");
}

TEST_F(InstrumentRecordTest, OnlyMainWindowSlotsAreReset)
{
    EXPECT_NO_THROW(ResetInstrumentRecordForWindow(0));
    EXPECT_NO_THROW(ResetInstrumentRecordForWindow(5));
    EXPECT_THROW(ResetInstrumentRecordForWindow(6), std::out_of_range);
    EXPECT_THROW(ResetInstrumentRecordForWindow(-1), std::out_of_range);
}

TEST_F(InstrumentRecordTest, ReferencesAreCreatedOnceByWhoeverNeedsThemFirst)
{
    InstrumentRecord& record = InstInfo[3];
    ASSERT_EQ(record.Calibration, nullptr);
    CalibrationDataClass& calibration = EnsureCalibration(record);
    EXPECT_EQ(&EnsureCalibration(record), &calibration);
    EXPECT_EQ(record.Calibration.get(), &calibration);

    ASSERT_EQ(record.DirQueue, nullptr);
    StringQueue& queue = EnsureDirQueue(record);
    EXPECT_EQ(&EnsureDirQueue(record), &queue);
    for (int line = 0; line < 250; ++line)
        queue.Add(QString::number(line));
    EXPECT_EQ(queue.size(), 199);
}

} // namespace
