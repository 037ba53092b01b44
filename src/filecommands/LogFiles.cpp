#include "filecommands/LogFiles.h"

#include "calibration/CalibrationDataClass.h"
#include "chart/ChartSetup.h"
#include "chart/GraphSettings.h"
#include "chartcontrol/ChartControl.h"
#include "datafiles/DatFileHeader.h"
#include "datafiles/LogFile.h"
#include "datafiles/RawFileHeader.h"
#include "filecommands/FileLoadGuard.h"
#include "filecommands/SaveAsCommand.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/ConnectionMenus.h"
#include "util/ProgramFolders.h"
#include "util/SettingsStore.h"
#include "util/UserServices.h"
#include "windowregistry/WindowQueries.h"
#include "windowregistry/WindowTitles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

QString TempLogName(int slot, const char* extension)
{
    return GetUntitledFileStem(InstanceNumber) + QString::number(slot) + QLatin1String(extension);
}

void ShowFileControls(int slot, bool logsOpen, bool sigmaLocked)
{
    Window(slot).View().ShowFileControls(logsOpen, sigmaLocked);
}

// A window without a chart (not loaded yet) has nothing to lay out.
void SetUpChart(int slot)
{
    if (Window(slot).Plot.Chart)
        SetUpChartForInstrument(Window(slot));
}

// "NameFilesOnOpen" reads as the number 1: the user names the logs as they
// open. A mu-step log is never named so.
void AskForLiveLogNames(int slot, const QString& rawFileType, bool& rawWanted, bool& writeDat)
{
    if (rawFileType == QLatin1String("rmu"))
        return;
    if (GetSetting(QStringLiteral("App"), QStringLiteral("NameFilesOnOpen")).trimmed().toDouble() != 1)
        return;
    ChooseLiveLogNames(slot, rawWanted, writeDat);
}

// Opens a temporary log afresh (truncated); nullptr after telling the user
// why it could not be.
std::shared_ptr<LogFile> OpenTempLog(const QString& path)
{
    auto log = std::make_shared<LogFile>(path);
    if (log->Open(QIODevice::Truncate))
        return log;
    ShowErrorMessage(QStringLiteral("Error opening ") + path + QStringLiteral(": ") + log->ErrorText() +
                     QStringLiteral("."));
    return nullptr;
}

// Deletes a temporary log; a failure is told and closing goes on.
void DeleteTempLog(const QString& path)
{
    QFile file(path);
    if (file.exists() && !file.remove())
        ShowErrorMessage(QStringLiteral("Error closing files: ") + file.errorString());
}

// Asks whether the window's open logs may be closed. -1 when not; else 1,
// with deleteTemps set when the user chose to discard unsaved data.
int32_t AskToCloseLogs(int slot, bool& deleteTemps)
{
    InstrumentRecord& record = Window(slot).Record;
    const QString model = DeviceTypeName(record.Instrument.DeviceType);
    if (record.UnsavedData) {
        const int answer = AskYesNoCancel(
            QStringLiteral("The graph contains unsaved data from ") + model + u' ' +
                record.Instrument.Serial + QStringLiteral(".  Save the data before proceeding?"),
            QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel"), AnswerYes, true,
            Window(slot).View().DialogOwner());
        if (answer == AnswerCancel)
            return -1;
        if (answer == AnswerYes)
            return SaveFileMenuCommand(slot) == -1 ? -1 : 1;
        deleteTemps = true;
        return 1;
    }
    if (record.State == StateStarting || record.State == StateSampling) {
        const int answer = AskYesNoCancel(QStringLiteral("You are receiving data from the ") + model +
                                              QStringLiteral(". Is it OK to close the files now?"),
                                          QStringLiteral("Yes"), QString(), QStringLiteral("Cancel"),
                                          AnswerCancel, true, Window(slot).View().DialogOwner());
        if (answer != AnswerYes)
            return -1;
    }
    return 1;
}

} // namespace

QString RawTempFileName(int slot)
{
    return TempLogName(slot, ".raw");
}

QString DatTempFileName(int slot)
{
    return TempLogName(slot, ".dat");
}

void WriteRawHeader(int slot, LogFile& file, const QString& fileType)
{
    InstrumentRecord& record = Window(slot).Record;
    const CalibrationDataClass& calibration = EnsureCalibration(record);
    RawHeaderFacts facts;
    facts.fileType = fileType;
    facts.deviceName = DeviceTypeName(record.Instrument.DeviceType);
    facts.dataSource = WindowDataName(slot);
    facts.calSource = calibration.SourceFile().isEmpty() ? facts.deviceName : calibration.SourceFile();
    facts.serial = calibration.SerialNum;
    facts.config = calibration.ConfigStr;
    for (const QString& line : RawHeaderLines(facts, QDateTime::currentDateTime()))
        file.WriteLine(line);
}

int32_t OpenDataFiles(int slot, const QString& rawFileType, bool writeDat)
{
    bool rawWanted = !rawFileType.isEmpty();
    if (CloseDataFiles(slot, false) == -1)
        return -1;
    WindowContext& window = Window(slot);
    InstrumentRecord& record = window.Record;
    LogFileSet& files = record.Files;
    record.UnsavedData = false;
    if (rawWanted)
        files.RawFileName.clear();
    if (writeDat)
        files.DatFileName.clear();
    files.Untitled = true;
    files.SaveAsIncomplete = false;
    AskForLiveLogNames(slot, rawFileType, rawWanted, writeDat);

    if (rawWanted) {
        files.RawTempFile = RawTempFileName(slot);
        AttachRawLog(files, OpenTempLog(files.RawTempFile));
        if (files.RawLog)
            WriteRawHeader(slot, *files.RawLog, rawFileType);
        else
            files.RawFileName.clear();
    }
    if (writeDat) {
        files.DatTempFile = DatTempFileName(slot);
        AttachDatLog(files, OpenTempLog(files.DatTempFile));
        if (files.DatLog) {
            const QStringList header =
                DatHeaderLines(EnsureCalibration(record), QString(), QDateTime::currentDateTime());
            for (const QString& line : header)
                files.DatLog->WriteLine(line);
        } else {
            files.DatFileName.clear();
        }
    }
    ShowFileControls(slot, true, IsLumivane(record.Instrument.DeviceType));
    SetUpChart(slot);
    ClearChartData(Window(slot));
    EnableGraphCommands(Window(slot), true);
    UpdateWindowTitles(slot);
    const bool rawFailed = rawWanted && !files.RawLog;
    const bool datFailed = writeDat && !files.DatLog;
    return rawFailed || datFailed ? 0 : 1;
}

int32_t CloseDataFiles(int slot, bool force)
{
    InstrumentRecord& record = Window(slot).Record;
    LogFileSet& files = record.Files;
    bool deleteTemps = force;
    if (!force && (files.RawFileNum != 0 || files.DatFileNum != 0)) {
        if (AskToCloseLogs(slot, deleteTemps) == -1)
            return -1;
    }
    const bool showedDatFile = !files.LoadedDatFile.isEmpty();
    files.LoadedDatFile.clear();
    files.LoadedRawFile.clear();
    files.LoadedHeader.clear();
    if (files.RawFileNum != 0) {
        CloseRawLog(files);
        if (deleteTemps)
            DeleteTempLog(files.RawTempFile);
        files.RawFileName.clear();
    }
    if (files.DatFileNum != 0) {
        CloseDatLog(files);
        if (deleteTemps)
            DeleteTempLog(files.DatTempFile);
        files.DatFileName.clear();
    }
    record.UnsavedData = false;
    ShowFileControls(slot, false, false);
    EnableGraphCommands(Window(slot), false);
    UpdateWindowTitles(slot);
    if (showedDatFile) {
        record.Instrument.DeviceType = EnsureCalibration(record).DeviceType;
        SetUpChart(slot);
        UpdateConnectionMenus(Window(slot));
    }
    return 1;
}

void CloseFileCommand(int slot)
{
    if (IsLoadingFile(Window(slot)))
        return;
    CloseDataFiles(slot, false);
}
