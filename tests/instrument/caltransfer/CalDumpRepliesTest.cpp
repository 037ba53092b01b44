// Calibrations a sensor sends whole: the calibration texts ("MAKEINI",
// "PLUREXCAL") and a Corvo's image ("DUMPCFG") through its phases.

#include "calibration/BinaryCalImage.h"
#include "calibration/CalFileLayouts.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/ReplyDispatcher.h"
#include "support/DeviceTypePrinting.h"
#include "support/FakeUserServices.h"
#include "support/SimulatedSensorCalibration.h"
#include "support/SimulatedSensorLines.h"
#include "support/instrument/SensorWindows.h"

#include <gtest/gtest.h>

namespace {

// Feeds stored reply lines and hand-set receiver states to the reply dispatcher, without a serial
// port. Each call of ProcessCommandReply stands for one tick: it looks at the pending command,
// reads what has arrived and either finishes the command or leaves it pending. Text dumps finish
// in one such call, while the image dump needs several and keeps its phase in the window's ReadOut
// between them. All slots are reset around each test because that state outlives a call.
class CalDumpRepliesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int window = 0; window < MainWindowSlotCount; ++window)
            ResetWindow(window);
    }
    void TearDown() override { SetUp(); }

    void Dispatch(int window, const char* pending, const QStringList& lines)
    {
        // The command is set before the lines are stored, because the number of lines a record
        // accepts depends on the pending command.
        InstInfo(window).PendingCommand = pending;
        StoreReply(window, lines);
        ProcessCommandReply(Window(window));
    }
};

TEST_F(CalDumpRepliesTest, AFullNerio8DumpIsKeptWholeAndRead)
{
    const SimulatedCalibration sensor(DeviceNerio8, "N8190342");
    const QStringList dump = sensor.TextDump();
    // A dump within the ordinary limit would not show that the larger one applies.
    ASSERT_GT(dump.size(), MaxStoredReplyLines);
    ASSERT_EQ(dump.last(), "[End]");

    InstrumentRecord& record = InstInfo(0);
    record.PendingCommand = "PLUREXCAL";
    // The lines are stored one by one here, so that a refused line fails at once instead of giving
    // a shortened dump.
    for (const QString& line : dump)
        EXPECT_TRUE(StoreReplyLine(record, line));
    EXPECT_EQ(record.ReplyCount, dump.size());
    ProcessCommandReply(Window(0));

    EXPECT_TRUE(record.CalLoaded);
    EXPECT_EQ(record.PendingCommand, "");
    ASSERT_TRUE(record.Calibration);
    // The second argument selects the parts to compare as bits; -1 has every bit set and so
    // selects them all. A result of 0 means no difference.
    EXPECT_EQ(record.Calibration->Compare(sensor.Calibration(), -1), 0);
    EXPECT_EQ(CalFileLines(*record.Calibration), CalFileLines(sensor.Calibration()));
}

TEST_F(CalDumpRepliesTest, OnlyTheFathraNerioDumpKeepsMoreThan200Lines)
{
    InstrumentRecord& record = InstInfo(0);
    // The plain numbers pin the values of the constants, and the lower-case entry shows that case
    // does not matter. Text that is no known command gets the ordinary limit.
    for (const auto& [pending, limit] : {std::pair{"PLUREXCAL", MaxStoredCalDumpLines},
                                         {"plurexcal", 2000},
                                         {"MAKEINI", MaxStoredReplyLines},
                                         {"ID", 200},
                                         {"line typed", 200}}) {
        record.PendingCommand = pending;
        // Setting the count back is enough to start over; the old lines may stay, as they are
        // overwritten.
        record.ReplyCount = 0;
        int stored = 0;
        while (StoreReplyLine(record, QStringLiteral("line %1").arg(stored)))
            ++stored;
        EXPECT_EQ(stored, limit) << pending;
        EXPECT_EQ(record.ReplyCount, limit) << pending;
    }
}

TEST_F(CalDumpRepliesTest, ADumpWithoutItsEndLineIsNotRead)
{
    const QStringList dump = SimulatedCalibration(DeviceNerio2, "N2190342").TextDump();
    InstrumentRecord& record = InstInfo(1);
    // Everything but the closing "[End]" is passed on. The command then stays pending and no
    // calibration object is made, so a half dump cannot be mistaken for a whole one.
    Dispatch(1, "PLUREXCAL", dump.mid(0, dump.size() - 1));
    EXPECT_FALSE(record.CalLoaded);
    EXPECT_EQ(record.PendingCommand, "PLUREXCAL");
    EXPECT_FALSE(record.Calibration);
}

TEST_F(CalDumpRepliesTest, TheTextDumpCompletesAtItsEndOrAfterItsLastChannel)
{
    // Builds filler lines with a marker at the given index; -1 matches no index and leaves the
    // marker out.
    auto lines = [](int count, int channel8At = -1, int endAt = -1) {
        QStringList result;
        for (int i = 0; i < count; ++i)
            result << (i == channel8At ? "[Channel8]" : i == endAt ? "[End]" : "Mu=.1");
        return result;
    };
    struct Case {
        QStringList lines;
        bool complete;
    };
    // "[End]" completes a dump of 54 lines but not one of 53. "[Channel8]" at index 3 completes it
    // with 16 lines behind it, 20 in all, but not with 15. Without a marker even 60 lines are not
    // enough.
    const Case cases[] = {
        {lines(54, -1, 53), true}, {lines(53, -1, 52), false}, {lines(20, 3), true},
        {lines(19, 3), false},     {lines(60), false},
    };
    for (const Case& c : cases) {
        // A finished case leaves CalDumpDone set, which would make the next one look complete.
        ResetWindow(2);
        Dispatch(2, "MAKEINI", c.lines);
        EXPECT_EQ(InstInfo(2).CalDumpDone, c.complete) << c.lines.size();
        EXPECT_EQ(InstInfo(2).PendingCommand.isEmpty(), c.complete) << c.lines.size();
    }
    // The text goes into the window's calibration.
    ResetWindow(2);
    Dispatch(2, "MAKEINI", SimulatedCalibration(DeviceLumivane4, "L4190342").TextDump());
    ASSERT_TRUE(InstInfo(2).CalDumpDone);
    EXPECT_EQ(InstInfo(2).Calibration->DeviceType, DeviceLumivane4);
}

// The receiver's side is played by the test: the record's XMODEM state as
// the input side leaves it.
TEST_F(CalDumpRepliesTest, TheImageDumpRunsThroughItsPhases)
{
    MarkConnected(0, DeviceCCorvo);
    InstrumentRecord& record = InstInfo(0);
    // A line that is not the command's echo does not start the receiver; the echo does, in lower
    // case too.
    Dispatch(0, "DUMPCFG", {"*C0000"});
    EXPECT_EQ(Window(0).ReadOut.DumpPhase, 0);
    Dispatch(0, "DUMPCFG", {"dumpcfg"});
    EXPECT_EQ(Window(0).ReadOut.DumpPhase, 1);
    EXPECT_EQ(record.XModem.State, XmStart);
    EXPECT_TRUE(record.XModemActive);

    // While the receiver is busy a tick must change nothing.
    record.XModem.State = XmReceiving;
    ProcessCommandReply(Window(0));
    EXPECT_EQ(Window(0).ReadOut.DumpPhase, 1);

    const QByteArray image = SensorLines::DefaultCorvoImage(DeviceCCorvo, "CV190342");
    // Idle together with BlockReady means the block has arrived; idle without it means the
    // receiver gave up.
    record.XModem.State = XmIdle;
    record.XModem.Block = QString::fromLatin1(image);
    record.XModem.BlockReady = true;
    ProcessCommandReply(Window(0));
    EXPECT_TRUE(record.CalDumpDone);
    EXPECT_FALSE(record.XModemActive);
    // The flag is taken back once the block is used, so the next tick does not load it again.
    EXPECT_FALSE(record.XModem.BlockReady);
    EXPECT_EQ(Window(0).ReadOut.DumpPhase, 2);
    EXPECT_EQ(record.Calibration->SerialNum.left(2), "CV");

    // Two closing ticks follow: phase 2 goes to 3 with the command still pending, then 3 goes to 0
    // and the command is cleared.
    ProcessCommandReply(Window(0));
    EXPECT_EQ(Window(0).ReadOut.DumpPhase, 3);
    EXPECT_EQ(record.PendingCommand, "DUMPCFG");
    ProcessCommandReply(Window(0));
    EXPECT_EQ(Window(0).ReadOut.DumpPhase, 0);
    EXPECT_EQ(record.PendingCommand, "");
}

// The dispatcher shows nothing: the loader's reason goes to its caller once,
// in the tick the block arrived, while the read-out goes on waiting.
TEST_F(CalDumpRepliesTest, AnImageThatCannotBeLoadedIsHandedOnOnce)
{
    FakeUserServices user;
    MarkConnected(0, DeviceCCorvo);
    InstrumentRecord& record = InstInfo(0);
    Dispatch(0, "DUMPCFG", {"dumpcfg"});
    ASSERT_EQ(Window(0).ReadOut.DumpPhase, 1);
    record.XModem.State = XmIdle;
    // The block is 28 characters short of the 128 an image needs, so the loader refuses it.
    record.XModem.Block = QString(100, QChar(0x41));
    record.XModem.BlockReady = true;
    const OperationResult loaded = ProcessCommandReply(Window(0));
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(loaded.message.contains("holds 100 bytes instead of 128")) << loaded.message.toStdString();
    EXPECT_FALSE(record.CalDumpDone);
    // The phase moves on even though loading failed; only CalDumpDone tells the two outcomes
    // apart.
    EXPECT_EQ(Window(0).ReadOut.DumpPhase, 2);
    EXPECT_TRUE(user.messages().isEmpty());

    const OperationResult next = ProcessCommandReply(Window(0));
    EXPECT_TRUE(next.ok);
    EXPECT_EQ(next.message, "");
}

TEST_F(CalDumpRepliesTest, AFailedOrAbandonedImageDumpLetsTheNextOneStartInAnyWindow)
{
    MarkConnected(0, DeviceACorvo);
    MarkConnected(1, DeviceCCorvo);
    InstrumentRecord& first = InstInfo(0);
    InstrumentRecord& second = InstInfo(1);

    // The receiver gives up: the dump ends at once.
    Dispatch(0, "DUMPCFG", {"DUMPCFG"});
    // No block is ready, so this idle state ends the dump without a calibration.
    first.XModem.State = XmIdle;
    ProcessCommandReply(Window(0));
    EXPECT_EQ(Window(0).ReadOut.DumpPhase, 0);
    EXPECT_FALSE(first.XModemActive);
    EXPECT_FALSE(first.CalDumpDone);
    EXPECT_EQ(first.PendingCommand, "");

    // The read-out times out half way and says so.
    Dispatch(0, "DUMPCFG", {"DUMPCFG"});
    first.XModem.State = XmReceiving;
    ProcessCommandReply(Window(0));
    // Abandoning also puts the receiver back to idle; otherwise it would go on claiming the
    // window's input.
    AbandonCalibrationDump(Window(0));
    EXPECT_EQ(Window(0).ReadOut.DumpPhase, 0);
    EXPECT_EQ(first.XModem.State, XmIdle);
    EXPECT_FALSE(first.XModemActive);
    EXPECT_EQ(first.PendingCommand, "");
    Dispatch(1, "DUMPCFG", {"DUMPCFG"});
    EXPECT_EQ(Window(1).ReadOut.DumpPhase, 1);
    EXPECT_TRUE(second.XModemActive);

    // A read-out that went on to another command without a word.
    second.PendingCommand = "STOP";
    Dispatch(0, "DUMPCFG", {"DUMPCFG"});
    EXPECT_EQ(Window(0).ReadOut.DumpPhase, 1);
    EXPECT_TRUE(first.XModemActive);
}

TEST_F(CalDumpRepliesTest, AbandoningResetsTheChannelCounters)
{
    MarkConnected(3, DeviceLumivane6);
    Dispatch(3, "CCL", {"Channel 5", "' G5: 1 : 2 : 3 : 4"});
    // A counter that has moved off zero is needed first, or the zeros below would prove nothing.
    EXPECT_EQ(Window(3).ReadOut.CclChannel, 4);
    AbandonCalibrationDump(Window(3));
    EXPECT_EQ(Window(3).ReadOut.CclChannel, 0);
    EXPECT_EQ(Window(3).ReadOut.CcfChannel, 0);
    EXPECT_EQ(InstInfo(3).PendingCommand, "");
    EXPECT_EQ(InstInfo(3).ReplyCount, 0);
}

} // namespace
