#include "instdialogs/CastDownload.h"

#include "calibration/CalibrationDataClass.h"
#include "datafiles/DatFileHeader.h"
#include "datafiles/LogFile.h"
#include "filecommands/LogFiles.h"
#include "instdialogs/DownloadTexts.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/WireTexts.h"
#include "util/FileKind.h"
#include "util/SettingsStore.h"
#include "util/SteadyClock.h"
#include "util/UserFileWriter.h"
#include "util/WaitUtils.h"

#include <QDateTime>
#include <algorithm>
#include <climits>
#include <memory>

namespace {

// How the lines of the whole download are counted and shown.
struct DownloadProgress {
    int64_t expectedTotal = 0;
    int maximum = 0;
    int64_t transferred = 0;
    int64_t startMs = 0; // the first counted line of the download
    int64_t refreshMs = 0;
};

void WaitForTransferOutput(WindowContext& window, const CancellationToken& stop);

// How one cast's download ended. Lost: the sensor went away, which the
// window's tick tells (naming the sensor and the log that keeps what came).
// NotAskedFor: the cast's files failed before the sensor was asked for it.
enum class CastEnd { Ended, Stopped, Closed, Lost, Silent, WriteFailed, NotOpened, NotAskedFor, LogsKept };

// Without a calibration the tick would log zeros.
bool WritesDatFiles(const DownloadRequest& request, const InstrumentRecord& record)
{
    return request.datFiles && record.CalLoaded;
}

struct CastFiles {
    std::shared_ptr<LogFile> raw;
    std::shared_ptr<LogFile> dat;
};

// Opened only when its name is a file or a new name, as every file written
// at a name the user chose: the names were looked at before the download
// began, and one given to a pipe since is refused without waiting. Not
// emptied yet.
std::shared_ptr<LogFile> CreateCastFile(const QString& path, QString& error)
{
    auto log = std::make_shared<LogFile>(path);
    if (!log->OpenChosenName(QIODevice::WriteOnly)) {
        error = log->NotAFile().isEmpty() ? NotWrittenText(path, NotDone::Written, log->ErrorText())
                                          : NotAFileRefusalText(path, log->NotAFile());
        return {};
    }
    // A failed write is reported once, by the download, naming the cast.
    log->FailureReported = true;
    return log;
}

// Creates the cast's files with their headers and makes them the window's
// logs, so the input side and the tick write into them. Both files are
// opened before either is emptied: a file that cannot be opened leaves the
// other as it was. A failed emptying or header write is the files' failure
// (WriteFailed).
bool OpenCastFiles(WindowContext& window, const QString& base, int16_t number, bool datFile, CastFiles& files,
                   QString& error)
{
    const QString rawName = CastFileName(base, number, QStringLiteral("raw"));
    files.raw = CreateCastFile(rawName, error);
    if (!files.raw)
        return false;
    if (datFile) {
        files.dat = CreateCastFile(CastFileName(base, number, QStringLiteral("dat")), error);
        if (!files.dat) {
            files.raw->Close();
            files.raw.reset();
            return false;
        }
    }
    LogFileSet& logs = window.Record.Files;
    logs.RawFileName = rawName;
    files.raw->Empty();
    AttachRawLog(logs, files.raw);
    WriteRawHeader(window, *files.raw, QStringLiteral("raw"));
    if (!files.dat)
        return true;
    logs.DatFileName = files.dat->FileName();
    files.dat->Empty();
    AttachDatLog(logs, files.dat);
    const QStringList header =
        DatHeaderLines(EnsureCalibration(window.Record), QStringLiteral("Instrument Cast %1").arg(number),
                       QDateTime::currentDateTime());
    for (const QString& line : header)
        files.dat->WriteLine(line);
    return true;
}

bool WriteFailed(const CastFiles& files)
{
    return (files.raw && files.raw->Failed()) || (files.dat && files.dat->Failed());
}

QStringList NamesOf(const CastFiles& files)
{
    QStringList names;
    for (const std::shared_ptr<LogFile>& file : {files.raw, files.dat}) {
        if (file)
            names << file->FileName();
    }
    return names;
}

// The count shown moves after more than ShownLineStep new lines; the time
// left shows from 10 s after the first line on, at most once a second.
void ShowProgress(InstrumentRecord& record, const CastToDownload& cast, int32_t& shownCount,
                  DownloadProgress& progress, const DownloadSteps& steps)
{
    const int64_t now = SteadyClockMs();
    if (progress.startMs == 0 && record.DownloadLineCount != 0) {
        progress.startMs = now;
        progress.refreshMs = now + 5000;
    }
    if (record.DownloadLineCount - shownCount <= DownloadLimits::ShownLineStep)
        return;
    progress.transferred += record.DownloadLineCount - shownCount;
    shownCount = record.DownloadLineCount;
    if (progress.maximum >= progress.transferred)
        steps.progress(static_cast<int>(progress.transferred), progress.maximum);
    const double remainingMs = static_cast<double>(progress.expectedTotal - progress.transferred) *
                               static_cast<double>(now - progress.startMs) /
                               static_cast<double>(progress.transferred);
    if (now > progress.refreshMs + DownloadLimits::RemainingTimeRefreshMs) {
        progress.refreshMs = now;
        if (now > progress.startMs + DownloadLimits::FirstRemainingTimeMs)
            steps.timeText(RemainingTimeText(remainingMs));
    }
    steps.status(CastProgressText(cast.number, record.DownloadLineCount, cast.expected));
}

// Until the cast's end marker, Stop, a closed port, a failed write or 30 s
// without input.
CastEnd WatchCast(WindowContext& window, const CastToDownload& cast, const CastFiles& files,
                  DownloadProgress& progress, const CancellationToken& stop, const DownloadSteps& steps)
{
    InstrumentRecord& record = window.Record;
    int32_t shownCount = 0;
    CastEnd end = CastEnd::Stopped;
    const WaitResult waited = WaitUntil(
        [&] {
            if (record.CastEnded) {
                end = CastEnd::Ended;
                return true;
            }
            if (!window.Link().PortOpen()) {
                // A device that went away is told by the window's next tick,
                // while the cast's files still take what arrived.
                if (window.Link().DeviceLost())
                    return false;
                end = record.State == StateConnectionLost ? CastEnd::Lost : CastEnd::Closed;
                return true;
            }
            if (WriteFailed(files)) {
                end = CastEnd::WriteFailed;
                return true;
            }
            if (SteadyClockMs() - record.LastActivityClockMs > DownloadLimits::SilenceMs) {
                end = CastEnd::Silent;
                return true;
            }
            ShowProgress(record, cast, shownCount, progress, steps);
            return false;
        },
        WaitLimits{NoTimeLimit, stop});
    if (waited == WaitResult::Aborted)
        end = CastEnd::Stopped;
    if (end == CastEnd::Ended)
        record.DownloadLineCount = cast.expected;
    progress.transferred += record.DownloadLineCount - shownCount;
    return end;
}

QList<CastFileWrite> WritesOf(const CastFiles& files)
{
    QList<CastFileWrite> writes;
    for (const std::shared_ptr<LogFile>& file : {files.raw, files.dat}) {
        if (file)
            writes << CastFileWrite{file->FileName(), file->Failed()};
    }
    return writes;
}

// The file of the cast that failed first.
const LogFile& FailedFile(const CastFiles& files)
{
    return files.raw && files.raw->Failed() ? *files.raw : *files.dat;
}

// castEnded: the cast's end marker arrived. downloadedWhole: the files of
// the casts downloaded before it.
QString CastFailureText(const CastToDownload& cast, CastEnd end, const CastFiles& files, const QString& error,
                        bool castEnded, const QStringList& downloadedWhole)
{
    const QString kept = QStringLiteral(" Its files keep what arrived.");
    switch (end) {
    case CastEnd::Closed:
        return QStringLiteral("The port closed while cast %1 was downloading.").arg(cast.number) + kept;
    case CastEnd::Silent:
        return QStringLiteral(
                   "The sensor sent nothing for 30 seconds while cast %1 was downloading; the cast's "
                   "end never arrived.")
                   .arg(cast.number) +
               kept;
    case CastEnd::WriteFailed: {
        const LogFile& failed = FailedFile(files);
        return QStringLiteral("Cast %1 could not be written whole to %2: %3.\n\n")
                   .arg(cast.number)
                   .arg(failed.FileName(), failed.ErrorText()) +
               FailedWriteKeptText(downloadedWhole, WritesOf(files), castEnded);
    }
    case CastEnd::NotAskedFor:
        return CastNotAskedForText(cast.number, FailedFile(files).FileName(), FailedFile(files).ErrorText(),
                                   downloadedWhole);
    case CastEnd::NotOpened:
        return error;
    case CastEnd::Lost: // told once, by the window
    case CastEnd::Ended:
    case CastEnd::Stopped:
    case CastEnd::LogsKept:
        break;
    }
    return QString();
}

// downloadedWhole: the files of the casts downloaded before this one.
CastEnd DownloadOneCast(WindowContext& window, const DownloadRequest& request, const CastToDownload& cast,
                        bool datFile, const QStringList& downloadedWhole, DownloadProgress& progress,
                        const CancellationToken& stop, const DownloadSteps& steps, QString& failure,
                        QStringList& written)
{
    InstrumentRecord& record = window.Record;
    steps.status(QStringLiteral("Transferring Cast %1").arg(cast.number));
    if (CloseDataFiles(window, false) != 1)
        return CastEnd::LogsKept;
    record.DownloadLineCount = 0;
    CastFiles files;
    QString error;
    if (!OpenCastFiles(window, request.base, cast.number, datFile, files, error)) {
        failure = error;
        return CastEnd::NotOpened;
    }
    // Files that already failed would take nothing of the cast: the sensor
    // is not asked for it.
    if (WriteFailed(files)) {
        CloseRawLog(record.Files);
        CloseDatLog(record.Files);
        window.OnPort.LogsClosed();
        failure = CastFailureText(cast, CastEnd::NotAskedFor, files, error, false, downloadedWhole);
        written = NamesOf(files);
        return CastEnd::NotAskedFor;
    }
    SaveSetting(AppSection, QStringLiteral("DownloadDAT"),
                request.datFiles ? QStringLiteral("1") : QStringLiteral("0"));
    SendInstrumentCommand(QStringLiteral("download"), window, QString::number(cast.number));
    record.Downloading = true;
    record.CastEnded = false;
    record.Files.Untitled = false;
    WaitForTransferOutput(window, stop);

    CastEnd end = WatchCast(window, cast, files, progress, stop, steps);
    // The last of the cast reaches its files before they close; a closed
    // port has nothing more to give.
    WaitUntil([&] { return !record.InputBusy || !window.Link().PortOpen(); },
              WaitLimits{DownloadLimits::QuietInputMs, stop});
    if (end == CastEnd::Ended && WriteFailed(files))
        end = CastEnd::WriteFailed;
    CloseRawLog(record.Files);
    CloseDatLog(record.Files);
    window.OnPort.LogsClosed();
    record.UnsavedData = false;
    failure = CastFailureText(cast, end, files, error, record.CastEnded, downloadedWhole);
    written = NamesOf(files);
    return end;
}

// The request has left (at most OutputMs; at once on a closed port).
void WaitForTransferOutput(WindowContext& window, const CancellationToken& stop)
{
    WaitUntil([&window] { return window.OutgoingText.isEmpty() || !window.Link().PortOpen(); },
              WaitLimits{DownloadLimits::OutputMs, stop});
}

} // namespace

namespace {

// The files the download writes.
QStringList CastFileNames(const DownloadRequest& request, const InstrumentRecord& record)
{
    QStringList names;
    for (const CastToDownload& cast : request.casts) {
        names << CastFileName(request.base, cast.number, QStringLiteral("raw"));
        if (WritesDatFiles(request, record))
            names << CastFileName(request.base, cast.number, QStringLiteral("dat"));
    }
    return names;
}

} // namespace

OperationResult CheckCastFileNames(const DownloadRequest& request, const InstrumentRecord& record)
{
    QStringList refusals;
    for (const QString& name : CastFileNames(request, record)) {
        if (const NameRefusal refusal = LookAtNameToWrite(name); refusal.Refused())
            refusals << refusal.Text(name, NotDone::Written);
    }
    if (refusals.isEmpty())
        return {};
    return OperationResult::Failed(refusals.join(u'\n'));
}

DownloadOutcome DownloadCasts(WindowContext& window, const DownloadRequest& request,
                              const CancellationToken& stop, const DownloadSteps& steps)
{
    InstrumentRecord& record = window.Record;
    // Before the sensor is asked for anything: a cast must not leave its
    // memory for a name that can hold no file, or that this user may not
    // write.
    if (const OperationResult names = CheckCastFileNames(request, record); !names) {
        DownloadOutcome refused;
        refused.status = QStringLiteral("Transfer Failed");
        refused.result = names;
        return refused;
    }
    DownloadProgress progress;
    for (const CastToDownload& cast : request.casts)
        progress.expectedTotal += cast.expected;
    progress.maximum = progress.expectedTotal > 1
                           ? static_cast<int>(std::min<int64_t>(progress.expectedTotal, INT_MAX))
                           : 30;
    steps.progress(0, progress.maximum);
    steps.timeText(QString());
    const bool datFiles = WritesDatFiles(request, record);

    DownloadOutcome outcome;
    QString failure;
    bool whole = true;
    for (const CastToDownload& cast : request.casts) {
        if (stop.IsCancelled())
            break;
        QStringList written;
        const CastEnd end = DownloadOneCast(window, request, cast, datFiles, outcome.wholeFiles, progress,
                                            stop, steps, failure, written);
        if (end != CastEnd::Ended) {
            outcome.cutFiles = written;
            whole = false;
            break;
        }
        outcome.wholeFiles << written;
        steps.downloaded(cast.item);
    }

    // A sensor that went away is not told to stop, and the window keeps
    // saying its connection is lost rather than offering Start on no port.
    const bool lost = record.State == StateConnectionLost;
    if (!lost)
        QueueToInstrument(window, AbortDownloadText(record.Instrument.DeviceType));
    steps.timeText(QString());
    steps.progress(0, progress.maximum);
    record.Downloading = false;
    if (!lost)
        record.State = StateStopped;

    outcome.complete = whole && !stop.IsCancelled();
    // Nothing selected transfers nothing: no "Transfer Complete" for that.
    outcome.status = request.casts.isEmpty()      ? QStringLiteral("No Cast Selected")
                     : outcome.complete           ? QStringLiteral("Transfer Complete")
                     : failure.isEmpty() && !lost ? QStringLiteral("Transfer Cancelled")
                                                  : QStringLiteral("Transfer Failed");
    QString message = failure;
    if (request.datFiles && !datFiles && !request.casts.isEmpty()) {
        message +=
            (message.isEmpty() ? QString() : QStringLiteral("\n\n")) +
            QStringLiteral("No calibration is loaded for this window, so only raw files were written.");
    }
    outcome.result = failure.isEmpty() ? OperationResult{true, message} : OperationResult::Failed(message);
    return outcome;
}
