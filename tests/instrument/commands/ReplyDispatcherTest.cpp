// The dispatcher's short replies: wake-up, store confirmations, version,
// the names that need no parsing, and the baud-rate switch.

#include "instrument/commands/ReplyDispatcher.h"
#include "ReplyFixture.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandSenders.h"
#include "support/DeviceTypePrinting.h"
#include "support/FakeSerialLink.h"
#include "support/TestEnvironment.h"
#include "util/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

// Runs short replies through the dispatcher and checks which of them complete a command, which
// leave it pending and what they change in the record. The pending command's name selects how the
// lines are read, so the same line can finish one command and mean nothing to another. The last
// test goes further and drives a fake serial link, since changing the baud rate depends on whether
// the command has already left the window.
class ReplyDispatcherTest : public ReplyFixture<2> {};

TEST_F(ReplyDispatcherTest, StoreConfirmationsAreCaseSensitive)
{
    Dispatch("STORECCL", {"storeccl", "..ok"});
    // The lower-case "..ok" does not count, and neither does the echoed command name.
    EXPECT_FALSE(record().CCLReceived);
    Dispatch("STORECCL", {"..OK"});
    EXPECT_TRUE(record().CCLReceived);
    EXPECT_EQ(record().PendingCommand, "");
    EXPECT_FALSE(record().GCFReceived);
    // The command name itself may be in lower case, and the confirmation may share a line with the
    // echo.
    Dispatch("storegcf", {"storegcf ..OK"});
    EXPECT_TRUE(record().GCFReceived);
}

TEST_F(ReplyDispatcherTest, AWakingSensorSaysSo)
{
    for (const char* line : {"Ready", "woke up", "Waking", "LV6 here", "lv4"}) {
        // The round before left the state at StateWaking, so it is put back to sleeping; otherwise
        // one recognised line would hide that the next is not.
        record().State = StateSleeping;
        Dispatch("WAKE", {"noise", line});
        EXPECT_EQ(record().State, StateWaking) << line;
        EXPECT_EQ(record().PendingCommand, "") << line;
    }
    record().State = StateSleeping;
    Dispatch("WAKE", {"zzz"});
    EXPECT_EQ(record().State, StateSleeping);
    EXPECT_EQ(record().PendingCommand, "WAKE");
}

TEST_F(ReplyDispatcherTest, TheVersionIsKeptWithAPointAndTheCommandStaysPending)
{
    // Under a locale with a decimal comma, a version turned into text the local way would read
    // "1,85"; it has to stay "1.85".
    const ScopedLocale german(DecimalCommaLocale());
    Dispatch("VER", {"VER", "Firmware version 1.85"});
    EXPECT_EQ(record().Instrument.Firmware, "1.85");
    EXPECT_EQ(record().PendingCommand, "VER");
    Dispatch("ver", {"FIRMWARE 2"});
    EXPECT_EQ(record().Instrument.Firmware, "2");
}

TEST_F(ReplyDispatcherTest, RepliesThatNeedNoParsingStayPending)
{
    for (const char* name : {"DOWNLOAD", "SLEEP", "ECHOON", "ECHOOFF", "START", "STOP", "typed line", ""}) {
        record().State = StateStopped;
        // Under their own commands some of these lines have an effect: "Ready" wakes a sensor and
        // "..OK" confirms a store. Here all eight must stay in the reply store untouched.
        Dispatch(name, {"Ready", "..OK", "Cal Time: 1", "' G5", "' ChRep", "[End]", "DUMPCFG",
                        "06/15/05 10:20:30"});
        EXPECT_EQ(record().PendingCommand, name) << name;
        EXPECT_EQ(record().ReplyCount, 8) << name;
        EXPECT_EQ(record().State, StateStopped) << name;
        EXPECT_FALSE(record().GCFReceived || record().CCLReceived || record().CCFReceived ||
                     record().ClockReceived || record().CalLoaded || record().CalDumpDone)
            << name;
    }
    EXPECT_EQ(Window(Slot).ReadOut.DumpPhase, 0);
}

TEST_F(ReplyDispatcherTest, TheBaudRateSwitchesOnlyOnceTheCommandIsOut)
{
    // With the settings emptied, the stored baud rate checked at the end can come from this switch
    // alone.
    ClearAllSettings();
    ScopedFakeSerialLinks links;
    WindowContext& window = Window(Slot);
    SerialLink& link = window.Link();
    link.SetSettings("19200,N,8,1");
    link.SetPortOpen(true);
    FakeSerialLink& sensor = AsFake(link);
    MarkConnected(Slot, DeviceLumivane4);

    ASSERT_TRUE(SendInstrumentCommand("BAUD", Window(Slot), "38400"));
    // The record takes the new rate as soon as the command is queued, while the port keeps the old
    // one until the command is out.
    EXPECT_EQ(record().BaudRate, 38400);
    sensor.Receive("junk at the old rate");
    ProcessCommandReply(window); // "BAUD,38400" still waits to be sent
    // Switching now would send "BAUD,38400" at 38400 to a sensor that still listens at 19200.
    EXPECT_EQ(link.Settings(), "19200,N,8,1");
    EXPECT_EQ(record().PendingCommand, "BAUD");

    ASSERT_TRUE(TickUntilSent(Slot)); // sends it
    EXPECT_EQ(sensor.TakeWritten(), "BAUD,38400\r");
    sensor.Receive("more junk");
    ProcessCommandReply(window); // the next tick
    EXPECT_EQ(sensor.AppliedSettings().last(), "38400,N,8,1");
    // Bytes that came in around the switch were sent at the old rate and are dropped with it, so
    // they cannot be taken for a reply.
    EXPECT_EQ(link.InBufferCount(), 0);
    EXPECT_EQ(record().PendingCommand, "");
    EXPECT_EQ(GetSetting("Connection", "Baud"), "38400");
    EXPECT_EQ(window.OutgoingText, "\r\r");
}

} // namespace
