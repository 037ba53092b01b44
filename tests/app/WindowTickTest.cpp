// The acquisition tick of a window: its steps and their order, the pacing of
// the text waiting for the sensor, download mode, and a step that fails.

#include "app/WindowTick.h"

#include "TickFixture.h"
#include "calibration/CalibrationDataClass.h"
#include "datafiles/LogFile.h"
#include "support/FakeUserServices.h"
#include "support/SimulatedSensorLines.h"
#include "support/TestEnvironment.h"
#include "support/instrument/QueuedLines.h"
#include "support/instrument/SensorWindows.h"
#include "util/DateUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

using WindowTickTest = TickFixture;

// A data line of the sensor, decodable: the live-line stage notes it.
QString DataLine(int sequence = 1)
{
    // The last argument is the same on each call, so lines made here differ by their sequence
    // alone.
    return SensorLines::DataLine(DeviceLumivane6, sequence, 1700000000000);
}

TEST_F(WindowTickTest, WithThePortOpenEveryStepRunsInOrder)
{
    FakeSerialLink& sensor = OpenWindow(2, DeviceLumivane6);
    GiveChart(2);
    WindowContext& window = Window(2);
    window.Record.CalLoaded = true;
    window.Record.PendingCommand = "VER";
    // One read brings two lines, each ended by \r: a data line, which goes to the queue, and the
    // answer to the pending VER, from which the firmware 1.02 is taken.
    sensor.Receive(DataLine().toLatin1() + "\rFirmware 1.02\r");
    // Neither start value can come from a working tick: the text is no firmware and a queue size
    // is never negative. A hook that did not run therefore shows up as a failed comparison below.
    QString firmwareAtTerminal = "<no refresh>";
    int queuedAtStatus = -1;
    views[2]->onTerminal = [&] { firmwareAtTerminal = window.Record.Instrument.Firmware; };
    views[2]->onStatus = [&] { queuedAtStatus = window.Queue.size(); };
    RunWindowTick(2);
    // The reply parser saw what the input side read in the same tick, before
    // the terminal's refresh; the data line was still queued at the state
    // display and were taken after it.
    EXPECT_EQ(firmwareAtTerminal, "1.02");
    // Two lines came in and one is queued, so the reply did not stay in the queue beside the data
    // line.
    EXPECT_EQ(queuedAtStatus, 1);
    EXPECT_EQ(steps, (QStringList{"terminal 2", "status 2", "live 2"}));
    EXPECT_EQ(window.Queue.size(), 0);
}

TEST_F(WindowTickTest, WithThePortClosedOnlyTheStateAndTheQueuedLinesAreHandled)
{
    WindowContext& window = Window(1);
    window.Link().SetCommPort(2); // a port, closed: nothing is read from it
    window.Record.Instrument.DeviceType = DeviceLumivane6;
    window.OutgoingText = "STOP\r";
    window.Record.CalLoaded = true;
    GiveChart(1);
    window.Queue.Add(LineOfNoLog(DataLine()));
    RunWindowTick(1);
    EXPECT_EQ(steps, (QStringList{"status 1", "live 1"}));
    // The text stays whole while the port is closed; no part of it is dropped or counted as sent.
    EXPECT_EQ(window.OutgoingText, "STOP\r");
}

TEST_F(WindowTickTest, WithoutACalibrationLinesWaitInTheQueue)
{
    OpenWindow(0, DeviceLumivane6);
    GiveChart(0);
    Window(0).Queue.Add(LineOfNoLog(DataLine()));
    RunWindowTick(0);
    // The steps add up over both ticks of this test, so the absence of the live step has to be
    // checked before the second tick.
    EXPECT_FALSE(steps.contains("live 0"));
    EXPECT_EQ(Window(0).Queue.size(), 1);
    Window(0).Record.CalLoaded = true;
    RunWindowTick(0);
    EXPECT_TRUE(steps.contains("live 0")) << "with a calibration the line is taken";
    EXPECT_EQ(Window(0).Queue.size(), 0);
}

TEST_F(WindowTickTest, AWindowShowingAFileStopsAfterTheStateDisplay)
{
    // Either file name alone is enough to stop the tick, so each is tried with the other left
    // empty.
    for (const char* shown : {"LoadedRawFile", "LoadedDatFile"}) {
        SCOPED_TRACE(shown);
        steps.clear();
        OpenWindow(3, DeviceLumivane6);
        GiveChart(3);
        WindowContext& window = Window(3);
        (QLatin1String(shown) == QLatin1String("LoadedRawFile") ? window.Record.Files.LoadedRawFile
                                                                : window.Record.Files.LoadedDatFile) =
            "/data/cast1.raw";
        // A loaded calibration and download mode would each let the tick take the queued line.
        // With both set, the line that stays in the queue shows that the shown file comes before
        // either.
        window.Record.CalLoaded = true;
        window.Record.Downloading = true;
        window.Queue.Add(LineOfNoLog(DataLine()));
        RunWindowTick(3);
        EXPECT_EQ(steps, (QStringList{"terminal 3", "status 3"}));
        EXPECT_EQ(window.Queue.size(), 1);
        // Both rounds use window 3. Without the reset the raw file name of the first round would
        // still be set in the second, and the calibrated one would not be tested by itself.
        ResetWindow(window.Slot());
    }
}

TEST_F(WindowTickTest, EveryTickStartsTheExtremesAfresh)
{
    // The values set here are ordinary ones, which the tick must replace by inverted extremes: the
    // maxima very low and the minima very high. Whatever value is compared first then becomes both
    // maximum and minimum. The window has neither an open port nor a chart, so the reset depends
    // on neither.
    PlotState& plot = Window(4).Plot;
    plot.YMax = 5;
    plot.YMin = -5;
    plot.Y2Max = 7;
    plot.Y2Min = 1;
    RunWindowTick(4);
    EXPECT_EQ(plot.YMax, -1E+300);
    EXPECT_EQ(plot.Y2Max, -1E+300);
    EXPECT_EQ(plot.YMin, 1E+300);
    EXPECT_EQ(plot.Y2Min, 1E+300);
}

TEST_F(WindowTickTest, AFailingStepIsSkippedAndTheNextOneRunsAndIsToldOnce)
{
    FakeUserServices user;
    views[0]->onTerminal = [] { throw std::runtime_error("a terminal that cannot be drawn"); };
    views[0]->onStatus = [] { InstInfo(0).ReplyLines[ReplyLineCount]; }; // out of range
    FakeSerialLink& sensor = OpenWindow(0, DeviceLumivane6);
    GiveChart(0);
    Window(0).OutgoingText = "ID\r";
    Window(0).Record.CalLoaded = true;
    // Both hooks fail in each of the two ticks, four failures in all, yet two messages are
    // expected: one for each failing step, not one for each failure.
    for (int tick = 1; tick <= 2; ++tick) {
        Window(0).Queue.Add(LineOfNoLog(DataLine(tick)));
        RunWindowTick(0);
    }
    // A failing step is still recorded, and the live step follows in both ticks, so a failure ends
    // its own step and not the tick.
    EXPECT_EQ(steps, (QStringList{"terminal 0", "status 0", "live 0", "terminal 0", "status 0", "live 0"}));
    EXPECT_EQ(sensor.TakeWritten(), "ID\r");
    // A step that throws must not leave the window marked as being in a tick.
    EXPECT_FALSE(IsWindowTickRunning(0));
    // The messages wait for the event loop, so it has to run before they are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(user.messages().size(), 2) << user.messages().join("\n").toStdString();
    EXPECT_EQ(user.messages()[0], "An unexpected error occurred in refreshing the terminal: a terminal that "
                                  "cannot be drawn. Keldavine goes on running.");
    // Just the start is compared, because the rest is the text of the error that the bad index
    // raised.
    EXPECT_TRUE(
        user.messages()[1].startsWith("An unexpected error occurred in the instrument status display: "));
}

// The cable comes loose while a command is still leaving, and the link
// finds it as the tick reads: the user hears of the loss once, in the next
// tick, and of nothing else; what waited to go out is not kept for the next
// sensor on the port.
TEST_F(WindowTickTest, ADeviceGoneWhileTheTickReadsIsToldOnceAsALoss)
{
    FakeUserServices user;
    FakeSerialLink& sensor = OpenWindow(2, DeviceLumivane6);
    // Eleven characters with the closing \r, one more than this sensor is sent in a tick. After
    // the first tick the \r is still waiting, which gives the loss something to discard.
    Window(2).OutgoingText = "DELCAST, 2\r";
    RunWindowTick(2);
    EXPECT_EQ(sensor.TakeWritten(), "DELCAST, 2"); // ten characters a tick
    // The hook runs while the tick reads, so the device is there when the tick begins and gone
    // before it ends.
    sensor.OnInput([&] { sensor.Vanish(); });
    RunWindowTick(2);
    // The hook is taken off again so that the next tick meets a device already gone, not one that
    // vanishes a second time.
    sensor.OnInput({});
    QCoreApplication::processEvents();
    EXPECT_EQ(user.messages(), QStringList()) << "the loss is taken in the next tick";
    RunWindowTick(2);
    QCoreApplication::processEvents();
    ASSERT_EQ(user.messages().size(), 1) << user.messages().join("\n").toStdString();
    EXPECT_TRUE(user.messages()[0].contains("lost its connection")) << user.messages()[0].toStdString();
    EXPECT_EQ(Window(2).OutgoingText, QString());
    EXPECT_EQ(Window(2).Record.State, StateConnectionLost);
}

// How many characters each tick sends of a 25-character command.
struct PacingCase {
    const char* name;
    DeviceType deviceType;
    const char* firmware;
    InstState state;
    // One entry for each tick, adding up to the 25 characters of the command; the length of the
    // list is also the number of ticks run.
    QList<int> perTick;
};

// The pace depends on the sensor, its firmware and its state. An awake Lumivane gets 10, 10 and 5
// characters, and a Nerio with firmware 1.02 gets 20 and 5, but asleep both get one at a time.
// QList<int>(25, 1) is a list of 25 ones; with braces it would hold the two numbers 25 and 1.
const PacingCase Pacing[] = {
    {"Lumivane", DeviceLumivane6, "", StateStopped, {10, 10, 5}},
    {"Lumivane asleep", DeviceLumivane2, "", StateSleeping, QList<int>(25, 1)},
    {"Nerio, firmware above 1.01", DeviceNerio4, "1.02", StateStopped, {20, 5}},
    {"Nerio asleep", DeviceNerio4, "1.02", StateSleeping, QList<int>(25, 1)},
    {"Fathra, older firmware", DeviceFathra2, "1.01", StateStopped, QList<int>(25, 1)},
    {"Fathra, firmware no number", DeviceFathra2, "abc", StateStopped, QList<int>(25, 1)},
    {"c-Corvo", DeviceCCorvo, "", StateSampling, QList<int>(25, 1)},
    {"unknown sensor", DeviceUnknown, "", StateNoConnection, QList<int>(25, 1)},
};

// The tick reads on while the message about a raw log that cannot be
// written waits for the event loop; it is told once.
TEST_F(WindowTickTest, ARawLogThatCannotBeWrittenIsToldOnceWithoutHoldingUpTheTick)
{
    FakeUserServices user;
    FakeSerialLink& sensor = OpenWindow(3, DeviceLumivane6);
    // On Linux /dev/full can be opened for writing, but each write to it fails for lack of space.
    // The log therefore attaches normally and fails at its first line.
    auto full = std::make_shared<LogFile>(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full->Open(QIODevice::Append));
    AttachRawLog(Window(3).Record.Files, full);
    // The second line arrives after the log has failed and must not bring a second message.
    for (int i = 0; i < 2; ++i) {
        sensor.Receive("Ready\r");
        RunWindowTick(3);
    }
    EXPECT_TRUE(user.messages().isEmpty()) << "the tick does not wait for the message";
    QCoreApplication::processEvents();
    EXPECT_EQ(user.messages(), QStringList{"Error writing /dev/full: " + full->ErrorText() +
                                           ". The raw log keeps what was received before; nothing more is "
                                           "written to it."});
}

TEST_F(WindowTickTest, ACommandLeavesAtTheSensorsPaceAndStampsTheTimeWhenDone)
{
    const QString command = QStringLiteral("SET,INTERVAL,00000000015\r"); // 25 characters
    ASSERT_EQ(command.size(), 25);
    for (const PacingCase& c : Pacing) {
        SCOPED_TRACE(c.name);
        FakeSerialLink& sensor = OpenWindow(5, c.deviceType);
        WindowContext& window = Window(5);
        window.Record.Instrument.Firmware = c.firmware;
        window.Record.State = c.state;
        // A mark no clock reading would give, so that any early stamp is noticed.
        window.Record.LastCommandTime = 1.0;
        window.OutgoingText = command;
        QByteArray received;
        for (int tick = 0; tick < c.perTick.size(); ++tick) {
            // Taken anew before each tick, so that the stamp of the last tick is held against a
            // time just before it and not against the start of the command.
            const double before = DateTimeToDayNumber(QDateTime::currentDateTime());
            RunWindowTick(5);
            const QByteArray sent = sensor.TakeWritten();
            EXPECT_EQ(sent.size(), c.perTick[tick]) << "tick " << tick;
            received += sent;
            // With 10, 10 and 5 characters, ticks 0 and 1 must leave the mark alone and tick 2,
            // which sends the final \r, sets the time.
            if (tick + 1 < c.perTick.size())
                EXPECT_EQ(window.Record.LastCommandTime, 1.0) << "stamped early, tick " << tick;
            else
                EXPECT_GE(window.Record.LastCommandTime, before);
        }
        // The sizes alone would not show a piece sent twice or out of order; the joined pieces do.
        EXPECT_EQ(QString::fromLatin1(received), command);
        RunWindowTick(5);
        EXPECT_TRUE(sensor.TakeWritten().isEmpty());
        ResetWindow(window.Slot());
    }
}

TEST_F(WindowTickTest, NothingWaitingSendsNothingAndKeepsTheTime)
{
    FakeSerialLink& sensor = OpenWindow(0, DeviceLumivane6);
    Window(0).Record.LastCommandTime = 42.5;
    RunWindowTick(0);
    EXPECT_TRUE(sensor.Written().isEmpty());
    EXPECT_EQ(Window(0).Record.LastCommandTime, 42.5);
}

// Window 1 is open and in download mode before each test starts. The tests add the log, the
// calibration and the queued lines they need, and those that attach a log do so before they queue
// the cast.
class DownloadTickTest : public TickFixture {
protected:
    void SetUp() override
    {
        TickFixture::SetUp();
        OpenWindow(1, DeviceCCorvo);
        Window(1).Record.Downloading = true;
    }

    // The window's calibrated log, open in a folder of the test.
    void OpenCalibratedLog()
    {
        auto log = std::make_shared<LogFile>(folder.filePath("cast.dat"));
        ASSERT_TRUE(log->Open(QIODevice::Truncate));
        AttachDatLog(Window(1).Record.Files, log);
    }

    // A file that is missing and one without rows both give an empty result, so an empty result
    // does not prove that a log was opened.
    QByteArray Logged() const
    {
        QFile file(folder.filePath("cast.dat"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Two data lines with an undecodable one between them, so a cast gives two rows from three
    // lines, and the middle one must not stop the line after it.
    void QueueCast()
    {
        const qint64 start = 1700000000000;
        WindowContext& window = Window(1);
        window.Queue.Add(LineOfTheLogs(window, SensorLines::DataLine(DeviceCCorvo, 1, start)));
        window.Queue.Add(LineOfTheLogs(window, QStringLiteral("no data here")));
        window.Queue.Add(LineOfTheLogs(window, SensorLines::DataLine(DeviceCCorvo, 2, start + 1000)));
    }

    // Each test has a folder of its own, removed with its contents at the end, so no test reads
    // the cast.dat of another.
    QTemporaryDir folder;
};

TEST_F(DownloadTickTest, QueuedLinesAreCalibratedIntoTheLogWithoutPlotting)
{
    InstrumentRecord& record = Window(1).Record;
    OpenCalibratedLog();
    EnsureCalibration(record).SetSourceFile(TestDataPath("conversion/ccorvo.cal"));
    record.CalLoaded = false; // download mode does not ask for a loaded calibration
    QueueCast();
    // With a chart present, the missing live step is due to download mode and not to a window that
    // has nothing to draw on.
    GiveChart(1);
    RunWindowTick(1);
    EXPECT_EQ(Window(1).Queue.size(), 0);
    EXPECT_EQ(Logged().count("\r\n"), 2) << Logged().toStdString();
    EXPECT_FALSE(steps.contains("live 1"));
}

TEST_F(DownloadTickTest, WithoutACalibrationTheWindowGetsAnEmptyOne)
{
    InstrumentRecord& record = Window(1).Record;
    // Starts from no calibration object at all, which is less than one without a source file; the
    // tick has to create it before it handles the lines.
    record.Calibration.reset();
    OpenCalibratedLog();
    QueueCast();
    RunWindowTick(1);
    ASSERT_TRUE(record.Calibration);
    EXPECT_EQ(Window(1).Queue.size(), 0);
}

TEST_F(DownloadTickTest, AFullDiskIsToldOnceWithoutHoldingUpTheTick)
{
    FakeUserServices user;
    auto full = std::make_shared<LogFile>(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full->Open(QIODevice::Append));
    AttachDatLog(Window(1).Record.Files, full);
    EnsureCalibration(Window(1).Record).SetSourceFile(TestDataPath("conversion/ccorvo.cal"));
    QueueCast();
    RunWindowTick(1);
    // A second cast after the failure: its lines must leave the queue too, without another
    // message.
    QueueCast();
    RunWindowTick(1);
    EXPECT_TRUE(user.messages().isEmpty()) << "the tick does not wait for the message";
    QCoreApplication::processEvents();
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_EQ(user.messages()[0],
              "Error writing /dev/full: " + full->ErrorText() +
                  ". The calibrated log keeps what was written before; nothing more is written "
                  "to it.");
    EXPECT_EQ(Window(1).Queue.size(), 0);
}

TEST_F(DownloadTickTest, WithoutACalibratedLogTheQueueIsEmptied)
{
    // No log is attached here, so the lines have nowhere to go; they are still taken, or the queue
    // would grow for as long as the download runs.
    QueueCast();
    RunWindowTick(1);
    EXPECT_EQ(Window(1).Queue.size(), 0);
    EXPECT_TRUE(Logged().isEmpty());
}

} // namespace
