#include "instrument/link/SerialInput.h"

#include "instrument/WindowContext.h"
#include "instrument/link/InputScan.h"
#include "instrument/link/InstrumentMessages.h"
#include "instrument/link/InstrumentStatusMessages.h"
#include "instrument/link/LineDispatch.h"
#include "instrument/link/PortOwner.h"
#include "instrument/link/WindowLogs.h"
#include "instrument/link/WindowXModem.h"
#include "util/DateUtils.h"
#include "util/SteadyClock.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace {

double Now()
{
    return DateTimeToDayNumber(QDateTime::currentDateTime());
}

// A failed read counts as nothing received; the next tick tries again.
QString ReadChunk(WindowContext& window)
{
    try {
        return window.Link().Input();
    } catch (const SerialPortError&) {
        return QString();
    }
}

OperationResult TakeChunk(WindowContext& window, const QString& chunk)
{
    InstrumentRecord& record = window.Record;
    record.LastActivityTime = Now();
    record.LastActivityClockMs = SteadyClockMs();
    AppendKeepingNewest(record.ResponseText, chunk);
    // Text no sensor of the logs' has claimed is not theirs (PortOwner.h).
    if (window.OnPort.HoldsBackText(chunk))
        return {};
    record.UnsavedData = true;
    return WriteToRawLog(window, chunk);
}

void AppendToInputBuffer(WindowContext& window, const QString& chunk)
{
    InputScanState& scan = window.InputScan;
    QString& buffer = window.Record.InputBuffer;
    // Someone else emptied or replaced the buffer since the last tick: what
    // was searched before no longer stands.
    if (buffer.size() != scan.BufferLength)
        scan = InputScanState{};
    scan.DropFront(AppendKeepingNewest(buffer, chunk));
    scan.BufferLength = buffer.size();
}

// A cast ends with "end of cast" or "'done", which may sit anywhere in what
// waits, also in lines not yet split.
void WatchForCastEnd(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    InputScanState& scan = window.InputScan;
    if (!record.Downloading) {
        scan.CastEndScanned = 0;
        return;
    }
    constexpr qsizetype overlap = 10; // "end of cast" is 11 long
    const qsizetype from = std::max<qsizetype>(0, scan.CastEndScanned - overlap);
    const QString& buffer = record.InputBuffer;
    if (buffer.indexOf("end of cast"_L1, from, Qt::CaseInsensitive) >= 0 ||
        buffer.indexOf("'done"_L1, from, Qt::CaseInsensitive) >= 0)
        record.CastEnded = true;
    scan.CastEndScanned = buffer.size();
}

// InputBusy stays set until two ticks in a row find nothing waiting.
void UpdateInputBusy(WindowContext& window)
{
    int16_t& idle = window.InputCounters.IdleTicks;
    if (window.Record.InputBuffer.isEmpty()) {
        if (--idle < 0) {
            idle = -1;
            window.Record.InputBusy = false;
        }
    } else {
        idle = 1;
        window.Record.InputBusy = true;
    }
}

// The state a line's message or data moves: the window's while the port is
// its own sensor's; else the reading of the device there (ProbeReading.h),
// which says nothing of the window's sensor. (The logs' own sensor that said
// who it is becomes the window's, state and all, only once it connects.)
struct MovedState {
    InstState& state;
    int16_t& startCountdown;
};

MovedState StateMovedBy(WindowContext& window)
{
    if (window.OnPort.IsOwnSensor())
        return {window.Record.State, window.Record.StartCountdown};
    return {window.Probed.State, window.Probed.StartCountdown};
}

void HandleLine(WindowContext& window, const QString& line, const ReceivedSpan& span)
{
    InstrumentRecord& record = window.Record;
    // A port nobody said is theirs: the terminal shows what it sends, and
    // nothing of it moves the window.
    if (window.OnPort.PortIsNobodys()) {
        window.TerminalQueue.Add({line, false});
        return;
    }
    const MovedState moved = StateMovedBy(window);
    if (line.startsWith(u'*')) {
        moved.state = record.Downloading ? StateDownloading : StateSampling;
    } else {
        const QString lowerLine = line.toLower();
        InstrumentMessageStep(window, line, lowerLine);
        ApplyStatusMessage(moved.state, moved.startCountdown, record.Downloading, lowerLine);
    }
    DispatchInstrumentLine(window, line, span);
    // Lines beyond the command's limit (InstrumentRecord.h) are dropped.
    if (!line.isEmpty() && !record.PendingCommand.isEmpty())
        StoreReplyLine(record, line);
}

// The line still arriving may already say that a shutter moves or that the
// sensor is done; only its new text is searched.
void TestUnfinishedLine(WindowContext& window)
{
    InputScanState& scan = window.InputScan;
    const QString& buffer = window.Record.InputBuffer;
    const qsizetype from = std::max<qsizetype>(0, scan.MessagesScanned - UnfinishedMessageOverlap);
    scan.Message = FindUnfinishedLineMessage(buffer, from, scan.Message);
    scan.MessagesScanned = buffer.size();
    if (scan.Message != UnfinishedLineMessage::None && !window.OnPort.PortIsNobodys())
        StateMovedBy(window).state = StateOfUnfinishedLine(scan.Message);
}

// Takes every finished line off the front of InputBuffer.
void SplitLines(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    InputScanState& scan = window.InputScan;
    QString& buffer = record.InputBuffer;
    for (;;) {
        if (!scan.LineStartSeen && !buffer.isEmpty()) {
            scan.LineStartSeen = true;
            if (buffer.startsWith(u'\n')) {
                buffer.remove(0, 1);
                scan.DropFront(1);
            }
        }
        const qsizetype cr = buffer.indexOf(u'\r', scan.NoCrBefore);
        if (cr < 0) {
            scan.NoCrBefore = buffer.size();
            TestUnfinishedLine(window);
            return;
        }
        // InputBuffer ends with the last character the port received.
        const qint64 start = window.OnPort.Received() - buffer.size();
        const QString line = buffer.left(cr);
        buffer.remove(0, cr + 1);
        scan.TakeLine(cr + 1);
        HandleLine(window, line, {start, start + cr + 1});
    }
}

} // namespace

InstState DeviceStateOnPort(const WindowContext& window)
{
    // What nobody's port sends moves nothing: the window's state stands.
    const PortOwner& onPort = window.OnPort;
    return onPort.IsOwnSensor() || onPort.PortIsNobodys() ? window.Record.State : window.Probed.State;
}

OperationResult ProcessSerialInput(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    const QString chunk = ReadChunk(window);
    OperationResult logged;
    if (!chunk.isEmpty())
        logged = TakeChunk(window, chunk);
    AppendToInputBuffer(window, chunk);
    WatchForCastEnd(window);

    if (record.XModemActive && record.XModem.State != XmIdle) {
        // The transfer bytes also wait in InputBuffer; the receiver empties it
        // when the transfer ends.
        XModemReceiveStep(window, chunk);
    } else if (record.PendingCommand == "LOADCFG"_L1) {
        AppendKeepingNewest(record.XModem.Block, chunk);
        record.InputBuffer.clear();
    } else {
        UpdateInputBusy(window);
        if (!record.InputBuffer.isEmpty())
            SplitLines(window);
    }
    window.InputScan.Leave(record.InputBuffer.size());
    return logged;
}
