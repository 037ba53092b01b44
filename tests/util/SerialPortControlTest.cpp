/*
 * Runs SerialPortControl against a simulated sensor and checks the bytes in both directions, the
 * line settings, the break state, the error numbers and the loss of the device. A port table made
 * for each test leads port 2 to the simulator, and Open takes a control through number, settings,
 * opening and clearing. Data arrives some time after it is sent, so the tests poll with a time
 * limit instead of reading once. Refused operations throw SerialPortError, which ErrorNumberOf
 * turns into a number to compare.
 */
#include "util/SerialPortControl.h"
#include "support/SimulatedSensor.h"
#include "util/InstUtils.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Port 2 is the simulated sensor, port 5 names no device.
class SerialPortControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start()) << sim.ErrorText().toStdString();
        // Made only after Start has succeeded, since the table needs the device path of the
        // running simulator.
        ports = std::make_unique<ScopedPortTable>(QMap<int, QString>{{2, sim.DevicePath()}});
    }

    // The program's opening order.
    void Open(SerialPortControl& port, const QString& settings = QStringLiteral("19200,N,8,1"))
    {
        // The number has to be set before opening, because an open port refuses a new one with
        // SerialErrorPortOpen. Settings are accepted in either state.
        port.SetCommPort(2);
        port.SetSettings(settings);
        port.SetPortOpen(true);
        port.ClearInput();
    }

    // Input hands over whatever has arrived so far, which may be part of a reply, so the pieces
    // are joined until there are count characters. The result can be longer than count, and after
    // two seconds without enough it is shorter, which the caller's comparison then shows.
    QString ReadAtLeast(SerialPortControl& port, qsizetype count)
    {
        QString text;
        PollUntil(
            [&] {
                text += port.Input();
                return text.size() >= count;
            },
            2s);
        return text;
    }

    // Gives 0 when the action throws nothing. Exceptions of another type are not caught here and
    // fail the test by themselves.
    static int ErrorNumberOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const SerialPortError& error) {
            EXPECT_FALSE(error.description().isEmpty());
            return error.number();
        }
        return 0;
    }

    SimulatedSensor sim{DeviceLumivane6};
    // Declared after sim and therefore destroyed before it, so the table never outlives the device
    // it points to.
    std::unique_ptr<ScopedPortTable> ports;
};

TEST_F(SerialPortControlTest, EveryByteValuePassesBothWaysAsOneCharacter)
{
    SerialPortControl port;
    Open(port);
    ASSERT_TRUE(port.PortOpen());
    EXPECT_EQ(port.DevicePath(), sim.DevicePath());

    QString all;
    QByteArray bytes;
    for (int code = 0; code < 256; ++code) {
        // Code 200 becomes the character U+00C8 in the text and the byte 0xC8 on the line. The
        // range also holds carriage return, line feed and the flow control codes 17 and 19, which
        // a terminal line outside raw mode would change or swallow.
        all += QChar(static_cast<char16_t>(code));
        bytes.append(static_cast<char>(code));
    }
    sim.SetLoopback(true);
    port.Output(all);
    EXPECT_TRUE(PollUntil([&] { return port.OutBufferCount() == 0; }, 30s));
    // An empty output buffer does not yet mean that the sensor has read the bytes, so their
    // arrival is awaited separately.
    ASSERT_TRUE(sim.WaitForReceivedSize(256, 30s));
    EXPECT_EQ(sim.Received(), bytes);
    EXPECT_EQ(ReadAtLeast(port, 256), all);

    sim.SetLoopback(false);
    sim.Send(bytes);
    EXPECT_EQ(ReadAtLeast(port, 256), all);
    // Nothing may follow the 256 characters, such as a byte delivered twice.
    EXPECT_EQ(port.Input(), "");
}

TEST_F(SerialPortControlTest, TalksToTheSensorWithCommandText)
{
    SerialPortControl port;
    Open(port);
    port.Output(QStringLiteral("\r\rID\r"));
    // The expected beginning is 17 + 12 + 18 = 47 characters long, so 60 are enough to compare it
    // whole.
    const QString reply = ReadAtLeast(port, 60);
    EXPECT_TRUE(reply.startsWith("Identification:\r\nModel: LV6\r\nSerial: LV190342\r\n"))
        << reply.toStdString();
}

TEST_F(SerialPortControlTest, ASecondOpenOfTheSameDeviceIsAlreadyOpen)
{
    SerialPortControl first;
    SerialPortControl second;
    Open(first);
    second.SetCommPort(2);
    EXPECT_EQ(ErrorNumberOf([&] { second.SetPortOpen(true); }), SerialErrorPortAlreadyOpen);
    EXPECT_FALSE(second.PortOpen());
    // Opening an open control again is the same error.
    EXPECT_EQ(ErrorNumberOf([&] { first.SetPortOpen(true); }), SerialErrorPortAlreadyOpen);
    EXPECT_TRUE(first.PortOpen());

    first.SetPortOpen(false);
    EXPECT_FALSE(first.PortOpen());
    // The refused attempt left the number 2 in place, so closing the first control is all the
    // second one needs.
    second.SetPortOpen(true);
    EXPECT_TRUE(second.PortOpen());
}

TEST_F(SerialPortControlTest, RefusedOperationsCarryTheirNumbers)
{
    SerialPortControl port;
    port.SetCommPort(5);
    EXPECT_EQ(ErrorNumberOf([&] { port.SetPortOpen(true); }), SerialErrorInvalidPort);
    EXPECT_EQ(ErrorNumberOf([&] { port.Output("x"); }), SerialErrorPortNotOpen);
    EXPECT_EQ(ErrorNumberOf([&] { port.SetBreak(true); }), SerialErrorPortNotOpen);
    // Reading a closed port gives nothing rather than an error.
    EXPECT_EQ(port.Input(), "");
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_EQ(port.OutBufferCount(), 0);

    // Covers missing and surplus parts and a bad value in each position. No settings were made
    // before, so 9600,N,8,1 is what a new control starts with, and a refused text must leave it as
    // it is.
    for (const char* bad :
         {"", "19200", "fast,N,8,1", "0,N,8,1", "9600,X,8,1", "9600,N,9,1", "9600,N,8,3", "9600,N,8,1,1"}) {
        EXPECT_EQ(ErrorNumberOf([&] { port.SetSettings(bad); }), SerialErrorInvalidValue) << bad;
        EXPECT_EQ(port.Settings(), "9600,N,8,1");
    }

    Open(port);
    EXPECT_EQ(ErrorNumberOf([&] { port.SetCommPort(3); }), SerialErrorPortOpen);
    EXPECT_EQ(port.CommPort(), 2);
}

TEST_F(SerialPortControlTest, ABaudChangeWhileOpenReachesTheDevice)
{
    SerialPortControl port;
    Open(port, QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(sim.LineBaudRate(), 9600);
    port.SetSettings(QStringLiteral("57600,N,8,1"));
    EXPECT_EQ(port.Settings(), "57600,N,8,1");
    EXPECT_EQ(sim.LineBaudRate(), 57600);
    // A refused text changes nothing on the line.
    EXPECT_EQ(ErrorNumberOf([&] { port.SetSettings("fast,N,8,1"); }), SerialErrorInvalidValue);
    EXPECT_EQ(sim.LineBaudRate(), 57600);
    port.Output(QStringLiteral("VER\r"));
    // "Firmware version" has 16 characters, so 20 are enough for the comparison.
    EXPECT_TRUE(ReadAtLeast(port, 20).startsWith("Firmware version"));

    // Settings made while closed wait for the next open.
    port.SetPortOpen(false);
    port.SetSettings(QStringLiteral("4800,N,8,1"));
    port.SetPortOpen(true);
    EXPECT_EQ(sim.LineBaudRate(), 4800);
}

TEST_F(SerialPortControlTest, TheBreakHoldsUntilReleasedOrClosed)
{
    SerialPortControl port;
    Open(port);
    port.SetBreak(true);
    EXPECT_TRUE(port.Break());
    port.SetBreak(false);
    EXPECT_FALSE(port.Break());
    // Set once more so that closing the port, not SetBreak(false), has to end the break.
    port.SetBreak(true);
    port.SetPortOpen(false);
    EXPECT_FALSE(port.Break());
}

TEST_F(SerialPortControlTest, ClearingDropsWaitingInput)
{
    SerialPortControl port;
    Open(port);
    sim.Send("0123456789");
    ASSERT_TRUE(PollUntil([&] { return port.InBufferCount() == 10; }, 30s));
    EXPECT_EQ(port.Input(), "0123456789");
    EXPECT_EQ(port.InBufferCount(), 0);

    sim.Send("stale");
    // The text must have arrived before the clearing; otherwise it could come in afterwards and be
    // read in front of "fresh".
    ASSERT_TRUE(PollUntil([&] { return port.InBufferCount() == 5; }, 30s));
    port.ClearInput();
    EXPECT_EQ(port.InBufferCount(), 0);
    sim.Send("fresh");
    EXPECT_EQ(ReadAtLeast(port, 5), "fresh");
}

TEST_F(SerialPortControlTest, ASensorThatHangsUpClosesThePort)
{
    SerialPortControl port;
    Open(port);
    sim.Send("last words\r\n");
    EXPECT_EQ(ReadAtLeast(port, 12), "last words\r\n");

    sim.HangUp();
    // The tick keeps polling; the port must not report the loss forever.
    EXPECT_TRUE(PollUntil(
        [&] {
            // Here reading is what may discover the loss; the next test leaves Input out.
            port.Input();
            return !port.PortOpen();
        },
        2s));
    EXPECT_EQ(port.Input(), "");
    EXPECT_EQ(port.DevicePath(), "");
    EXPECT_EQ(ErrorNumberOf([&] { port.Output("STOP\r"); }), SerialErrorPortNotOpen);
    // Closing a port that the loss has already closed must pass without an error.
    EXPECT_NO_THROW(port.SetPortOpen(false));
    // The device path may already name another program's pseudo-terminal, so
    // it is not opened again here.
}

TEST_F(SerialPortControlTest, TheEventLoopAloneNoticesAHangUp)
{
    SerialPortControl port;
    Open(port);
    sim.HangUp();
    // From the moment the port reads closed it reads lost too: a download or
    // a probe that looks in between must not take the loss for a close.
    bool lostWhenClosed = false;
    EXPECT_TRUE(PollUntil(
        [&] {
            if (port.PortOpen())
                return false;
            // Read in the same pass that first finds the port closed, so a DeviceLost that turned
            // true only later would be caught.
            lostWhenClosed = port.DeviceLost();
            return true;
        },
        30s));
    EXPECT_TRUE(lostWhenClosed);
}

} // namespace
