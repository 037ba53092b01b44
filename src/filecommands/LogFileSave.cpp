// Save: each open log is copied to its final name through the one writer of
// files at a name the user chose (UserFileWriter.h): the copy replaces the
// earlier file whole once complete, so a failure (a full disk) leaves it
// whole, or, where a new file could not take its place unchanged, is written
// into it in place. The logs themselves stay open and go on receiving data.

#include "filecommands/LogFiles.h"

#include "datafiles/RawConverter.h"
#include "filecommands/FileCopy.h"
#include "filecommands/SaveAsCommand.h"
#include "instrument/WindowContext.h"
#include "util/UserServices.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Copies one open log to its name; false after the notice.
bool SaveOneLog(WindowContext& window, const QString& tempFile, const QString& finalName)
{
    const std::optional<CopyFailure> failure = CopyFileSafely(tempFile, finalName);
    if (!failure)
        return true;
    SaveFileErrorDialog(window, *failure, finalName, tempFile);
    return false;
}

} // namespace

int32_t SaveFileMenuCommand(WindowContext& window)
{
    const LogFileSet& files = window.Record.Files;
    if (files.Untitled || files.SaveAsIncomplete)
        return SaveAsMenuCommand(window);
    return SaveLogFiles(window);
}

LogCopyFailures CopyNamedLogs(WindowContext& window)
{
    const LogFileSet& files = window.Record.Files;
    LogCopyFailures failed;
    if (files.RawFileNum != 0 && !files.RawFileName.isEmpty())
        failed.raw = !SaveOneLog(window, files.RawTempFile, files.RawFileName);
    if (files.DatFileNum != 0 && !files.DatFileName.isEmpty())
        failed.dat = !SaveOneLog(window, files.DatTempFile, files.DatFileName);
    return failed;
}

int32_t SaveLogFiles(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    if (CopyNamedLogs(window).any())
        return -1;
    record.UnsavedData = false;
    return 1;
}

QString SaveFileErrorText(const CopyFailure& failure, const QString& destFile, const QString& tempFile)
{
    const QString destName = QFileInfo(destFile).fileName();
    const QString tempName = QFileInfo(tempFile).fileName();
    // Told as Save As tells it.
    const QString why = SaveFailureText(failure, destName);
    return why + QStringLiteral("\r\n\r\n") + QStringLiteral("The data have been saved in the file \"") +
           tempName + QStringLiteral("\" in the temporary folder.  \r\n\r\n") +
           QStringLiteral(
               "Either use \"Save As...\" to save the file to a different destination, or click on "
               "Open Temporary Folder and copy or rename the file there.  ") +
           QStringLiteral("The temporary file will be deleted the next time Keldavine starts or you use the "
                          "\"New File\" command.");
}

void SaveFileErrorDialog(WindowContext& window, const CopyFailure& failure, const QString& destFile,
                         const QString& tempFile)
{
    const QString text = SaveFileErrorText(failure, destFile, tempFile);
    if (!window.View().ShowSaveFailureNotice(text))
        ShowErrorMessage(text);
}
