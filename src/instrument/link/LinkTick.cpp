#include "instrument/link/LinkTick.h"

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/ReplyDispatcher.h"
#include "instrument/link/SerialInput.h"
#include "instrument/link/WindowLogs.h"
#include "processing/SampleCalibration.h"
#include "util/DateUtils.h"
#include "util/Guarded.h"
#include "util/InstUtils.h"
#include "util/SteadyClock.h"

#include <QDateTime>

namespace {

// A condition whose test fails counts as met.
template <typename Test> bool GuardedTest(const char* name, Test&& test)
{
    bool met = true;
    RunGuarded(name, [&] { met = test(); });
    return met;
}

void InputSteps(WindowContext& window, const TickResultSink& tell)
{
    RunGuarded("reading the sensor's input", [&] { tell(ProcessSerialInput(window)); });
    RunGuarded("handling the sensor's reply", [&] { tell(ProcessCommandReply(window)); });
    RunGuarded("refreshing the terminal", [&] { emit window.InputHandled(); });
    RunGuarded("sending text to the sensor", [&] { SendOutgoingText(window); });
}

bool ShowsFile(const WindowContext& window)
{
    const LogFileSet& files = window.Record.Files;
    return !files.LoadedDatFile.isEmpty() || !files.LoadedRawFile.isEmpty();
}

} // namespace

bool RunLinkTick(WindowContext& window, const TickResultSink& tell, const std::function<void()>& betweenSteps)
{
    if (GuardedTest("the tick's port test", [&] { return window.Link().PortOpen(); }))
        InputSteps(window, tell);
    if (betweenSteps)
        betweenSteps();
    if (GuardedTest("the tick's file test", [&] { return ShowsFile(window); }))
        return false;
    if (GuardedTest("the tick's download test", [&] { return window.Record.Downloading; })) {
        RunGuarded("logging downloaded lines", [&] { LogDownloadedLines(window, tell); });
        return false;
    }
    // Lines stay queued while no calibration is loaded, and while the port
    // owner holds the lines of a sensor that has yet to become the window's
    // or to be known as its logs' own (PortOwner.h); the queue keeps the
    // newest and drops the oldest.
    return GuardedTest("the tick's live-line test", [&] {
        return window.Record.CalLoaded && window.Queue.size() > 0 && !window.OnPort.LinesHeld();
    });
}

void SendOutgoingText(WindowContext& window)
{
    QString& text = window.OutgoingText;
    // A device found gone while this tick read it is the next tick's loss to
    // tell; the text waits for it (the loss drops it).
    if (text.isEmpty() || !window.Link().PortOpen())
        return;
    qsizetype count = OutputCharsPerTick(window.Record.Instrument);
    if (count > text.size())
        count = text.size();
    if (DeviceStateOnPort(window) == StateSleeping)
        count = 1;
    if (count < 1)
        return; // no count this tick: nothing is sent
    window.Link().Output(text.left(count));
    // Only what the link took leaves the text.
    text.remove(0, count);
    if (text.isEmpty()) {
        window.Record.LastCommandTime = DateTimeToDayNumber(QDateTime::currentDateTime());
        window.Record.LastCommandClockMs = SteadyClockMs();
    }
}

void LogDownloadedLines(WindowContext& window, const TickResultSink& tell)
{
    InstrumentRecord& record = window.Record;
    const int count = window.Queue.size(); // lines arriving later wait for the next tick
    if (record.Files.DatFileNum == 0) {
        window.Queue.Clear();
        return;
    }
    for (int i = 0; i < count; ++i) {
        const QueuedDataLine line = window.Queue.GetNext();
        RunGuarded("logging a downloaded line", [&] {
            const CalibrationDataClass& calibration = EnsureCalibration(record);
            // A line that cannot be decoded or calibrated is dropped.
            if (DecodeAndCalibrateLine(line.Text, calibration, EnsureSampleConstants(record),
                                       record.LastCalibrated, record.Instrument.DeviceType))
                tell(WriteToCalibratedLog(window, line, record.LastCalibrated));
        });
    }
}
