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
#include "instrument/link/WindowLogs.h"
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
        bool held;    // the port's text is still kept from the logs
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
            QStringList reply{QString::fromLatin1(DataLine(2).trimmed()),
                              QString::fromLatin1(DataLine(3).trimmed())};
            reply << SensorLines::IdentificationReply(DeviceNerio2, serial,
                                                      SensorLines::DefaultConfig(DeviceNerio2),
                                                      SensorLines::DefaultFirmware(DeviceNerio2));
            sensor.SetReply("ID", reply);
        }
        ShownConnectView asking;
        asking.ports = {QStringLiteral("Com 1")};
        asking.mismatchChoices = {SerialMismatchChoice::UseCurrent};
        std::unique_ptr<WhenReady> person;
        if (c.stop)
            person = std::make_unique<WhenReady>([&] { return !Record().Files.HeldRawText.isEmpty(); },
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
        EXPECT_EQ(LogInputHeld(Window(Slot)), c.held);

        // The port closes: whatever it kept from the logs goes with it.
        ClosePort(Window(Slot));
        EXPECT_FALSE(LogInputHeld(Window(Slot)));
        if (c.held) {
            EXPECT_EQ(Window(Slot).Queue.size(), 0);
        }
        CloseRawLog(Record().Files);
        CloseDatLog(Record().Files);
    }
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
    ASSERT_EQ(OpenPort(Window(Slot), 1, 19200, error), 0) << error.toStdString();
    HoldLogInput(Window(Slot));
    EndLogInputHold(Window(Slot)); // nobody identified, the port left open
    sensor.Send(DataLine(2));
    ASSERT_TRUE(ReadToTheEnd(sensor));
    ASSERT_TRUE(LogInputHeld(Window(Slot)));
    linesRead.clear();

    NamingView naming;
    EXPECT_EQ(ConnectToChosenPort(Window(Slot), naming, true).outcome, ConnectOutcome::PortOpened);
    sensor.Send(DataLine(3));
    ASSERT_TRUE(ReadToTheEnd(sensor));

    EXPECT_FALSE(LogInputHeld(Window(Slot)));
    EXPECT_EQ(ReadBytes(RawPath()).toStdString(), (RawBefore() + DataLine(3) + "MARK\r\n").toStdString());
    EXPECT_EQ(ReadBytes(DatPath()).mid(DatBefore().size()).count("\r\n"), 1) << "rows added";
    EXPECT_TRUE(Record().UnsavedData);
    EXPECT_EQ(told, QStringList());
}

} // namespace
