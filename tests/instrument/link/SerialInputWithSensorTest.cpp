// The input side end to end: a simulated sensor on a pseudo-terminal streams
// data lines and a message, and the window's ticks read them off the real
// serial link, whenever and in whatever pieces the system delivers them.

#include "SerialInputTestSupport.h"

#include "datafiles/LogFile.h"
#include "processing/LineTypes.h"
#include "support/SimulatedSensor.h"

#include <QFile>
#include <QTemporaryDir>

using namespace std::chrono_literals;

TEST(SerialInputWithSensorTest, AStreamingSensorReachesTheQueuesTheLogAndTheMessageWindow)
{
    SimulatedSensor sim(DeviceLumivane6);
    ASSERT_TRUE(sim.Start()) << sim.ErrorText().toStdString();
    ScopedPortTable ports({{1, sim.DevicePath()}});
    FakeUserServices user;
    FakeMessageSink messages;
    WindowContext& window = Window(3);
    window.ResetForNewWindow();
    window.Record.Instrument.Serial = sim.Serial();
    SerialLink& port = window.Link();
    port.SetCommPort(1);
    port.SetSettings("19200,N,8,1");
    port.SetPortOpen(true);
    port.ClearInput();
    window.OnPort.SensorBecameOwn(window.Record.Instrument);
    QTemporaryDir folder;
    const QString path = folder.filePath("untitled13.raw");
    auto log = std::make_shared<LogFile>(path);
    ASSERT_TRUE(log->Open(QIODevice::Truncate));
    AttachRawLog(window.Record.Files, log);

    sim.SetDataInterval(2ms);
    sim.SetSampling(true);
    ASSERT_TRUE(PollUntil(
        [&] {
            ProcessSerialInput(window);
            return window.Queue.size() >= 30;
        },
        5s));
    sim.SetSampling(false);
    sim.Send("!Battery low\r\n");
    // Everything sent has arrived once the message has and two quiet ticks
    // passed.
    ASSERT_TRUE(PollUntil(
        [&] {
            ProcessSerialInput(window);
            return !messages.shown.isEmpty() && !window.Record.InputBusy;
        },
        5s));

    EXPECT_EQ(messages.shown, QStringList{sim.Serial() + ": Battery low"});
    QStringList terminal;
    QByteArray expectedLog;
    while (window.TerminalQueue.size() > 0) {
        terminal << window.TerminalQueue.GetNext().Text;
        expectedLog += terminal.back().toLatin1() + "\r\n";
    }
    EXPECT_EQ(terminal.back(), "!Battery low");
    const int dataLines = window.Queue.size();
    EXPECT_EQ(dataLines, terminal.size() - 1);
    while (window.Queue.size() > 0)
        EXPECT_EQ(GetLineType(window.Queue.GetNext().Text), LineStarD);
    EXPECT_EQ(window.Record.State, StateSampling);
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), expectedLog);
    window.ResetForNewWindow();
}
