// What a sensor sends while a connection attempt learns who it is: nothing
// reaches the window's logs until then; afterwards it goes on to them as if
// it had never waited (the sensor the logs belong to) or is dropped with
// whatever follows until the attempt ends (another sensor).

#include "SerialInputTestSupport.h"

#include "datafiles/LogFile.h"
#include "instrument/connection/LostConnection.h"
#include "instrument/link/LinkTick.h"
#include "instrument/link/SerialPorts.h"
#include "instrument/link/WindowLogs.h"
#include "support/SimulatedSensorLines.h"

#include <QTemporaryDir>
#include <memory>

namespace {

// An a-Corvo data line, numbered, ended as the sensor ends it.
QByteArray Line(int number)
{
    return SensorLines::DataLine(DeviceACorvo, number, 1'765'000'000'000 + number * 1000).toLatin1() + "\r";
}

QString Queued(int number)
{
    return QString::fromLatin1(Line(number).chopped(1));
}

class LogInputHoldTest : public SerialInputTest {
protected:
    void SetUp() override
    {
        SerialInputTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        window.Record.CalLoaded = true; // live lines would be taken at once
    }
    void TearDown() override
    {
        CloseLogs();
        SerialInputTest::TearDown();
    }

    // The window logs raw text into a file of the test's own.
    void OpenRawLog()
    {
        auto log = std::make_shared<LogFile>(RawPath());
        ASSERT_TRUE(log->Open(QIODevice::Truncate));
        AttachRawLog(window.Record.Files, log);
    }
    QString RawPath() const { return folder.filePath(QStringLiteral("window.raw")); }
    // The window logs calibrated lines into a file of the test's own.
    void OpenDatLog()
    {
        auto log = std::make_shared<LogFile>(folder.filePath(QStringLiteral("window.dat")));
        ASSERT_TRUE(log->Open(QIODevice::Truncate));
        AttachDatLog(window.Record.Files, log);
    }
    void CloseLogs()
    {
        CloseRawLog(window.Record.Files);
        CloseDatLog(window.Record.Files);
    }
    // A case's window afresh: an a-Corvo's, without logs.
    void FreshWindow()
    {
        CloseLogs();
        SerialInputTest::SetUp();
        window.Record.Instrument.DeviceType = DeviceACorvo;
        window.Record.CalLoaded = true;
    }
    // A case's window afresh, whose raw log holds the a-Corvo's first line,
    // saved.
    void WindowThatLoggedLineOne()
    {
        FreshWindow();
        ASSERT_NO_FATAL_FAILURE(OpenRawLog());
        Tick(Line(1));
        QueuedLines();
        window.Record.UnsavedData = false; // saved
    }

    // Whether the window's tick takes the queued data lines now.
    bool TickTakesLiveLines()
    {
        return RunLinkTick(window, [](const OperationResult&) {}, {});
    }

    QTemporaryDir folder;
};

TEST_F(LogInputHoldTest, TheLogsGetTheHeldTextOnlyFromTheirOwnSensor)
{
    const QByteArray id = "AV150542,aCorvo,...\r";
    struct Case {
        const char* what;
        bool sameSensor;
        bool unsaved;       // the window's unsaved-data flag once the sensor is known
        QByteArray logged;  // the raw log after the next line
        QStringList queued; // data lines then queued
    };
    const Case cases[] = {
        {"the logs' own sensor",
         true,
         true,
         Line(1) + id + Line(2) + Line(3) + Line(4),
         {Queued(2), Queued(3), Queued(4)}},
        {"another sensor", false, false, Line(1) + Line(4), {Queued(4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(WindowThatLoggedLineOne());

        HoldLogInput(window);
        Tick(id + Line(2));
        EXPECT_EQ(ReadBytes(RawPath()), Line(1)) << "nothing reaches the log meanwhile";
        EXPECT_FALSE(window.Record.UnsavedData);
        EXPECT_FALSE(TickTakesLiveLines()) << "the data line waits";

        if (c.sameSensor)
            EXPECT_TRUE(ReleaseLogInput(window).ok);
        else
            DropLogInput(window);
        EXPECT_EQ(window.Record.UnsavedData, c.unsaved);
        Tick(Line(3));
        EXPECT_EQ(TickTakesLiveLines(), c.sameSensor);
        EndLogInputHold(window);
        EXPECT_FALSE(LogInputHeld(window));
        EXPECT_EQ(window.Record.UnsavedData, c.unsaved);

        Tick(Line(4)); // after the attempt, as ever
        EXPECT_EQ(ReadBytes(RawPath()), c.logged);
        EXPECT_EQ(QueuedLines(), c.queued);
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    }
}

// Only a window with a log open is held, whichever log that is; what
// arrives in a window without logs is what such a window always did with it.
TEST_F(LogInputHoldTest, AWindowIsHeldOnlyWhileALogIsOpen)
{
    const struct {
        const char* what;
        bool rawLog;
        bool datLog;
        bool held;
    } cases[] = {
        {"no log", false, false, false},
        {"a raw and a calibrated log", true, true, true},
        {"a calibrated log only", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWindow();
        if (c.rawLog) {
            ASSERT_NO_FATAL_FAILURE(OpenRawLog());
        }
        if (c.datLog) {
            ASSERT_NO_FATAL_FAILURE(OpenDatLog());
        }

        HoldLogInput(window);
        EXPECT_EQ(LogInputHeld(window), c.held);
        Tick(Line(1));
        EXPECT_EQ(window.Record.UnsavedData, !c.held);
        EXPECT_EQ(TickTakesLiveLines(), !c.held);
        EndLogInputHold(window);
    }
}

// Nothing arrived while the attempt was held (no sensor answered, or the
// logs' own sensor said nothing more): saved logs stay saved, so closing
// them asks nothing. A port that stays open with nobody identified on it
// goes on being kept from the logs.
TEST_F(LogInputHoldTest, AHoldThatReceivedNothingLeavesSavedLogsSaved)
{
    const struct {
        const char* what;
        bool ownSensorAnswered;
        bool portOpen; // when the attempt ends
        bool held;     // afterwards
    } cases[] = {
        {"no sensor answered, the port closed", false, false, false},
        {"no sensor answered, the port left open", false, true, true},
        {"the logs' own sensor answered", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWindow();
        ASSERT_NO_FATAL_FAILURE(OpenRawLog());
        window.Record.UnsavedData = false; // saved

        HoldLogInput(window);
        if (c.ownSensorAnswered) {
            EXPECT_TRUE(ReleaseLogInput(window).ok);
        }
        if (!c.portOpen)
            window.Link().SetPortOpen(false);
        EndLogInputHold(window);

        EXPECT_EQ(LogInputHeld(window), c.held);
        EXPECT_FALSE(window.Record.UnsavedData);
        EXPECT_EQ(ReadBytes(RawPath()), "");
    }
}

// An attempt ended with nobody identified and left its port open (a search
// that found nothing): what the port goes on sending is nobody's the logs
// may take, until the port closes or is lost, the user names the sensor on
// it, or the next attempt begins (which again keeps what arrives until the
// sensor says who it is). Whatever it kept back goes when it ends.
TEST_F(LogInputHoldTest, APortNobodyAnsweredOnIsKeptFromTheLogsUntilItsHoldEnds)
{
    const QByteArray id = "AV150542,aCorvo,...\r";
    const QString lossStart = "The window \"3\" lost its connection to the a-Corvo AV190342 on Com 1";
    const QString lossEnd = ": the device is gone (a cable or adapter may have come loose).  Connect again "
                            "once the sensor is back.";
    enum class End {
        PortClosed,
        PortLost,
        NextAttemptOwnSensor, // the logs' own sensor answers the next attempt
        NextAttemptNobody,    // nobody answers it either, and the port closes
        SensorNamed,          // the port opened without identification
        LogsClosedFirst,      // File > Close, then the next attempt
    };
    struct Case {
        const char* what;
        End end;
        bool portOpen;      // afterwards
        QByteArray logged;  // the raw log after the next line
        QStringList queued; // data lines then queued
        bool unsaved;
        bool held;
        bool lossTold; // the loss message, which says nothing of data in the log
    };
    const Case cases[] = {
        {"the port closed", End::PortClosed, false, Line(1), {}, false, false, false},
        {"the port lost", End::PortLost, false, Line(1), {}, false, false, true},
        {"the next attempt, the logs' own sensor answers",
         End::NextAttemptOwnSensor,
         true,
         Line(1) + id + Line(4) + Line(5),
         {Queued(4), Queued(5)},
         true,
         false,
         false},
        {"the next attempt, nobody answers", End::NextAttemptNobody, false, Line(1), {}, false, false, false},
        {"the port opened naming the sensor",
         End::SensorNamed,
         true,
         Line(1) + Line(5),
         {Queued(5)},
         true,
         false,
         false},
        {"the logs closed, then the next attempt",
         End::LogsClosedFirst,
         true,
         Line(1),
         {Queued(5)},
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        links.SetPortPresent(1, true); // after the case whose device went
        ASSERT_NO_FATAL_FAILURE(WindowThatLoggedLineOne());
        window.SlotInfo.Caption = QStringLiteral("3");
        window.Record.CommPort = 1;

        // The search finds nobody; the port stays open and goes on sending.
        HoldLogInput(window);
        Tick(Line(2));
        EndLogInputHold(window);
        Tick(Line(3));
        EXPECT_TRUE(LogInputHeld(window));
        EXPECT_FALSE(TickTakesLiveLines()) << "the data lines wait";
        EXPECT_EQ(ReadBytes(RawPath()), Line(1));
        EXPECT_FALSE(window.Record.UnsavedData);

        OperationResult loss;
        switch (c.end) {
        case End::PortClosed:
            ClosePort(window);
            break;
        case End::PortLost:
            Sensor().Vanish();
            loss = TakeLostConnection(window).loss;
            break;
        case End::NextAttemptOwnSensor:
            HoldLogInput(window);
            Tick(id + Line(4));
            EXPECT_TRUE(ReleaseLogInput(window).ok);
            EndLogInputHold(window);
            break;
        case End::NextAttemptNobody:
            HoldLogInput(window);
            Tick(Line(4));
            ClosePort(window);
            EndLogInputHold(window);
            break;
        case End::SensorNamed:
            EndUnidentifiedInput(window);
            break;
        case End::LogsClosedFirst:
            CloseRawLog(window.Record.Files);
            HoldLogInput(window);
            break;
        }
        if (window.Link().PortOpen())
            Tick(Line(5)); // after the hold, as ever

        EXPECT_EQ(window.Link().PortOpen(), c.portOpen);
        EXPECT_EQ(ReadBytes(RawPath()), c.logged);
        EXPECT_EQ(LogInputHeld(window), c.held);
        EXPECT_EQ(window.Record.UnsavedData, c.unsaved);
        EXPECT_EQ(TickTakesLiveLines(), !c.queued.isEmpty());
        EXPECT_EQ(QueuedLines(), c.queued);
        EXPECT_EQ(loss.message, c.lossTold ? lossStart + " (/dev/fake1)" + lossEnd : QString());
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    }
}

} // namespace
