// What a port sends before a sensor there has said who it is, in a window
// whose logs hold a Nerio-2's data: it reaches the logs only when that
// Nerio-2 answers. However else the attempt ends (nobody answers the probe or
// the search, Stop, another sensor answers), the logs and their unsaved-data
// state stay exactly as they were, also while a port that nobody answered on
// stays open and goes on sending.

#include "support/instrument/WindowTickConnectionFixture.h"

#include "datafiles/LogFile.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/ConnectAttempt.h"
#include "instrument/link/SerialPorts.h"
#include "support/SimulatedSensorLines.h"
#include "support/WhenReady.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString LoggedSerial = QStringLiteral("N20918"); // the logs' sensor, and the calibration's
const QString OtherSerial = QStringLiteral("N20919");

// A Nerio-2 data line of the sensor, ended as the sensor ends it.
QByteArray DataLine(int number)
{
    return SensorLines::DataLine(DeviceNerio2, number, 1'765'000'000'000 + number * 1000).toLatin1() + "\r\n";
}

// A Nerio-2's answer to "ID" while it streams: two data lines before it
// says who it is.
QStringList StreamingThenIdentified(const QString& serial)
{
    QStringList reply{QString::fromLatin1(DataLine(2).trimmed()), QString::fromLatin1(DataLine(3).trimmed())};
    reply << SensorLines::IdentificationReply(DeviceNerio2, serial, SensorLines::DefaultConfig(DeviceNerio2),
                                              SensorLines::DefaultFirmware(DeviceNerio2));
    return reply;
}

class ConnectionLogInputTest : public WindowTickConnectionFixture {
protected:
    // The window logs the Nerio-2 N20918 into two logs of the test's own,
    // which hold what it logged before and are saved.
    void OpenLogs()
    {
        LoadWindowCalibration("cal/nerio2.cal");
        Record().Instrument.Serial = LoggedSerial;
        Record().Files.LoggedInstrument = Record().Instrument;
        auto raw = std::make_shared<LogFile>(RawPath());
        ASSERT_TRUE(raw->Open(QIODevice::Truncate));
        ASSERT_TRUE(raw->Write(QString::fromLatin1(RawBefore())));
        AttachRawLog(Record().Files, raw);
        auto dat = std::make_shared<LogFile>(DatPath());
        ASSERT_TRUE(dat->Open(QIODevice::Truncate));
        ASSERT_TRUE(dat->Write(QString::fromLatin1(DatBefore())));
        AttachDatLog(Record().Files, dat);
        Record().UnsavedData = false;
    }
    QString RawPath() const { return dir.filePath(QStringLiteral("n2E.raw")); }
    QString DatPath() const { return dir.filePath(QStringLiteral("n2E.dat")); }
    static QByteArray RawBefore() { return "[Header]\r\nSerial=N20918\r\n[EndHeader]\r\n" + DataLine(1); }
    static QByteArray DatBefore() { return "[Header]\r\n[Data]\r\n1.0\t2.0\r\n"; }
};

TEST_F(ConnectionLogInputTest, WhatThePortSendsBeforeTheSensorIsKnownReachesOnlyItsOwnLogs)
{
    enum class Sender {
        Streaming,   // a device left sampling that never says who it is
        LoggedNerio, // the logs' own Nerio-2, sending two data lines before its identification
        OtherNerio,  // another Nerio-2, likewise
    };
    struct Case {
        const char* what;
        Sender sender;
        bool search;
        bool stop;  // Stop once the device's text waits
        int answer; // to the question about the earlier sensor's data
        ConnectOutcome outcome;
        QStringList told;
        QStringList asked; // whose data the window was asked to close
        bool portOpen;     // afterwards
        bool logsOpen;
        bool logged;  // the logs hold all the port sent: raw byte for byte, its two data lines calibrated
        bool unsaved; // the window's unsaved-data flag (the logs' was saved)
        bool held;    // the port is left open with nobody known on it
    };
    const QString nobody =
        "No instrument was detected.  If an instrument is connected but asleep, it may connect on a second "
        "attempt.  If not, check your connections and be sure the port and baud rate are correct.";
    const QString logged = "Nerio-2 " + LoggedSerial;
    const Case cases[] = {
        {"nobody identified after a probe",
         Sender::Streaming,
         false,
         false,
         AnswerCancel,
         ConnectOutcome::NotFound,
         {nobody},
         {},
         false,
         true,
         false,
         false,
         false},
        {"a search that finds nobody",
         Sender::Streaming,
         true,
         false,
         AnswerCancel,
         ConnectOutcome::NotFound,
         {"No instrument was detected."},
         {},
         true,
         true,
         false,
         false,
         true},
        {"stopped",
         Sender::Streaming,
         false,
         true,
         AnswerCancel,
         ConnectOutcome::Stopped,
         {},
         {},
         false,
         true,
         false,
         false,
         false},
        {"another sensor, the hand-over refused",
         Sender::OtherNerio,
         false,
         false,
         AnswerCancel,
         ConnectOutcome::Refused,
         {"The Nerio-2 " + OtherSerial + " was not connected: this window keeps the data of the Nerio-2 " +
          LoggedSerial + ".  Save or close them first, or connect the Nerio-2 in a new window."},
         {logged},
         false,
         true,
         false,
         false,
         false},
        {"the logs' own sensor",
         Sender::LoggedNerio,
         false,
         false,
         AnswerCancel,
         ConnectOutcome::Connected,
         {},
         {},
         true,
         true,
         true,
         true,
         false},
        {"another sensor, handed the window",
         Sender::OtherNerio,
         false,
         false,
         AnswerNo,
         ConnectOutcome::Connected,
         {},
         {logged},
         true,
         false,
         false,
         true, // what the new sensor sent since, in a window without logs
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWindow(Slot);
        told.clear();
        linesRead.clear();
        view.asked.clear();
        view.answer = c.answer;
        ASSERT_NO_FATAL_FAILURE(OpenLogs());
        SimulatedSensor& sensor = Sensor(DeviceNerio2);
        if (c.sender == Sender::Streaming) {
            sensor.SetDataInterval(20ms);
            sensor.SetSampling(true);
            sensor.SetReply("ID", {});
        } else {
            const QString serial = c.sender == Sender::LoggedNerio ? LoggedSerial : OtherSerial;
            sensor.SetSerial(serial);
            sensor.SetReply("ID", StreamingThenIdentified(serial));
        }
        ShownConnectView asking;
        asking.ports = {QStringLiteral("Com 1")};
        asking.mismatchChoices = {SerialMismatchChoice::UseCurrent};
        std::unique_ptr<WhenReady> person;
        if (c.stop)
            person = std::make_unique<WhenReady>([&] { return !Window(Slot).OnPort.HeldText().isEmpty(); },
                                                 [&] { Record().ConnectState = ConnectIdle; });

        const ConnectResult result = DoConnect(Window(Slot), asking, c.search);
        if (c.portOpen) {
            // The device goes on sending after the attempt.
            sensor.Send(DataLine(4));
            ASSERT_TRUE(ReadToTheEnd(sensor));
        }

        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.messages, c.told);
        EXPECT_EQ(told, QStringList());
        EXPECT_EQ(view.asked, c.asked);
        EXPECT_EQ(Window(Slot).Link().PortOpen(), c.portOpen);
        EXPECT_EQ(Record().Files.RawFileNum != 0, c.logsOpen);
        EXPECT_EQ(Record().Files.DatFileNum != 0, c.logsOpen);
        EXPECT_EQ(ReadBytes(RawPath()).toStdString(),
                  (c.logged ? RawBefore() + sensor.Sent() : RawBefore()).toStdString());
        const QByteArray dat = ReadBytes(DatPath());
        EXPECT_TRUE(dat.startsWith(DatBefore()));
        EXPECT_EQ(dat.mid(DatBefore().size()).count("\r\n"), c.logged ? 3 : 0) << "rows added";
        EXPECT_EQ(Record().UnsavedData, c.unsaved);
        EXPECT_EQ(Window(Slot).OnPort.PortIsNobodys() && Window(Slot).Link().PortOpen(), c.held);

        // The port closes: whatever it kept from the logs goes with it.
        ClosePort(Window(Slot));
        EXPECT_EQ(Window(Slot).OnPort.Current(), PortOwner::State::Nobody);
        if (c.held) {
            EXPECT_EQ(Window(Slot).Queue.size(), 0);
        }
        CloseRawLog(Record().Files);
        CloseDatLog(Record().Files);
    }
}

// A search opens port after port and rate after rate. On port 1 another
// device streams data lines and never answers (it listens at 2,400 baud
// only); port 2 holds a Nerio-2 that understands 9,600 baud only and answers
// garbled commands with noise at the other rates. Only what port 2 sent since
// it was opened at 9,600 baud may reach the logs, and only when that Nerio-2
// is the logs' own.
TEST_F(ConnectionLogInputTest, ASearchKeepsEveryOtherPortAndRateOutOfTheLogs)
{
    enum class Found { LoggedNerio, OtherNerio, Nobody };
    struct Case {
        const char* what;
        Found found;
        ConnectOutcome outcome;
        QStringList told;
        QStringList asked; // whose data the window was asked to close
        bool portOpen;     // port 2, afterwards
        bool logged; // the logs hold what port 2 sent at 9,600 baud: raw byte for byte, its lines calibrated
        bool unsaved;
        bool nobodys; // port 2 is left nobody's
    };
    const QString logged = "Nerio-2 " + LoggedSerial;
    const Case cases[] = {
        {"the logs' own sensor",
         Found::LoggedNerio,
         ConnectOutcome::Connected,
         {},
         {},
         true,
         true,
         true,
         false},
        {"another sensor, the hand-over refused",
         Found::OtherNerio,
         ConnectOutcome::Refused,
         {"The Nerio-2 " + OtherSerial + " was not connected: this window keeps the data of the Nerio-2 " +
          LoggedSerial + ".  Save or close them first, or connect the Nerio-2 in a new window."},
         {logged},
         false,
         false,
         false,
         false},
        {"nobody",
         Found::Nobody,
         ConnectOutcome::NotFound,
         {"No instrument was detected."},
         {},
         true,
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWindow(Slot);
        told.clear();
        view.asked.clear();
        view.answer = AnswerCancel;
        ASSERT_NO_FATAL_FAILURE(OpenLogs());
        ports.reset(); // port tables nest: the fixture's ends first
        SimulatedSensor streaming(DeviceNerio2);
        ASSERT_TRUE(streaming.Start()) << streaming.ErrorText().toStdString();
        streaming.SetSerial(QStringLiteral("N20199"));
        streaming.SetOnlyBaudRate(2400);
        streaming.SetDataInterval(50ms);
        streaming.SetSampling(true);
        SimulatedSensor nerio(DeviceNerio2);
        ASSERT_TRUE(nerio.Start()) << nerio.ErrorText().toStdString();
        nerio.SetOnlyBaudRate(9600);
        nerio.SetNoiseAtOtherRates(true);
        const QString serial = c.found == Found::LoggedNerio ? LoggedSerial : OtherSerial;
        nerio.SetSerial(serial);
        if (c.found == Found::Nobody) {
            nerio.SetReply("ID", {});
        } else {
            nerio.SetReply("ID", StreamingThenIdentified(serial));
        }
        const ScopedPortTable twoPorts({{1, streaming.DevicePath()}, {2, nerio.DevicePath()}});
        ShownConnectView asking;
        asking.ports = {QStringLiteral("Com 1"), QStringLiteral("Com 2")};
        asking.mismatchChoices = {SerialMismatchChoice::UseCurrent};

        const ConnectResult result = DoConnect(Window(Slot), asking, true);
        if (c.portOpen) {
            // The device goes on sending after the attempt.
            nerio.Send(DataLine(4));
            ASSERT_TRUE(ReadToTheEnd(nerio));
        }

        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.messages, c.told);
        EXPECT_EQ(told, QStringList());
        EXPECT_EQ(view.asked, c.asked);
        EXPECT_EQ(Window(Slot).Link().PortOpen(), c.portOpen);
        EXPECT_EQ(Record().CommPort, c.portOpen ? 2 : 0);
        EXPECT_GT(streaming.DataLinesSent(), 0);
        EXPECT_FALSE(nerio.SentSinceRate(19200).isEmpty()) << "port 2 answered noise at 19,200 baud";
        EXPECT_EQ(ReadBytes(RawPath()).toStdString(),
                  (c.logged ? RawBefore() + nerio.SentSinceRate(9600) : RawBefore()).toStdString());
        const QByteArray dat = ReadBytes(DatPath());
        EXPECT_TRUE(dat.startsWith(DatBefore()));
        EXPECT_EQ(dat.mid(DatBefore().size()).count("\r\n"), c.logged ? 3 : 0) << "rows added";
        EXPECT_EQ(Record().UnsavedData, c.unsaved);
        EXPECT_EQ(Window(Slot).OnPort.PortIsNobodys() && Window(Slot).Link().PortOpen(), c.nobodys);
        EXPECT_EQ(Window(Slot).InputCounters.DroppedDataLines, 0);

        ClosePort(Window(Slot));
        CloseRawLog(Record().Files);
        CloseDatLog(Record().Files);
    }
}

// A search that found nobody left its port open, where a device streams data
// lines faster than the window's queue holds them. The window shows them in
// its terminal and nothing more: no sampling state, no dropped line, nothing
// in the logs. The next sensor connected starts its count of dropped lines
// at 0.
TEST_F(ConnectionLogInputTest, APortNobodyAnsweredOnDoesNotLookLikeASensorSampling)
{
    ASSERT_NO_FATAL_FAILURE(OpenLogs());
    Window(Slot).InputCounters.DroppedDataLines = 7; // the logs' sensor's, before
    SimulatedSensor& streaming = Sensor(DeviceNerio2);
    streaming.SetOnlyBaudRate(2400);
    streaming.SetDataInterval(2ms);
    streaming.SetSampling(true);
    ShownConnectView asking;
    ASSERT_EQ(DoConnect(Window(Slot), asking, true).outcome, ConnectOutcome::NotFound);
    ASSERT_TRUE(Window(Slot).Link().PortOpen());
    linesRead.clear();
    ASSERT_TRUE(PollUntil([&] { return linesRead.size() > 2 * WindowQueueSize; }, 60s));

    EXPECT_EQ(Record().State, StateNoConnection);
    EXPECT_EQ(Record().Instrument, InstrumentIdentity{}) << "the window knows nobody on its port";
    EXPECT_EQ(ConnectStatusText(Window(Slot)), " Port open, no instrument");
    EXPECT_EQ(Window(Slot).InputCounters.DroppedDataLines, 7);
    EXPECT_EQ(Window(Slot).Queue.size(), 0);
    EXPECT_EQ(ReadBytes(RawPath()), RawBefore());
    EXPECT_FALSE(Record().UnsavedData);

    // The logs' own sensor comes on that port.
    streaming.SetSampling(false);
    streaming.SetOnlyBaudRate(0);
    streaming.SetSerial(LoggedSerial);
    asking.mismatchChoices = {SerialMismatchChoice::UseCurrent};
    ASSERT_EQ(DoConnect(Window(Slot), asking, false).outcome, ConnectOutcome::Connected);
    EXPECT_EQ(Window(Slot).InputCounters.DroppedDataLines, 0);
    EXPECT_EQ(told, QStringList());
}

// A search left the port open with nobody identified on it. Once the user
// opens it naming the model (without identification), what it sends is the
// logs' again; what it sent before is not.
TEST_F(ConnectionLogInputTest, APortLeftUnidentifiedIsTheLogsOnceTheUserNamesItsModel)
{
    struct NamingView : RecordingConnectView {
        QString ModelText() const override { return QStringLiteral("Nerio-2"); }
    };
    ASSERT_NO_FATAL_FAILURE(OpenLogs());
    SimulatedSensor& sensor = Sensor(DeviceNerio2);
    QString error;
    Window(Slot).OnPort.AttemptBegun();
    ASSERT_EQ(OpenPort(Window(Slot), 1, 19200, error), 0) << error.toStdString();
    Window(Slot).OnPort.AttemptOver(); // nobody identified, the port left open
    sensor.Send(DataLine(2));
    ASSERT_TRUE(ReadToTheEnd(sensor));
    ASSERT_TRUE(Window(Slot).OnPort.PortIsNobodys());
    linesRead.clear();
    Window(Slot).InputCounters.DroppedDataLines = 5; // the logs' sensor's, before

    NamingView naming;
    EXPECT_EQ(ConnectToChosenPort(Window(Slot), naming, true).outcome, ConnectOutcome::PortOpened);
    sensor.Send(DataLine(3));
    ASSERT_TRUE(ReadToTheEnd(sensor));

    EXPECT_FALSE(Window(Slot).OnPort.PortIsNobodys());
    EXPECT_EQ(ReadBytes(RawPath()).toStdString(), (RawBefore() + DataLine(3) + "MARK\r\n").toStdString());
    EXPECT_EQ(ReadBytes(DatPath()).mid(DatBefore().size()).count("\r\n"), 1) << "rows added";
    EXPECT_TRUE(Record().UnsavedData);
    EXPECT_EQ(Window(Slot).InputCounters.DroppedDataLines, 0) << "a sensor connected anew";
    EXPECT_EQ(told, QStringList());
}

} // namespace
