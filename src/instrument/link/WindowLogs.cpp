#include "instrument/link/WindowLogs.h"

#include "datafiles/DatFileWriter.h"
#include "datafiles/LogFile.h"
#include "instrument/WindowContext.h"
#include "optics/ProcessingParams.h"
#include "processing/CalibratedSample.h"

#include <utility>

namespace {

// The first failure of a log carries the message (text with the file's name
// as %1 and the reason as %2); later ones do not.
OperationResult WriteFailure(LogFile& log, const QString& text)
{
    if (log.FailureReported)
        return OperationResult::Failed(QString());
    log.FailureReported = true;
    return OperationResult::Failed(text.arg(log.FileName(), log.ErrorText()));
}

} // namespace

OperationResult WriteToRawLog(WindowContext& window, const QString& received)
{
    LogFileSet& files = window.Record.Files;
    if (files.RawFileNum == 0 || !files.RawLog)
        return {};
    LogFile& log = *files.RawLog;
    if (log.Write(received))
        return {};
    return WriteFailure(log,
                        QStringLiteral("Error writing %1: %2. The raw log keeps what was received before; "
                                       "nothing more is written to it."));
}

OperationResult WriteToCalibratedLog(WindowContext& window, const CalibratedSample& sample)
{
    LogFileSet& files = window.Record.Files;
    if (files.DatFileNum == 0 || !files.DatLog)
        return {};
    LogFile& log = *files.DatLog;
    QByteArray line;
    AppendDatLine(line, sample, window.Record.Instrument.DeviceType, CurrentBbPrefs.IncludeBetaInDatFiles);
    if (log.Write(QString::fromLatin1(line)))
        return {};
    return WriteFailure(log, QStringLiteral("Error writing %1: %2. The calibrated log keeps what was written "
                                            "before; nothing more is written to it."));
}

namespace {

// The hold ends with nothing of it reaching the logs: the data lines it kept
// back go too.
void DropHeldInput(WindowContext& window, LogInputHold after)
{
    LogFileSet& files = window.Record.Files;
    files.HeldRawText.clear();
    window.Queue.Clear();
    files.InputHold = after;
}

bool LogsOpen(const LogFileSet& files)
{
    return files.RawFileNum != 0 || files.DatFileNum != 0;
}

} // namespace

void HoldLogInput(WindowContext& window)
{
    LogFileSet& files = window.Record.Files;
    if (files.InputHold == LogInputHold::Unidentified)
        DropHeldInput(window, LogInputHold::None);
    if (files.InputHold != LogInputHold::None || !LogsOpen(files))
        return;
    files.InputHold = LogInputHold::Waiting;
    files.HeldRawText.clear();
}

OperationResult ReleaseLogInput(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    LogFileSet& files = record.Files;
    if (files.InputHold != LogInputHold::Waiting)
        return {};
    files.InputHold = LogInputHold::None;
    const QString held = std::exchange(files.HeldRawText, QString());
    if (held.isEmpty())
        return {};
    record.UnsavedData = true;
    return WriteToRawLog(window, held);
}

void DropLogInput(WindowContext& window)
{
    LogFileSet& files = window.Record.Files;
    if (files.InputHold == LogInputHold::None)
        return;
    files.InputHold = LogInputHold::Dropped;
    files.HeldRawText.clear();
}

void EndLogInputHold(WindowContext& window)
{
    const LogFileSet& files = window.Record.Files;
    switch (files.InputHold) {
    case LogInputHold::None:
    case LogInputHold::Unidentified:
        return;
    case LogInputHold::Waiting:
        // Nobody said who they are: the port's text is nobody's the logs
        // may take, now or while the port stays open.
        DropHeldInput(window, window.Link().PortOpen() && LogsOpen(files) ? LogInputHold::Unidentified
                                                                          : LogInputHold::None);
        return;
    case LogInputHold::Dropped:
        DropHeldInput(window, LogInputHold::None);
        return;
    }
}

void EndUnidentifiedInput(WindowContext& window)
{
    if (window.Record.Files.InputHold == LogInputHold::Unidentified)
        DropHeldInput(window, LogInputHold::None);
}

bool LogInputHeld(const WindowContext& window)
{
    return window.Record.Files.InputHold != LogInputHold::None;
}

bool LogsTakeInput(const WindowContext& window)
{
    const LogFileSet& files = window.Record.Files;
    return LogsOpen(files) && files.InputHold == LogInputHold::None;
}
