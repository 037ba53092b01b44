#include "filecommands/SaveAsCommand.h"

#include "calibration/CalibrationDataClass.h"
#include "chart/ChartBatch.h"
#include "datafiles/RawConverter.h"
#include "filecommands/FileCopy.h"
#include "filecommands/LogFiles.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowSlots.h"
#include "mainwindows/WindowQueries.h"
#include "mainwindows/WindowTitles.h"
#include "util/ConversionUtils.h"
#include "util/FileDialogs.h"
#include "util/PathUtils.h"
#include "util/SameFile.h"
#include "util/UserFileWriter.h"
#include "util/UserServices.h"

namespace {

bool NothingToSave(const LogFileSet& files)
{
    for (const QString* path :
         {&files.LoadedDatFile, &files.LoadedRawFile, &files.RawTempFile, &files.DatTempFile})
        if (FileExists(*path))
            return false;
    return true;
}

// Why a file of Save As was not written, in one wording for the calibrated
// file and the copy: the error number, which users may know, and its cause.
void ShowSaveFailure(const CopyFailure& failure, const QString& target)
{
    ShowErrorMessage(SaveFailureText(failure, BreakablePath(target)));
}

// Copies the shown file to target unless it is that file; shownFile then
// names the copy. False after telling the user of a failure.
bool CopyShownFile(QString& shownFile, const QString& target)
{
    if (IsSameFile(target, shownFile))
        return true;
    std::optional<CopyFailure> failure;
    {
        BusyPointer busy;
        failure = CopyFileSafely(shownFile, target);
    }
    if (failure) {
        ShowSaveFailure(*failure, target);
        return false;
    }
    shownFile = target;
    return true;
}

// Converts the shown raw file into the calibrated file target. False after
// telling the user of a failure.
bool ConvertShownRawFile(InstrumentRecord& record, const QString& target)
{
    // The copy's rule: never over a file marked read-only. The conversion
    // itself refuses to write over the raw file shown, or at a name that is
    // no file.
    if (IsReadOnlyFile(target)) {
        ShowSaveFailure(CopyFailure{ErrorPathAccess, ReadOnlyFileCause(), QString()}, target);
        return false;
    }
    ConversionResult result;
    {
        BusyPointer busy;
        result = ConvertRawToDat(record.Files.LoadedRawFile, target, EnsureCalibration(record),
                                 CancellationToken(), true);
    }
    if (result.error == ConversionOk)
        return true;
    ShowSaveFailure(CopyFailure{result.error, result.cause, result.notAFile}, target);
    return false;
}

bool SaveShownRawFile(InstrumentRecord& record, const QString& target, bool raw, bool dat)
{
    bool saved = true;
    if (dat)
        saved = ConvertShownRawFile(record, ChangeExtension(target, QStringLiteral("dat")));
    if (raw)
        saved = CopyShownFile(record.Files.LoadedRawFile, ChangeExtension(target, QStringLiteral("raw"))) &&
                saved;
    return saved;
}

// Names the window's logs after the chosen path, by the file types chosen.
void NameLiveLogs(LogFileSet& files, const QString& target, bool raw, bool dat)
{
    files.DatFileName = dat ? ChangeExtension(target, QStringLiteral("dat")) : QString();
    if (raw)
        files.RawFileName = ChangeExtension(target, QStringLiteral("raw"));
    if (raw || dat)
        files.Untitled = false;
}

// Names the live logs after the chosen path and copies them there. A log that
// could not be written keeps the name it had, so the window names only files
// that exist; when the logs had no names yet and only one was written, Save
// asks for names again. The data stay unsaved until both are written.
bool SaveLiveLogsAs(WindowContext& window, const QString& target, bool raw, bool dat)
{
    InstrumentRecord& record = window.Record;
    LogFileSet& files = record.Files;
    const QString rawBefore = files.RawFileName;
    const QString datBefore = files.DatFileName;
    const bool untitledBefore = files.Untitled;
    NameLiveLogs(files, target, raw, dat);
    const LogCopyFailures failed = CopyNamedLogs(window);
    if (!failed.any()) {
        files.SaveAsIncomplete = false;
        record.UnsavedData = false;
        return true;
    }
    const bool oneWritten = (raw && !failed.raw) || (dat && !failed.dat);
    if (!oneWritten) {
        files.RawFileName = rawBefore;
        files.DatFileName = datBefore;
        files.Untitled = untitledBefore;
        return false;
    }
    if (failed.raw)
        files.RawFileName = rawBefore;
    if (failed.dat)
        files.DatFileName = datBefore;
    if (untitledBefore)
        files.SaveAsIncomplete = true;
    return false;
}

} // namespace

int32_t SaveAsMenuCommand(WindowContext& window)
{
    CurrentWindowIndex = window.Slot();
    QString target;
    bool raw = false;
    bool dat = false;
    int filterIndex = 0;
    if (!SaveFileDialog(window.View().DialogOwner(), WindowDataName(window), target, WindowDataSource(window),
                        raw, dat, filterIndex))
        return -1;

    InstrumentRecord& record = window.Record;
    LogFileSet& files = record.Files;
    if (NothingToSave(files)) {
        ShowErrorMessage(QStringLiteral("No data loaded.  Cannot save any files."));
        return 0;
    }
    bool saved = true;
    switch (WindowDataSource(window)) {
    case SourceRawFile:
        saved = SaveShownRawFile(record, target, raw, dat);
        break;
    case SourceDatFile:
        if (dat)
            saved = CopyShownFile(files.LoadedDatFile, ChangeExtension(target, QStringLiteral("dat")));
        break;
    default:
        saved = SaveLiveLogsAs(window, target, raw, dat);
        break;
    }
    UpdateWindowTitles(window);
    return saved ? 1 : -1;
}

bool ChooseLiveLogNames(WindowContext& window, bool& rawWanted, bool& writeDat)
{
    QString target;
    bool raw = rawWanted;
    bool dat = writeDat;
    int filterIndex = 0;
    if (!SaveFileDialog(window.View().DialogOwner(), QString(), target, DialogSaveLiveData, raw, dat,
                        filterIndex))
        return false;
    LogFileSet& files = window.Record.Files;
    rawWanted = raw;
    writeDat = dat;
    if (raw)
        files.RawFileName = ChangeExtension(target, QStringLiteral("raw"));
    if (dat)
        files.DatFileName = ChangeExtension(target, QStringLiteral("dat"));
    files.Untitled = false;
    return true;
}
