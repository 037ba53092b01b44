// A sensor whose cable is pulled mid-cast, as the user meets it: one message
// naming the window and the port, every line received kept in both logs, the
// window disconnected with Start offered nowhere, the logs still savable, and
// a later connection on the same port working.

#include "ProgramWindowsFixture.h"
#include "app/WindowTick.h"
#include "calibration/CalibrationDataClass.h"
#include "filecommands/LogFiles.h"
#include "instrument/commands/StartLogging.h"
#include "instrument/link/SerialPorts.h"
#include "support/FormCheck.h"
#include "support/SimulatedSensorLines.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

class LostConnectionTest : public ProgramWindowsFixture {
protected:
    // A Lumivane-6 with its calibration on port 2 of a new window, logging.
    int LoggingWindow()
    {
        const int slot = ConnectedWindow();
        EXPECT_EQ(PrepareStartLogging(Window(slot)), 1);
        Window(slot).Record.State = StateSampling;
        return slot;
    }
    // The same without logs (Start never pressed).
    int ConnectedWindow()
    {
        const int slot = OpenWindow();
        WindowContext& window = Window(slot);
        InstrumentRecord& record = window.Record;
        EnsureCalibration(record).SetSourceFile(QStringLiteral(KELDAVINE_TEST_DATA "/cal/lumivane6.cal"));
        record.CalLoaded = true;
        QString error;
        EXPECT_EQ(OpenPort(window, 2, 19200, error), 0) << error.toStdString();
        record.CommPort = 2;
        record.Instrument.DeviceType = DeviceLumivane6;
        record.Instrument.Serial = QStringLiteral("LV6-0042");
        window.OnPort.SensorBecameOwn(record.Instrument);
        record.State = StateStopped;
        return slot;
    }

    void SensorSends(int slot, int lines)
    {
        for (int i = 0; i < lines; ++i) {
            ++m_sequence;
            AsFake(Window(slot).Link())
                .Receive(
                    SensorLines::DataLine(DeviceLumivane6, m_sequence, 1'765'000'000'000 + m_sequence * 1000)
                        .toLatin1() +
                    "\r");
        }
    }

    // The lines after the header: behind "[EndHeader]" in a raw log, each
    // ended by CR; behind "[Data]" in a calibrated one, each by CR LF.
    static int LinesAfterHeader(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray text = file.readAll();
        const bool raw = path.endsWith(QStringLiteral(".raw"));
        const QByteArray end = raw ? "[EndHeader]\r\n" : "[Data]\r\n";
        const qsizetype data = text.indexOf(end);
        if (data < 0)
            return -1;
        const QByteArray lines = text.mid(data + end.size());
        return int(raw ? lines.count('\r') : lines.count("\r\n"));
    }

    // The status bar's Depth, Voltage and Temp.
    static std::string Panels(int slot)
    {
        QStringList texts;
        for (int index = 3; index <= 5; ++index)
            texts << Form(slot).findChild<QLabel*>(QStringLiteral("StatusPanel_%1").arg(index))->text();
        return texts.join(QStringLiteral(" / ")).toStdString();
    }

    qint64 m_sequence = 0;
};

TEST_F(LostConnectionTest, APulledCableIsToldOnceAndTheWindowCountsAsDisconnected)
{
    const int slot = LoggingWindow();
    WindowContext& window = Window(slot);
    SensorSends(slot, 3);
    RunWindowTick(slot);
    // Two more lines arrive in the same instant the adapter is pulled.
    SensorSends(slot, 2);
    window.OutgoingText = QStringLiteral("STOP\r");
    AsFake(window.Link()).Vanish();
    RunWindowTick(slot);
    RunWindowTick(slot);
    QApplication::processEvents();

    ASSERT_EQ(user.messages().size(), 1) << user.messages().join('\n').toStdString();
    const QString message = user.messages()[0];
    EXPECT_TRUE(message.contains(QStringLiteral("Com 2 (/dev/fake2)"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("LV6-0042"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("The data received until then is in the log.")));

    const LogFileSet& files = window.Record.Files;
    EXPECT_EQ(LinesAfterHeader(files.RawTempFile), 5);
    EXPECT_EQ(LinesAfterHeader(files.DatTempFile), 5);
    EXPECT_NE(files.RawFileNum, 0) << "the logs stay open";
    EXPECT_TRUE(Form(slot).MenuItem(QStringLiteral("SaveFileItem"))->isEnabled());

    EXPECT_FALSE(window.OnPort.SensorOnPort());
    EXPECT_EQ(window.Record.State, StateConnectionLost);
    EXPECT_EQ(window.OutgoingText, "") << "nothing meant for this sensor waits for the next";
    EXPECT_EQ(qobject_cast<QLineEdit*>(Form(slot).Control(QStringLiteral("Status_Box")))->text(),
              "Connection Lost");
    EXPECT_FALSE(Form(slot).Control(QStringLiteral("Start_Button"))->isEnabled());
    EXPECT_FALSE(Form(slot).MenuItem(QStringLiteral("Start_Stop_menu"))->isEnabled());
    EXPECT_FALSE(Form(slot).MenuItem(QStringLiteral("Disconnect_menu"))->isEnabled());
    EXPECT_TRUE(Form(slot).Control(QStringLiteral("Connect_Button"))->isEnabled());
    EXPECT_EQ(LayoutFaults(&Form(slot)).join(u'\n').toStdString(), "");
    EXPECT_FALSE(SaveFormPicture(&Form(slot), QStringLiteral("MainForm_connection_lost")).isEmpty());

    // The sensor is plugged in again: the same port opens without a restart.
    links.SetPortPresent(2, true);
    QString error;
    EXPECT_EQ(OpenPort(window, 2, 19200, error), 0) << error.toStdString();
    window.OnPort.SensorBecameOwn(window.Record.Instrument); // the window's sensor is on the port
    EXPECT_FALSE(window.Link().DeviceLost());
    SensorSends(slot, 1);
    RunWindowTick(slot);
    EXPECT_EQ(LinesAfterHeader(files.RawTempFile), 6);
    EXPECT_EQ(user.messages().size(), 1);
}

// The lines that arrive as the cable is pulled are the last the window takes
// from its sensor: the depth, voltage and temperature panels show the last
// of them, as they show the last line of a sensor that stays.
TEST_F(LostConnectionTest, ThePanelsShowTheLastLineBeforeTheLoss)
{
    std::string panels[2];
    for (const bool pulled : {false, true}) {
        SCOPED_TRACE(pulled ? "the cable pulled" : "the sensor stays");
        const int slot = LoggingWindow();
        m_sequence = 0;
        SensorSends(slot, 3);
        RunWindowTick(slot);
        const std::string before = Panels(slot);
        SensorSends(slot, 2);
        if (pulled)
            AsFake(Window(slot).Link()).Vanish();
        RunWindowTick(slot);
        RunWindowTick(slot);
        QApplication::processEvents();
        panels[pulled] = Panels(slot);
        EXPECT_NE(panels[pulled], before) << "the last two lines move the panels";
        ClosePort(Window(slot));
        CloseDataFiles(Window(slot), true);
        DiscardMainWindows();
    }
    EXPECT_EQ(panels[true], panels[false]);
}

// The loss says that the data received until then is in the log only when
// the window has one.
TEST_F(LostConnectionTest, TheLossSpeaksOfTheLogOnlyWhenThereIsOne)
{
    struct Case {
        const char* what;
        bool logging;
        QString told;
    };
    const Case cases[] = {
        {"logging", true,
         "The window \"untitled\" lost its connection to the Lumivane-6 LV6-0042 on Com 2 (/dev/fake2): the "
         "device is gone (a cable or adapter may have come loose).  The data received until then is in the "
         "log.  Connect again once the sensor is back."},
        {"without logs", false,
         "The window \"1\" lost its connection to the Lumivane-6 LV6-0042 on Com 2 (/dev/fake2): the device "
         "is "
         "gone (a cable or adapter may have come loose).  Connect again once the sensor is back."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        links.SetPortPresent(2, true); // after the case whose device went
        const int slot = c.logging ? LoggingWindow() : ConnectedWindow();
        ASSERT_EQ(slot, 0);
        SensorSends(slot, 2);
        RunWindowTick(slot);
        AsFake(Window(slot).Link()).Vanish();
        RunWindowTick(slot);
        QApplication::processEvents();

        EXPECT_EQ(user.messages(), QStringList{c.told});
        EXPECT_EQ(LogsOpen(Window(slot).Record.Files), c.logging);
        CloseDataFiles(Window(slot), true);
        DiscardMainWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        user.ClearRecords();
    }
}

TEST_F(LostConnectionTest, ClosingThePortOnPurposeIsNoLoss)
{
    const int slot = LoggingWindow();
    ClosePort(Window(slot));
    RunWindowTick(slot);
    QApplication::processEvents();
    EXPECT_TRUE(user.messages().isEmpty());
    EXPECT_EQ(Window(slot).Record.State, StateNoConnection);
}

} // namespace
