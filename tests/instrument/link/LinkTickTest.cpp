// The link's part of the tick as the tests' tick runs it: a command leaves at
// its sensor's pace, a few characters a tick, and text the link refuses
// stays waiting.

#include "instrument/link/LinkTick.h"

#include "instrument/WindowContext.h"
#include "instrument/commands/CommandSenders.h"
#include "support/FakeSerialLink.h"
#include "support/instrument/SensorWindows.h"
#include "util/SerialLink.h"

#include <gtest/gtest.h>

namespace {

class LinkTickTest : public ::testing::Test {
protected:
    static constexpr int Slot = 3;

    void SetUp() override { ResetWindow(Slot); }
    void TearDown() override { ResetWindow(Slot); }

    // The window with its port open, connected to a sensor of the type.
    FakeSerialLink& Connect(DeviceType type, const char* firmware, InstState state)
    {
        WindowContext& window = Window(Slot);
        window.Link().SetCommPort(1);
        window.Link().SetPortOpen(true);
        MarkConnected(Slot, type);
        window.Record.Instrument.Firmware = QString::fromLatin1(firmware);
        window.Record.State = state;
        return AsFake(window.Link());
    }

    ScopedFakeSerialLinks links;
};

// What the sensor receives in each tick after a command of the command table.
TEST_F(LinkTickTest, ACommandReachesTheSensorAFewCharactersATick)
{
    struct Case {
        const char* what;
        DeviceType type;
        const char* firmware;
        InstState state;
        const char* command;
        const char* arguments;
        QList<QByteArray> perTick;
    };
    const Case cases[] = {
        {"Lumivane, ten a tick",
         DeviceLumivane6,
         "",
         StateStopped,
         "SETDATE",
         "06/15/05 10:20:30\r",
         {"TIME,06/15", "/05 10:20:", "30\r\r"}},
        {"Nerio above 1.01, twenty a tick",
         DeviceNerio4,
         "1.02",
         StateStopped,
         "SETDATE",
         "06/15/05 10:20:30\r",
         {"TIME,06/15/05 10:20:", "30\r\r"}},
        {"c-Corvo, one a tick", DeviceCCorvo, "", StateStopped, "VER", "", {"V", "E", "R", "\r"}},
        {"a sleeping Nerio is woken one character a tick",
         DeviceNerio4,
         "1.02",
         StateSleeping,
         "SETSLEEP",
         "",
         {"\r", "\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWindow(Slot);
        FakeSerialLink& sensor = Connect(c.type, c.firmware, c.state);
        InstrumentRecord& record = Window(Slot).Record;
        ASSERT_TRUE(SendInstrumentCommand(QString::fromLatin1(c.command), Window(Slot),
                                          QString::fromLatin1(c.arguments)));
        record.LastCommandTime = 1.0; // the command was begun; its text has not left yet
        for (int tick = 0; tick < c.perTick.size(); ++tick) {
            EXPECT_EQ(record.LastCommandTime, 1.0) << "stamped before the last character, tick " << tick;
            TestTick(Slot);
            EXPECT_EQ(sensor.TakeWritten(), c.perTick[tick]) << "tick " << tick;
        }
        EXPECT_TRUE(Window(Slot).OutgoingText.isEmpty());
        EXPECT_GT(record.LastCommandTime, 1.0);
        TestTick(Slot);
        EXPECT_EQ(sensor.TakeWritten(), QByteArray()) << "nothing more after the command";
    }
}

// While an attempt probes the port, the pace follows the device there as
// its lines say, not the window's state (which is its own sensor's): a
// device that says it is sleeping is sent one character a tick.
TEST_F(LinkTickTest, TheDeviceBeingProbedSetsThePace)
{
    struct Case {
        const char* what;
        InstState windowState; // left from before the attempt
        QByteArray deviceSays;
        QList<QByteArray> perTick;
    };
    const Case cases[] = {
        {"the window's sensor slept, the device says nothing", StateSleeping, "", {"STOP\rID\r"}},
        {"the device says it sleeps",
         StateNoConnection,
         "Sleeping\r\n",
         {"S", "T", "O", "P", "\r", "I", "D", "\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWindow(Slot);
        FakeSerialLink& device = Connect(DeviceNerio4, "1.02", c.windowState);
        WindowContext& window = Window(Slot);
        window.OnPort.AttemptBegun();
        device.Receive(c.deviceSays);
        TestTick(Slot);
        EXPECT_EQ(window.Record.State, c.windowState);
        window.OutgoingText = QStringLiteral("STOP\rID\r");
        for (int tick = 0; tick < c.perTick.size(); ++tick) {
            TestTick(Slot);
            EXPECT_EQ(device.TakeWritten(), c.perTick[tick]) << "tick " << tick;
        }
        EXPECT_TRUE(window.OutgoingText.isEmpty());
    }
}

// The port is closed (a device found gone closes it): the text waits for
// whoever takes the loss, and nothing fails.
TEST_F(LinkTickTest, TextForAClosedPortStaysWaiting)
{
    WindowContext& window = Window(Slot);
    window.Record.Instrument.DeviceType = DeviceLumivane6;
    window.OutgoingText = "START\r";
    window.Record.LastCommandTime = 3;
    EXPECT_NO_THROW(SendOutgoingText(window));
    EXPECT_EQ(window.OutgoingText, "START\r");
    EXPECT_EQ(window.Record.LastCommandTime, 3);
}

// Why a calibration image could not be loaded reaches the tick's caller in the
// tick that received it.
TEST_F(LinkTickTest, AnImageThatCannotBeLoadedIsToldInItsTick)
{
    Connect(DeviceCCorvo, "", StateStopped);
    WindowContext& window = Window(Slot);
    window.Record.PendingCommand = "DUMPCFG";
    window.Record.XModemActive = true;
    window.ReadOut.DumpPhase = 1;
    window.Record.XModem.Block = QString(100, QChar(0x41));
    window.Record.XModem.BlockReady = true;
    QStringList told;
    const auto tell = [&](const OperationResult& result) {
        if (!result.message.isEmpty())
            told << result.message;
    };
    RunLinkTick(window, tell, {});
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().contains("holds 100 bytes instead of 128")) << told.front().toStdString();
    EXPECT_FALSE(window.Record.CalDumpDone);
    RunLinkTick(window, tell, {});
    EXPECT_EQ(told.size(), 1);
}

} // namespace
