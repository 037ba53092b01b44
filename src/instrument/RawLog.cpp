/*
 * Appends received text and calibrated samples to a window's open logs. Both writers return early
 * when the file number is 0 or there is no log object, and both use the log's own FailureReported
 * flag so that only the first failed write raises a message. That message goes through one helper,
 * which defers it to the event loop.
 */
#include "instrument/RawLog.h"

#include "datafiles/DatFileWriter.h"
#include "datafiles/LogFile.h"
#include "instrument/WindowContext.h"
#include "optics/ProcessingParams.h"
#include "processing/CalibratedSample.h"
#include "util/UserServices.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// The message box waits for the user; the window's tick must not wait with
// it, so the message is shown from the event loop once the tick is done.
void ReportWithoutWaiting(const QString& message)
{
    // Without an application object there is no event loop to run the timer, so the message is
    // shown at once.
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [message] { ShowErrorMessage(message); });
    else
        ShowErrorMessage(message);
}

} // namespace

void WriteToRawLog(WindowContext& window, const QString& received)
{
    LogFileSet& files = window.Record.Files;
    if (files.RawFileNum == 0 || !files.RawLog)
        return;
    LogFile& log = *files.RawLog;
    // The write is tried even after a reported failure; the flag silences only the message.
    if (log.Write(received) || log.FailureReported)
        return;
    log.FailureReported = true;
    ReportWithoutWaiting(QStringLiteral("Error writing %1: %2. The raw log keeps what was received before; "
                                        "nothing more is written to it.")
                             .arg(log.FileName(), log.ErrorText()));
}

void WriteToCalibratedLog(WindowContext& window, const CalibratedSample& sample)
{
    LogFileSet& files = window.Record.Files;
    if (files.DatFileNum == 0 || !files.DatLog)
        return;
    LogFile& log = *files.DatLog;
    QByteArray line;
    AppendDatLine(line, sample, window.Record.Instrument.DeviceType, CurrentBbPrefs.IncludeBetaInDatFiles);
    // Latin-1 turns each byte into one character, so the line keeps its length.
    if (log.Write(QString::fromLatin1(line)) || log.FailureReported)
        return;
    log.FailureReported = true;
    ReportWithoutWaiting(QStringLiteral("Error writing %1: %2. The calibrated log keeps what was written before; "
                                        "nothing more is written to it.")
                             .arg(log.FileName(), log.ErrorText()));
}
