#pragma once
// The texts and numbers of a cast download: the checks before it starts,
// the files' names, the overwrite question, the status line and the
// remaining time.

#include "util/OperationResult.h"

#include <QString>
#include <QStringList>
#include <cstdint>

struct InstrumentRecord;

// Whether the window's sensor can start a download now; the message says why
// not. (A download already running is the caller's to stop.)
OperationResult CheckDownloadState(const InstrumentRecord& record);
// The base's folder must exist; a base without "/" has none.
OperationResult CheckDownloadBase(const QString& base);

// base + the cast number + "." + extension: "/data/Run" and 5 give
// "/data/Run5.raw", the folder "/data/" gives "/data/5.raw".
QString CastFileName(const QString& base, int castNumber, const QString& extension);

struct ExistingCastFiles {
    int raw = 0;
    int dat = 0;
    QString lastRaw; // file names without their folder
    QString lastDat;
};
// "" when no file exists.
QString OverwriteQuestion(const ExistingCastFiles& existing);

// "Cast 5:  123 / 456".
QString CastProgressText(int castNumber, int32_t lines, int32_t expected);
// "H:mm:ss remaining"; more lines than expected show no time left.
QString RemainingTimeText(double remainingMs);

// What a download that ended early left on the disk: the files of the casts
// downloaded whole and those holding only part of a cast.
QString KeptFilesText(const QStringList& wholeFiles, const QStringList& cutFiles);

// One file of a cast whose download ended on a failed write.
struct CastFileWrite {
    QString name;
    bool failed = false;
};
// KeptFilesText for the download: the files of the casts downloaded whole
// before it, and that cast's: once the cast's end had arrived, a file whose
// writes all went through holds the whole cast; every other file holds what
// arrived.
QString FailedWriteKeptText(const QStringList& downloadedWhole, const QList<CastFileWrite>& files,
                            bool castEnded);
// A cast not asked for, its file having failed before: "/data/Run2.raw was
// not written: no space left on the device.  Cast 2 was not downloaded.",
// then the files of the casts downloaded whole before it.
QString CastNotAskedForText(int castNumber, const QString& failedFile, const QString& cause,
                            const QStringList& downloadedWhole);
// The message when the main window closed while a download ran: what Stop
// says, and what was kept.
QString WindowClosedDownloadText(const QStringList& wholeFiles, const QStringList& cutFiles);
