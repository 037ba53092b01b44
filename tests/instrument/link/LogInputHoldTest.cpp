// What a sensor sends while a connection attempt learns who it is: nothing
// reaches the window's logs until then; afterwards it goes on to them as if
// it had never waited (the sensor the logs belong to) or is dropped with
// whatever follows until the attempt ends (another sensor).

#include "SerialInputTestSupport.h"

#include "datafiles/LogFile.h"
#include "instrument/link/LinkTick.h"
#include "instrument/link/WindowLogs.h"
#include "support/SimulatedSensorLines.h"

#include <QTemporaryDir>
#include <memory>

namespace {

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

    // Whether the window's tick takes the queued data lines now.
    bool TickTakesLiveLines()
    {
        return RunLinkTick(window, [](const OperationResult&) {}, {});
    }

    QTemporaryDir folder;
};

// An a-Corvo data line, numbered, ended as the sensor ends it.
QByteArray Line(int number)
{
    return SensorLines::DataLine(DeviceACorvo, number, 1'765'000'000'000 + number * 1000).toLatin1() + "\r";
}

QString Queued(int number)
{
    return QString::fromLatin1(Line(number).chopped(1));
}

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
        CloseRawLog(window.Record.Files);
        SerialInputTest::SetUp();
        window.Record.Instrument.DeviceType = DeviceACorvo;
        window.Record.CalLoaded = true;
        ASSERT_NO_FATAL_FAILURE(OpenRawLog());
        Tick(Line(1));
        QueuedLines();
        window.Record.UnsavedData = false; // saved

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
        EXPECT_TRUE(EndLogInputHold(window).ok);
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
        CloseLogs();
        SerialInputTest::SetUp();
        window.Record.Instrument.DeviceType = DeviceACorvo;
        window.Record.CalLoaded = true;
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
        EXPECT_TRUE(EndLogInputHold(window).ok);
    }
}

// Nothing arrived while the attempt was held (no sensor answered, or the
// logs' own sensor said nothing more): saved logs stay saved, so closing
// them asks nothing.
TEST_F(LogInputHoldTest, AHoldThatReceivedNothingLeavesSavedLogsSaved)
{
    for (const bool ownSensorAnswered : {false, true}) {
        SCOPED_TRACE(ownSensorAnswered ? "the logs' own sensor answered" : "no sensor answered");
        CloseLogs();
        SerialInputTest::SetUp();
        window.Record.Instrument.DeviceType = DeviceACorvo;
        window.Record.CalLoaded = true;
        ASSERT_NO_FATAL_FAILURE(OpenRawLog());
        window.Record.UnsavedData = false; // saved

        HoldLogInput(window);
        if (ownSensorAnswered) {
            EXPECT_TRUE(ReleaseLogInput(window).ok);
        }
        EXPECT_TRUE(EndLogInputHold(window).ok);

        EXPECT_FALSE(LogInputHeld(window));
        EXPECT_FALSE(window.Record.UnsavedData);
        EXPECT_EQ(ReadBytes(RawPath()), "");
    }
}

} // namespace
