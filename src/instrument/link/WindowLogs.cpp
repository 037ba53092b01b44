#include "instrument/link/WindowLogs.h"

#include "datafiles/DatFileWriter.h"
#include "datafiles/LogFile.h"
#include "instrument/WindowContext.h"
#include "instrument/link/DataLineQueue.h"
#include "optics/ProcessingParams.h"
#include "processing/CalibratedSample.h"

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

OperationResult WriteToCalibratedLog(WindowContext& window, const QueuedDataLine& line,
                                     const CalibratedSample& sample)
{
    LogFileSet& files = window.Record.Files;
    // Only the logs that took the line's whole text log its sample.
    if (files.DatFileNum == 0 || !files.DatLog || line.Logs == 0 || line.Logs != files.Opening)
        return {};
    LogFile& log = *files.DatLog;
    QByteArray row;
    AppendDatLine(row, sample, window.Record.Instrument.DeviceType, CurrentBbPrefs.IncludeBetaInDatFiles);
    if (log.Write(QString::fromLatin1(row)))
        return {};
    return WriteFailure(log, QStringLiteral("Error writing %1: %2. The calibrated log keeps what was written "
                                            "before; nothing more is written to it."));
}
