// The per-window state: one context per main-window slot, reached by slot
// number with one check, and reset when a new window takes the slot.

#include "instrument/WindowContext.h"
#include "calibration/CalibrationDataClass.h"
#include "support/FakeSerialLink.h"
#include "support/instrument/QueuedLines.h"
#include "util/StringQueue.h"

#include <gtest/gtest.h>

namespace {

// Drives the window slots through the accessors that take a slot number and checks bounds,
// identity, queue limits and reset. The slots outlive a single test, so the fixture resets them
// all before and after each one. The fake link factory is a member, so it is in place before SetUp
// and still there during TearDown, and both resets run against fake ports. LeaveBusyWindowIn fills
// one slot with values that differ from a fresh window's, which gives the reset test something to
// find cleared.
class WindowContextTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    static void ResetAll()
    {
        for (int slot = 0; slot < MainWindowSlotCount; ++slot)
            Window(slot).ResetForNewWindow();
    }

    // What a connected window leaves in its slot when it closes mid-command.
    static void LeaveBusyWindowIn(int slot)
    {
        WindowContext& window = Window(slot);
        InstrumentRecord& record = window.Record;
        // The port is taken with the instrument the record holds at this moment; the c-Corvo's
        // identity is put in only further down.
        window.OnPort.SensorBecameOwn(record.Instrument);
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
        // Probed keeps a state of its own beside the record's, so the reset has to clear both.
        window.Probed = {StateOpenShutter, 12};
        record.XModemActive = true;
        record.XModem.State = XmReceiving;
        record.Downloading = true;
        record.Files.RawFileNum = 2;
        record.Files.DatFileNum = 3;
        record.Files.RawFileName = "/tmp/untitled11.raw";
        record.Files.LoadedDatFile = "/data/cast.dat";
        window.OutgoingText = "STOP\rID";
        window.Queue.Add(LineOfNoLog("*C00A1"));
        window.TerminalQueue.Add({"Cal Time: 06/15/05", true});
        window.InputCounters = {1, 12};
        window.fReportErrors = false;
        // The port number goes in before the port is opened, because the fake factory is later
        // asked for open ports by number.
        window.Link().SetCommPort(3);
        window.Link().SetPortOpen(true);
    }

    ScopedFakeSerialLinks links;
};

TEST_F(WindowContextTest, EverySlotOutsideTheSixWindowsIsRefused)
{
    for (int slot = 0; slot < MainWindowSlotCount; ++slot)
        EXPECT_EQ(Window(slot).Slot(), slot);
    // Valid slots are 0 to 5: -1 lies just below them and 6 just above. Each accessor is tried by
    // itself, since each must refuse the number instead of reaching a neighbour's memory.
    for (int slot : {-1, 6, 7}) {
        EXPECT_THROW(Window(slot), std::out_of_range) << slot;
        EXPECT_THROW(InstInfo(slot), std::out_of_range) << slot;
        EXPECT_THROW(OutgoingText(slot), std::out_of_range) << slot;
        EXPECT_THROW(WindowSerialPort(slot), std::out_of_range) << slot;
        EXPECT_THROW(ResetInstrumentRecordForWindow(slot), std::out_of_range) << slot;
    }
    // The index MaxStoredReplyLines is still inside the array, so code may look at the place
    // behind the last stored line; ReplyLineCount is outside and throws.
    EXPECT_NO_THROW(InstInfo(0).ReplyLines[MaxStoredReplyLines]);
    EXPECT_THROW(InstInfo(0).ReplyLines[ReplyLineCount], std::out_of_range);
}

TEST_F(WindowContextTest, SlotNumbersReachTheSameContext)
{
    WindowContext& window = Window(4);
    // Addresses are compared, not values: two equal copies would pass a value check and still lose
    // what is written through one of them.
    EXPECT_EQ(&InstInfo(4), &window.Record);
    EXPECT_EQ(&OutgoingText(4), &window.OutgoingText);
    EXPECT_EQ(&WindowSerialPort(4), &window.Link());
    EXPECT_EQ(&WindowSerialPort(4), &WindowSerialPort(4));
    EXPECT_NE(&WindowSerialPort(0), &WindowSerialPort(5));
    OutgoingText(4) = "ID\r";
    EXPECT_EQ(window.OutgoingText, "ID\r");
    EXPECT_EQ(Window(3).OutgoingText, "");
}

// A full data-line queue drops its oldest line; it is the window's loss
// only when it did not wait for the port owner's word (PortOwner.h).
TEST_F(WindowContextTest, TheLineQueuesHold999Lines)
{
    WindowContext& window = Window(0);
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held lines" : "the window's sensor's lines");
        // Both rounds use slot 0's queue, so the second has to start from empty.
        window.Queue.Clear();
        int lost = 0;
        for (int number = 1; number <= 1000; ++number) {
            QueuedDataLine line = LineOfNoLog(QString::number(number));
            line.Held = held;
            // Add answers true when the window has lost a line. The thousandth line pushes out "1"
            // in both rounds, which leaves 999 lines with "2" in front, but only the round with
            // lines that are not held counts a loss.
            lost += window.Queue.Add(line) ? 1 : 0;
        }
        EXPECT_EQ(window.Queue.size(), 999);
        EXPECT_EQ(lost, held ? 0 : 1);
        EXPECT_EQ(window.Queue.GetNext().Text, "2");
    }
    for (int line = 1; line <= 1000; ++line)
        window.TerminalQueue.Add({QString::number(line), true});
    EXPECT_EQ(window.TerminalQueue.size(), 999);
}

TEST_F(WindowContextTest, ANewWindowStartsUnconnectedWithNothingLeftToSend)
{
    LeaveBusyWindowIn(1);
    WindowContext& window = Window(1);
    // The test keeps its own shared pointers to the calibration and, below, the directory queue,
    // so it can tell afterwards whether the slot still holds those very objects.
    const auto calibration = std::make_shared<CalibrationDataClass>();
    window.Record.Calibration = calibration;
    EnsureDirQueue(window.Record).Add("cast 1");
    const auto dirQueue = window.Record.DirQueue;
    // Slot 2 gets a command and text as well, to show that resetting slot 1 stops at its own slot.
    Window(2).Record.PendingCommand = "DIR";
    Window(2).OutgoingText = "DIR\r";
    // Without this the later check for a closed port would also pass if the port had never been
    // open.
    ASSERT_TRUE(links.IsPortOpen(3));

    ResetInstrumentRecordForWindow(1);

    const InstrumentRecord& record = window.Record;
    EXPECT_FALSE(window.OnPort.SensorOnPort());
    EXPECT_FALSE(record.CalLoaded);
    EXPECT_EQ(record.State, StateNoConnection);
    EXPECT_EQ(record.Instrument.DeviceType, DeviceUnknown);
    EXPECT_EQ(record.Instrument.Serial, "");
    EXPECT_EQ(record.CommPort, 0);
    // Nothing of the previous window's command, transfer or input carries over.
    EXPECT_EQ(window.OutgoingText, "");
    EXPECT_EQ(record.PendingCommand, "");
    EXPECT_EQ(record.ReplyCount, 0);
    EXPECT_EQ(record.ReplyLines[0], "");
    EXPECT_FALSE(record.IDReceived || record.GCFReceived || record.SampleParamsReceived);
    EXPECT_EQ(record.InputBuffer, "");
    EXPECT_EQ(window.Probed.State, StateNoConnection);
    EXPECT_FALSE(record.XModemActive);
    EXPECT_EQ(record.XModem.State, XmIdle);
    EXPECT_FALSE(record.Downloading);
    EXPECT_EQ(record.Files.RawFileNum, 0);
    EXPECT_EQ(record.Files.DatFileNum, 0);
    EXPECT_EQ(record.Files.RawFileName, "");
    EXPECT_EQ(record.Files.LoadedDatFile, "");
    EXPECT_EQ(window.Queue.size(), 0);
    EXPECT_EQ(window.TerminalQueue.size(), 0);
    EXPECT_EQ(window.InputCounters.IdleTicks, 0);
    EXPECT_EQ(window.InputCounters.DroppedDataLines, 0);
    // Error reporting is the one flag here whose fresh value is true; the busy window had switched
    // it off.
    EXPECT_TRUE(window.fReportErrors);
    // The old window's port is closed; the new window gets a link of its own.
    EXPECT_FALSE(links.IsPortOpen(3));
    // The count is read before Link() is called, because that call is what makes the new link. The
    // reset only drops the old one, so the first use raises the count by exactly one.
    const int linksBefore = links.LinksMade();
    EXPECT_FALSE(window.Link().PortOpen());
    EXPECT_EQ(links.LinksMade(), linksBefore + 1);
    // References other holders may share stay the same objects.
    EXPECT_EQ(record.Calibration, calibration);
    // Comparing shared pointers compares the objects they point to, so an equal but newly made
    // queue would fail here.
    EXPECT_EQ(record.DirQueue, dirQueue);
    // Other slots are untouched.
    EXPECT_EQ(Window(2).Record.PendingCommand, "DIR");
    EXPECT_EQ(Window(2).OutgoingText, "DIR\r");
}

TEST_F(WindowContextTest, ALinkMadeBeforeAnotherFactoryIsReplaced)
{
    WindowContext& window = Window(5);
    window.Link().SetCommPort(2);
    window.Link().SetPortOpen(true);
    {
        // The inner factory takes over while the window still holds an open link of the outer one.
        // Asking the window for its link must then give a closed one made by the inner factory,
        // with port 2 of the outer factory closed.
        ScopedFakeSerialLinks other({7});
        EXPECT_FALSE(window.Link().PortOpen());
        EXPECT_EQ(other.LinksMade(), 1);
        EXPECT_FALSE(links.IsPortOpen(2));
        window.Link().SetCommPort(7);
        window.Link().SetPortOpen(true);
        // The new link works with the inner factory's port 7, so the window is not just left with
        // a dead link.
        EXPECT_TRUE(other.IsPortOpen(7));
    }
    // Back to the fixture's factory: the link of the inner one is gone.
    EXPECT_FALSE(window.Link().PortOpen());
}

// A bare record is used, outside any slot. It starts without calibration and queue; the first
// Ensure call makes the object and later calls return the same one, so references already handed
// out stay valid.
TEST(InstrumentRecordTest, ReferencesAreCreatedOnceByWhoeverNeedsThemFirst)
{
    InstrumentRecord record;
    ASSERT_EQ(record.Calibration, nullptr);
    CalibrationDataClass& calibration = EnsureCalibration(record);
    EXPECT_EQ(&EnsureCalibration(record), &calibration);
    EXPECT_EQ(record.Calibration.get(), &calibration);

    ASSERT_EQ(record.DirQueue, nullptr);
    StringQueue& queue = EnsureDirQueue(record);
    EXPECT_EQ(&EnsureDirQueue(record), &queue);
    // The directory queue has a smaller limit than the line queues: of 250 lines added, 199
    // remain.
    for (int line = 0; line < 250; ++line)
        queue.Add(QString::number(line));
    EXPECT_EQ(queue.size(), 199);
}

} // namespace
