// The XMODEM receiver of a main window: the answers go to the window's serial
// link and the window's input is freed when a transfer ends. The exchange is
// scripted byte by byte on an in-memory link, and run once end to end against
// the simulated Corvo on a pseudo-terminal.

#include "instrument/link/WindowXModem.h"
#include "instrument/WindowContext.h"
#include "support/FakeSerialLink.h"
#include "support/SimulatedSensor.h"
#include "support/SimulatedSensorLines.h"
#include "support/processing/XModemFrames.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

QString Latin1(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

const QByteArray C(1, XmCrcRequest);
const QByteArray Ack(1, XmAck);
const QByteArray Nak(1, XmNak);
const QByteArray Eot(1, XmEot);

// The window's tick as far as the receiver goes: what the link received goes
// into the window's input line and to the receiver.
class XModemOnWindowLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.ResetForNewWindow();
        window.Link().SetCommPort(1);
        window.Link().SetPortOpen(true);
        window.Record.XModemActive = true;
        window.Record.XModem.State = XmStart;
    }
    void TearDown() override { window.ResetForNewWindow(); }

    FakeSerialLink& Sensor() { return AsFake(window.Link()); }

    void Tick(const QByteArray& arriving = {})
    {
        Sensor().Receive(arriving);
        const QString received = window.Link().Input();
        window.Record.InputBuffer += received;
        XModemReceiveStep(window, received);
    }

    // The sensor sends and then waits a tick for the answer.
    void SendAndWait(const QByteArray& bytes)
    {
        Tick(bytes);
        Tick();
    }

    ScopedFakeSerialLinks links;
    WindowContext& window = Window(3);
};

TEST_F(XModemOnWindowLinkTest, ABlockSplitAtAwkwardPlacesArrivesWhole)
{
    const QByteArray frame = XModemFrame(XModemImageBytes());
    Tick();
    EXPECT_EQ(Sensor().TakeWritten(), C);
    // Noise before the block, then the block in pieces: its first byte
    // alone, one cut inside the data, one between the CRC bytes.
    for (const QByteArray& piece :
         {QByteArray("\x7f\x00", 2) + frame.left(1), frame.mid(1, 60), frame.mid(61, 71), frame.mid(132)}) {
        EXPECT_EQ(Sensor().Written(), "");
        Tick(piece);
    }
    EXPECT_EQ(Sensor().TakeWritten(), Ack);
    EXPECT_TRUE(window.Record.XModem.BlockReady);
    Tick(Eot);
    EXPECT_EQ(Sensor().TakeWritten(), Ack);
    EXPECT_EQ(window.Record.XModem.State, XmIdle);
    EXPECT_EQ(window.Record.XModem.Block, Latin1(XModemImageBytes()));
    // The transfer bytes do not stay in the window's input line.
    EXPECT_EQ(window.Record.InputBuffer, "");
}

TEST_F(XModemOnWindowLinkTest, ABadBlockIsRefusedAndItsRepetitionTaken)
{
    Tick();
    SendAndWait(XModemFrame(XModemImageBytes(), true));
    EXPECT_EQ(Sensor().Written(), C + Nak);
    EXPECT_EQ(window.Record.XModem.Block, "");
    SendAndWait(XModemFrame(XModemImageBytes()));
    Tick(Eot);
    EXPECT_EQ(Sensor().Written(), C + Nak + Ack + Ack);
    EXPECT_EQ(window.Record.XModem.Block, Latin1(XModemImageBytes()));
    EXPECT_EQ(window.Record.XModem.BlockNum, 2);
}

TEST_F(XModemOnWindowLinkTest, ACutOffBlockIsAskedForAgainAfterFiveSeconds)
{
    Tick();
    Tick(XModemFrame(XModemImageBytes()).left(100));
    for (int tick = 1; tick < XModemTimeoutTicks; ++tick)
        Tick();
    EXPECT_EQ(Sensor().Written(), C);
    Tick();
    EXPECT_EQ(Sensor().TakeWritten(), C + Nak);
    SendAndWait(XModemFrame(XModemImageBytes()));
    Tick(Eot);
    EXPECT_EQ(Sensor().Written(), Ack + Ack);
    EXPECT_TRUE(window.Record.XModem.BlockReady);
}

TEST_F(XModemOnWindowLinkTest, ALinkThatVanishesMidTransferStopsTheAnswersOnly)
{
    Tick();
    Tick(XModemFrame(XModemImageBytes()).left(50));
    Sensor().Vanish();
    // The receiver keeps stepping to its end without a port to answer on.
    for (int tick = 0;
         tick <= XModemTimeoutTicks * (XModemMaxRetries + 1) && window.Record.XModem.State != XmIdle; ++tick)
        EXPECT_NO_THROW(Tick());
    EXPECT_EQ(window.Record.XModem.State, XmIdle);
    EXPECT_FALSE(window.Record.XModem.BlockReady);
    EXPECT_EQ(Sensor().Written(), C);
    EXPECT_EQ(window.Record.InputBuffer, "");
}

// The whole exchange against the simulated Corvo, one step per "tick".
class XModemWithSensorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start()) << sim.ErrorText().toStdString();
        ports = std::make_unique<ScopedPortTable>(QMap<int, QString>{{1, sim.DevicePath()}});
        ResetInstrumentRecordForWindow(Window);
        SerialLink& port = WindowSerialPort(Window);
        port.SetCommPort(1);
        port.SetSettings("19200,N,8,1");
        port.SetPortOpen(true);
        port.ClearInput();
    }
    void TearDown() override { ResetInstrumentRecordForWindow(Window); }

    // Sends "dumpcfg", waits for the echo, then runs the receiver the way
    // the input side does until it is idle again.
    void Dump()
    {
        SerialLink& port = WindowSerialPort(Window);
        InstrumentRecord& record = InstInfo(Window);
        port.Output("dumpcfg\r");
        ASSERT_TRUE(PollUntil(
            [&] {
                record.InputBuffer += port.Input();
                return record.InputBuffer.contains("dumpcfg\r");
            },
            2s));
        record.XModem.State = XmStart;
        PollUntil(
            [&] {
                const QString chunk = port.Input();
                record.InputBuffer += chunk;
                XModemReceiveStep(::Window(Window), chunk);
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
    sim.SetCalibrationImage(XModemImageBytes());
    Dump();
    const InstrumentRecord& record = InstInfo(Window);
    EXPECT_EQ(record.XModem.State, XmIdle);
    EXPECT_TRUE(record.XModem.BlockReady);
    EXPECT_EQ(record.XModem.Block, Latin1(XModemImageBytes()));
    EXPECT_EQ(record.InputBuffer, "");
    EXPECT_TRUE(sim.WaitForCompletedDumps(1, 30s));
    EXPECT_EQ(sim.BlockSends(), 1);
}

TEST_F(XModemWithSensorTest, RecoversFromABadBlockAndACutOffOne)
{
    sim.SetXModemFaults(1, 1);
    Dump();
    const InstrumentRecord& record = InstInfo(Window);
    EXPECT_TRUE(record.XModem.BlockReady);
    EXPECT_EQ(record.XModem.Block, Latin1(SensorLines::DefaultCorvoImage(DeviceACorvo, sim.Serial())));
    EXPECT_EQ(record.XModem.BlockNum, 2); // the repetition after the time-out counts no new block
    EXPECT_TRUE(sim.WaitForCompletedDumps(1, 30s));
    EXPECT_EQ(sim.BlockSends(), 3);
}

TEST_F(XModemWithSensorTest, ASilentSensorLeavesTheWindowIdle)
{
    sim.SetSilent(true);
    InstrumentRecord& record = InstInfo(Window);
    record.InputBuffer = "half a line";
    record.XModem.State = XmStart;
    for (int tick = 0; tick <= XModemTimeoutTicks && record.XModem.State != XmIdle; ++tick)
        XModemReceiveStep(::Window(Window), WindowSerialPort(Window).Input());
    EXPECT_EQ(record.XModem.State, XmIdle);
    EXPECT_EQ(record.InputBuffer, "");
    EXPECT_TRUE(sim.WaitForReceivedSize(1, 30s));
    EXPECT_EQ(sim.Received(), "C");
}

TEST(XModemWindowTest, CancelFreesTheWindowsInputAndOnlyMainWindowsHavePorts)
{
    InstrumentRecord& record = InstInfo(4);
    record.XModem.State = XmReceiving;
    record.XModem.Buffer = "\x01\x01";
    record.InputBuffer = "\x01\x01\xfe";
    XModemCancel(Window(4));
    EXPECT_EQ(record.XModem.State, XmIdle);
    EXPECT_EQ(record.InputBuffer, "");
    EXPECT_THROW(XModemReceiveStep(Window(6), ""), std::out_of_range);
    EXPECT_THROW(XModemCancel(Window(6)), std::out_of_range);
    ResetInstrumentRecordForWindow(4);
}

} // namespace
