// End to end on a simulated sensor behind a pseudo-terminal: what the
// sensor receives, tick by tick, of a command the window paces out.

#include "app/WindowTick.h"

#include "instrument/WindowContext.h"
#include "instrument/link/SerialPorts.h"
#include "support/FakeUserServices.h"
#include "support/SimulatedSensor.h"
#include "support/instrument/SensorWindows.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

class TickSensorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sensor.Start()) << sensor.ErrorText().toStdString();
        ports = std::make_unique<ScopedPortTable>(QMap<int, QString>{{1, sensor.DevicePath()}});
        WindowContext& window = Window(0);
        ResetWindow(window.Slot());
        window.Link().SetCommPort(1);
        window.Link().SetSettings(QStringLiteral("19200,N,8,1"));
        window.Link().SetPortOpen(true);
        window.Record.Instrument.DeviceType = DeviceLumivane6;
        window.Record.State = StateStopped;
        // Six version questions and a CR: 25 characters.
        window.OutgoingText = QStringLiteral("VER\rVER\rVER\rVER\rVER\rVER\r\r");
        ASSERT_EQ(window.OutgoingText.size(), 25);
    }
    void TearDown() override { ResetWindow(0); }

    // Runs one tick and returns how much the sensor has received in all once
    // the tick's characters have arrived.
    qsizetype TickAndReceive(qsizetype expected)
    {
        RunWindowTick(0);
        sensor.WaitForReceivedSize(expected, 2s);
        std::this_thread::sleep_for(30ms); // time for more than was due to show up
        return sensor.Received().size();
    }

    SimulatedSensor sensor{DeviceLumivane6};
    std::unique_ptr<ScopedPortTable> ports;
};

TEST_F(TickSensorTest, ALumivaneReceivesTenTenAndFiveCharacters)
{
    EXPECT_EQ(TickAndReceive(10), 10);
    EXPECT_EQ(TickAndReceive(20), 20);
    EXPECT_EQ(Window(0).Record.LastCommandTime, 0) << "stamped before the text ran out";
    EXPECT_EQ(TickAndReceive(25), 25);
    EXPECT_GT(Window(0).Record.LastCommandTime, 0);
    EXPECT_EQ(sensor.Received(), "VER\rVER\rVER\rVER\rVER\rVER\r\r");
}

TEST_F(TickSensorTest, ASleepingLumivaneReceivesOneCharacterPerTick)
{
    Window(0).Record.State = StateSleeping;
    for (qsizetype expected = 1; expected <= 5; ++expected)
        EXPECT_EQ(TickAndReceive(expected), expected);
    EXPECT_EQ(sensor.Received(), "VER\rV");
    EXPECT_EQ(Window(0).OutgoingText.size(), 20);
}

// The pty closes under the window mid-stream: every line read before stays
// read, the loss is told once with the port, and a sensor on the same port
// number later connects without a restart.
TEST_F(TickSensorTest, AHangUpIsToldOnceAndTheWindowConnectsAgain)
{
    FakeUserServices user;
    WindowContext& window = Window(0);
    window.OutgoingText.clear();
    window.OnPort.SensorBecameOwn(window.Record.Instrument);
    window.Record.CommPort = 1;
    window.Record.Instrument.Serial = QStringLiteral("LV6-7");
    sensor.Send("Ready\r\nStopped\r\n");
    QStringList lines;
    ASSERT_TRUE(PollUntil(
        [&] {
            RunWindowTick(0);
            while (window.TerminalQueue.size() > 0)
                lines << window.TerminalQueue.GetNext().Text;
            return lines.size() >= 2;
        },
        3s));
    sensor.HangUp();
    ASSERT_TRUE(PollUntil(
        [&] {
            RunWindowTick(0);
            return !window.OnPort.IsOwnSensor();
        },
        3s));
    QCoreApplication::processEvents();
    EXPECT_EQ(lines, (QStringList{"Ready", "Stopped"}));
    EXPECT_EQ(window.Record.State, StateConnectionLost);
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages()[0].contains(QStringLiteral("Com 1 (") + sensor.DevicePath() + u')'))
        << user.messages()[0].toStdString();

    SimulatedSensor second(DeviceLumivane6);
    ASSERT_TRUE(second.Start()) << second.ErrorText().toStdString();
    ports.reset();
    ScopedPortTable replugged({{1, second.DevicePath()}});
    QString error;
    ASSERT_EQ(OpenPort(window, 1, 19200, error), 0) << error.toStdString();
    window.Link().Output(QStringLiteral("VER\r"));
    EXPECT_TRUE(second.WaitForCommand(QStringLiteral("VER"), 30s));
    RunWindowTick(0);
    EXPECT_EQ(user.messages().size(), 1);
    window.Link().SetPortOpen(false);
}

} // namespace
