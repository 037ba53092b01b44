/*
 * Builds the download's messages and file names from plain values, and checks the sensor's state
 * and the target folder before a start. The texts about kept files all go through one function:
 * the failure and window-closed messages sort or prefix their lists and hand them to it, so its
 * wording changes in all of them together.
 */
#include "instdialogs/DownloadTexts.h"

#include "instrument/InstrumentRecord.h"
#include "util/PathUtils.h"
#include "util/UserFileWriter.h"

#include <algorithm>
#include <cmath>

OperationResult CheckDownloadState(const InstrumentRecord& record)
{
    // Tested first so that a sending sensor gets the advice to use Stop; the next test would
    // refuse these states too, but with the general message.
    if (record.State == StateStarting || record.State == StateSampling) {
        return OperationResult::Failed(
            QStringLiteral("Downloading cannot begin if the instrument is already "
                           "sending data.  Use the Stop command before proceeding."));
    }
    if (record.State != StateStopped && record.State != StateNoData) {
        return OperationResult::Failed(
            QStringLiteral("Be sure the sensor is connected, awake and stopped before downloading."));
    }
    return {};
}

OperationResult CheckDownloadBase(const QString& base)
{
    const QString folder = GetFolder(base);
    if (folder.isEmpty() || !DirExists(folder))
        return OperationResult::Failed(
            QStringLiteral("The file path could not be found.  Specify a valid path."));
    return {};
}

QString CastFileName(const QString& base, int castNumber, const QString& extension)
{
    // Joined with + rather than filled into a pattern, so a "%1" in the user's path stays as
    // typed.
    return base + QString::number(castNumber) + u'.' + extension;
}

QString OverwriteQuestion(const ExistingCastFiles& existing)
{
    const int files = existing.raw + existing.dat;
    if (files == 0)
        return QString();
    // More than one file of a kind switches to counts: 2 raw and 3 calibrated give "2 raw files
    // and 3 calibrated files already exist.  Overwrite them?"
    if (existing.raw > 1 || existing.dat > 1) {
        QString text;
        if (existing.raw > 0)
            text += QStringLiteral("%1 raw files ").arg(existing.raw);
        if (existing.raw > 0 && existing.dat > 0)
            text += QStringLiteral("and ");
        if (existing.dat > 0)
            text += QStringLiteral("%1 calibrated files ").arg(existing.dat);
        return text + QStringLiteral("already exist.  Overwrite them?");
    }
    // Neither count is above one here, so two files means one of each kind and both can be named.
    if (files == 2)
        return existing.lastRaw + QStringLiteral(" and ") + existing.lastDat +
               QStringLiteral(" already exist.  Overwrite them?");
    const QString name = existing.raw == 1 ? existing.lastRaw : existing.lastDat;
    return name + QStringLiteral(" already exists.  Overwrite it?");
}

QString CastProgressText(int castNumber, int32_t lines, int32_t expected)
{
    return QStringLiteral("Cast %1:  %2 / %3").arg(castNumber).arg(lines).arg(expected);
}

QString RemainingTimeText(double remainingMs)
{
    // Beyond 100000 hours the figure means nothing more.
    constexpr double LongestMs = 3.6e11;
    // The finite test comes first because a rate worked out from no lines or no time can give
    // infinity or NaN, which must not reach the rounding; such values show as 0:00:00.
    const double ms = std::isfinite(remainingMs) ? std::clamp(remainingMs, 0.0, LongestMs) : 0.0;
    const qint64 seconds = std::llround(ms / 1000);
    // 3,725,400 ms rounds to 3725 s, shown as "1:02:05 remaining". Hours are not wrapped into
    // days, so 30 hours show as 30.
    return QStringLiteral("%1:%2:%3 remaining")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString KeptFilesText(const QStringList& wholeFiles, const QStringList& cutFiles)
{
    QStringList parts;
    if (!wholeFiles.isEmpty())
        parts << QStringLiteral("Downloaded whole: ") + wholeFiles.join(QStringLiteral(", ")) + u'.';
    if (!cutFiles.isEmpty())
        parts << QStringLiteral("Incomplete, holding what arrived: ") + cutFiles.join(QStringLiteral(", ")) +
                     u'.';
    if (parts.isEmpty())
        return QStringLiteral("No file was written.");
    return parts.join(u'\n');
}

QString FailedWriteKeptText(const QStringList& downloadedWhole, const QList<CastFileWrite>& files,
                            bool castEnded)
{
    QStringList whole = downloadedWhole;
    QStringList cut;
    // Without the cast's end even a file that took every write is cut. With it, a raw file that
    // went through counts as whole while a failed calibrated file beside it counts as cut.
    for (const CastFileWrite& file : files)
        (castEnded && !file.failed ? whole : cut) << file.name;
    return KeptFilesText(whole, cut);
}

QString CastNotAskedForText(int castNumber, const QString& failedFile, const QString& cause,
                            const QStringList& downloadedWhole)
{
    QString text = NotWrittenText(failedFile, NotDone::Written, cause) +
                   QStringLiteral("  Cast %1 was not downloaded.").arg(castNumber);
    // Skipped when nothing was downloaded before, as the kept-files text would then add "No file
    // was written."
    if (!downloadedWhole.isEmpty())
        text += QStringLiteral("\n\n") + KeptFilesText(downloadedWhole, {});
    return text;
}

QString WindowClosedDownloadText(const QStringList& wholeFiles, const QStringList& cutFiles)
{
    return QStringLiteral("Transfer Cancelled: the main window closed during the download.\n\n") +
           KeptFilesText(wholeFiles, cutFiles);
}
