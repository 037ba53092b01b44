// The XMODEM receiver of a main window: the answers go to the window's serial
// port and the window's input is freed when a transfer ends.

#include "instrument/WindowXModem.h"
#include "instrument/InstrumentRecord.h"
#include "support/SimulatedSensor.h"
#include "support/SimulatedSensorLines.h"
#include "util/SerialPortControl.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Steps the XMODEM receiver by hand, mostly against a simulated sensor on a port of window 2. The
// fixture opens that port and clears the window's record; Dump sends the command, takes in the
// echo and steps the receiver until it is idle. The tests then compare the received block, the
// emptied input and the sensor's own counts. Latin-1 turns each byte into one character, so raw
// bytes can be compared with the block's text.
QString Latin1(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

// The bytes run 11, 48, 85 and so on, wrapping at 256: the eighth is 7 * 37 + 11 = 270, kept as
// 14. As 37 is odd, no value repeats within 256 bytes, so a lost or shifted byte shows up.
QByteArray ImageBytes()
{
    QByteArray data;
    for (int i = 0; i < XModemDataSize; ++i)
        data.append(static_cast<char>((i * 37 + 11) & 0xFF));
    return data;
}

// The whole exchange against the simulated Corvo, one step per "tick".
class XModemWithSensorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start()) << sim.ErrorText().toStdString();
        ports = std::make_unique<ScopedPortTable>(QMap<int, QString>{{1, sim.DevicePath()}});
        SerialPortControl& port = WindowSerialPort(Window);
        port.SetCommPort(1);
        port.SetSettings("19200,N,8,1");
        port.SetPortOpen(true);
        port.ClearInput();
        // The records are shared by all tests in the program, so the window's is replaced by a
        // fresh one.
        InstInfo[Window] = InstrumentRecord{};
    }
    void TearDown() override { WindowSerialPort(Window).SetPortOpen(false); }

    // Sends "dumpcfg", waits for the echo, then runs the receiver the way
    // the input side does until it is idle again.
    void Dump()
    {
        SerialPortControl& port = WindowSerialPort(Window);
        InstrumentRecord& record = InstInfo[Window];
        port.Output("dumpcfg\r");
        // A failed assertion here leaves only Dump, not the test that called it; the receiver is
        // then not started.
        ASSERT_TRUE(PollUntil(
            [&] {
                record.InputBuffer += port.Input();
                return record.InputBuffer.contains("dumpcfg\r");
            },
            2s));
        // The receiver starts only once the echo is in, so that the echo's characters are not
        // handed to it as part of a block.
        record.XModem.State = XmStart;
        PollUntil(
            [&] {
                // Each chunk goes both to the window's input and to the receiver, and the receiver
                // empties the input when the transfer ends.
                const QString chunk = port.Input();
                record.InputBuffer += chunk;
                XModemReceiveStep(record.XModem, chunk, Window);
                // The receiver counts its time-out in steps, so the pause gives the sensor real
                // time to answer before the steps run out.
                std::this_thread::sleep_for(3ms);
                return record.XModem.State == XmIdle;
            },
            5s);
    }

    static constexpr int Window = 2;
    SimulatedSensor sim{DeviceACorvo};
    std::unique_ptr<ScopedPortTable> ports;
};

TEST_F(XModemWithSensorTest, ReceivesTheImage)
{
    sim.SetCalibrationImage(ImageBytes());
    Dump();
    const InstrumentRecord& record = InstInfo[Window];
    EXPECT_EQ(record.XModem.State, XmIdle);
    EXPECT_TRUE(record.XModem.BlockReady);
    EXPECT_EQ(record.XModem.Block, Latin1(ImageBytes()));
    EXPECT_EQ(record.InputBuffer, "");
    // The sensor may note the end of the dump a little after the receiver is idle, so its count is
    // waited for.
    EXPECT_TRUE(sim.WaitForCompletedDumps(1, 2s));
    EXPECT_EQ(sim.BlockSends(), 1);
}

TEST_F(XModemWithSensorTest, RecoversFromABadBlockAndACutOffOne)
{
    sim.SetXModemFaults(1, 1);
    Dump();
    const InstrumentRecord& record = InstInfo[Window];
    EXPECT_TRUE(record.XModem.BlockReady);
    EXPECT_EQ(record.XModem.Block, Latin1(SensorLines::DefaultCorvoImage(DeviceACorvo, sim.Serial())));
    EXPECT_EQ(record.XModem.BlockNum, 2); // the repetition after the time-out counts no new block
    EXPECT_TRUE(sim.WaitForCompletedDumps(1, 2s));
    // The three sends are the bad block, the cut-off one and the good one.
    EXPECT_EQ(sim.BlockSends(), 3);
}

TEST_F(XModemWithSensorTest, ASilentSensorLeavesTheWindowIdle)
{
    sim.SetSilent(true);
    InstrumentRecord& record = InstInfo[Window];
    record.InputBuffer = "half a line";
    record.XModem.State = XmStart;
    // No pause is needed, as the time-out counts calls. The loop allows one step more than the
    // limit, for the step that starts the transfer.
    for (int tick = 0; tick <= XModemTimeoutTicks && record.XModem.State != XmIdle; ++tick)
        XModemReceiveStep(record.XModem, WindowSerialPort(Window).Input(), Window);
    EXPECT_EQ(record.XModem.State, XmIdle);
    EXPECT_EQ(record.InputBuffer, "");
    EXPECT_TRUE(sim.WaitForReceivedSize(1, 2s));
    EXPECT_EQ(sim.Received(), "C");
}

TEST(XModemWindowTest, CancelFreesTheWindowsInputAndOnlyMainWindowsHavePorts)
{
    InstrumentRecord& record = InstInfo[4];
    record.XModem.State = XmReceiving;
    record.XModem.Buffer = "\x01\x01";
    // This is the start of a first block: the start byte, block number 1 and its complement 0xfe.
    record.InputBuffer = "\x01\x01\xfe";
    XModemCancel(4);
    EXPECT_EQ(record.XModem.State, XmIdle);
    EXPECT_EQ(record.InputBuffer, "");
    XModemState xm;
    // In the start state the step has an answer to send, which needs the window's port; 6 is the
    // first number without one.
    xm.State = XmStart;
    EXPECT_THROW(XModemReceiveStep(xm, "", 6), std::out_of_range);
    EXPECT_THROW(XModemCancel(6), std::out_of_range);
    // No fixture cleans up here, so the shared record is restored by hand.
    InstInfo[4] = InstrumentRecord{};
}

} // namespace
