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
#include "instrument/link/SerialPorts.h"
#include "mainwindows/WindowQueries.h"
#include "mainwindows/WindowTitles.h"
#include "util/ProgramFolders.h"
#include "util/SettingsStore.h"
#include "util/UserServices.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

QString TempLogName(const QString& folder, int instanceNumber, int slot, const char* extension)
{
    return UntitledFileStem(folder, instanceNumber) + QString::number(slot) + QLatin1String(extension);
}

// A window without a chart (not loaded yet) has nothing to lay out.
void SetUpChart(WindowContext& window)
{
    if (window.Plot.Chart)
        SetUpChartForInstrument(window);
}

// "NameFilesOnOpen" reads as the number 1: the user names the logs as they
// open. A mu-step log is never named so.
void AskForLiveLogNames(WindowContext& window, const QString& rawFileType, bool& rawWanted, bool& writeDat)
{
    if (rawFileType == QLatin1String("rmu"))
        return;
    if (GetSetting(AppSection, QStringLiteral("NameFilesOnOpen")).trimmed().toDouble() != 1)
        return;
    ChooseLiveLogNames(window, rawWanted, writeDat);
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

// A copy of the program that holds no instance number keeps no logs
// (ProgramFolders.h); the user learns why, once for the logs asked for.
bool LogsRefused(bool wanted)
{
    const QString refusal = InstanceFilesRefusal();
    if (!wanted || refusal.isEmpty())
        return false;
    ShowErrorMessage(QStringLiteral("No log files can be kept: ") + refusal + QStringLiteral("."));
    return true;
}

// The window's temporary raw log, opened afresh with its header; false after
// telling the user why it could not be opened.
bool OpenRawTempLog(WindowContext& window, const QString& rawFileType)
{
    LogFileSet& files = window.Record.Files;
    files.RawTempFile = RawTempFileName(window.Slot());
    AttachRawLog(files, OpenTempLog(files.RawTempFile));
    if (!files.RawLog)
        return false;
    WriteRawHeader(window, *files.RawLog, rawFileType);
    return true;
}

bool OpenDatTempLog(WindowContext& window)
{
    LogFileSet& files = window.Record.Files;
    files.DatTempFile = DatTempFileName(window.Slot());
    AttachDatLog(files, OpenTempLog(files.DatTempFile));
    if (!files.DatLog)
        return false;
    const QStringList header =
        DatHeaderLines(EnsureCalibration(window.Record), QString(), QDateTime::currentDateTime());
    for (const QString& line : header)
        files.DatLog->WriteLine(line);
    return true;
}

// Deletes a temporary log; a failure is told and closing goes on.
void DeleteTempLog(const QString& path)
{
    QFile file(path);
    if (file.exists() && !file.remove())
        ShowErrorMessage(QStringLiteral("Error closing files: ") + file.errorString());
}

// How the window's logs and the file it shows are closed.
struct CloseManner {
    bool force = false;
    // Asks before closing logs the window's sensor is sending into.
    bool askWhileSending = true;
    // Nothing is closed (the result is 0) when the window's port, open as the
    // user is asked, went before the answer: a hand-over that no longer
    // stands.
    bool keptIfPortGoes = false;
};

// Asks whether the window's open logs may be closed. -1 when not; else 1,
// with deleteTemps set when the user chose to discard unsaved data.
int32_t AskToCloseLogs(WindowContext& window, const CloseManner& manner, bool& deleteTemps)
{
    InstrumentRecord& record = window.Record;
    // The questions name the sensor whose data the logs hold, whoever is on
    // the port now (nobody after a failed search, another sensor asking for
    // the window).
    const InstrumentIdentity& sensor = SensorOfLogs(record);
    const QString model = DeviceTypeName(sensor.DeviceType);
    if (record.UnsavedData) {
        const int answer =
            AskYesNoCancel(QStringLiteral("The graph contains unsaved data from ") + model + u' ' +
                               sensor.Serial + QStringLiteral(".  Save the data before proceeding?"),
                           QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel"), AnswerYes,
                           true, window.View().DialogOwner());
        if (answer == AnswerCancel)
            return -1;
        if (answer == AnswerYes)
            return SaveFileMenuCommand(window) == -1 ? -1 : 1;
        deleteTemps = true;
        return 1;
    }
    if (manner.askWhileSending && (record.State == StateStarting || record.State == StateSampling)) {
        const int answer = AskYesNoCancel(QStringLiteral("You are receiving data from the ") + model +
                                              QStringLiteral(". Is it OK to close the files now?"),
                                          QStringLiteral("Yes"), QString(), QStringLiteral("Cancel"),
                                          AnswerCancel, true, window.View().DialogOwner());
        if (answer != AnswerYes)
            return -1;
    }
    return 1;
}

} // namespace

QString RawTempFileName(int slot)
{
    return RawTempFileName(GetTempFolder(), InstanceNumber, slot);
}

QString DatTempFileName(int slot)
{
    return DatTempFileName(GetTempFolder(), InstanceNumber, slot);
}

QString RawTempFileName(const QString& folder, int instanceNumber, int slot)
{
    return TempLogName(folder, instanceNumber, slot, ".raw");
}

QString DatTempFileName(const QString& folder, int instanceNumber, int slot)
{
    return TempLogName(folder, instanceNumber, slot, ".dat");
}

void WriteRawHeader(WindowContext& window, LogFile& file, const QString& fileType)
{
    InstrumentRecord& record = window.Record;
    const CalibrationDataClass& calibration = EnsureCalibration(record);
    RawHeaderFacts facts;
    facts.fileType = fileType;
    facts.deviceName = DeviceTypeName(record.Instrument.DeviceType);
    facts.dataSource = WindowDataName(window);
    facts.calSource = calibration.SourceFile().isEmpty() ? facts.deviceName : calibration.SourceFile();
    facts.serial = calibration.SerialNum;
    facts.config = calibration.ConfigStr;
    for (const QString& line : RawHeaderLines(facts, QDateTime::currentDateTime()))
        file.WriteLine(line);
}

int32_t OpenDataFiles(WindowContext& window, const QString& rawFileType, bool writeDat)
{
    bool rawWanted = !rawFileType.isEmpty();
    if (CloseDataFiles(window, false) == -1)
        return -1;
    InstrumentRecord& record = window.Record;
    LogFileSet& files = record.Files;
    record.UnsavedData = false;
    if (rawWanted)
        files.RawFileName.clear();
    if (writeDat)
        files.DatFileName.clear();
    files.Untitled = true;
    files.SaveAsIncomplete = false;
    files.LoggedInstrument = record.Instrument;
    AskForLiveLogNames(window, rawFileType, rawWanted, writeDat);

    const bool refused = LogsRefused(rawWanted || writeDat);
    if (rawWanted && (refused || !OpenRawTempLog(window, rawFileType)))
        files.RawFileName.clear();
    if (writeDat && (refused || !OpenDatTempLog(window)))
        files.DatFileName.clear();
    window.View().ShowFileControls(true, IsLumivane(record.Instrument.DeviceType));
    SetUpChart(window);
    ClearChartData(window);
    EnableGraphCommands(window, true);
    UpdateWindowTitles(window);
    const bool rawFailed = rawWanted && !files.RawLog;
    const bool datFailed = writeDat && !files.DatLog;
    return rawFailed || datFailed ? 0 : 1;
}

namespace {

int32_t CloseLogsAndShownFile(WindowContext& window, const CloseManner& manner)
{
    InstrumentRecord& record = window.Record;
    LogFileSet& files = record.Files;
    const PortWatch port(window);
    bool deleteTemps = manner.force;
    if (!manner.force && LogsOpen(files)) {
        if (AskToCloseLogs(window, manner, deleteTemps) == -1)
            return -1;
    }
    if (manner.keptIfPortGoes && port.WentMeanwhile())
        return 0;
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
    window.OnPort.LogsClosed();
    record.UnsavedData = false;
    window.View().ShowFileControls(false, false);
    EnableGraphCommands(window, false);
    UpdateWindowTitles(window);
    if (showedDatFile) {
        record.Instrument.DeviceType = EnsureCalibration(record).DeviceType;
        SetUpChart(window);
        UpdateConnectionMenus(window);
    }
    return 1;
}

} // namespace

int32_t CloseDataFiles(WindowContext& window, bool force)
{
    CloseManner manner;
    manner.force = force;
    return CloseLogsAndShownFile(window, manner);
}

int32_t CloseEarlierSensorData(WindowContext& window)
{
    // Nothing of the new sensor reaches the logs, whatever it sends: only
    // their own unsaved data are asked about, naming their sensor (as every
    // question about the logs does: SensorOfLogs). The
    // window stays the new sensor's meanwhile: its tick goes on reading that
    // sensor's port, and a loss of the port names the sensor that was there.
    CloseManner manner;
    manner.askWhileSending = false;
    manner.keptIfPortGoes = true;
    InstrumentRecord& record = window.Record;
    const InstrumentIdentity sensor = record.Instrument;
    const int32_t closed = CloseLogsAndShownFile(window, manner);
    // Closing a shown calibrated file takes the model of the window's
    // calibration; the window is the new sensor's.
    record.Instrument = sensor;
    if (closed != 1)
        return closed;
    ClearChartData(window);
    // Lines the tick has yet to take were the earlier sensor's: they reach
    // neither its closed logs nor the new sensor's chart.
    window.Queue.Clear();
    // The last samples (what the panels show, what a line that leaves a
    // value out keeps) were the earlier sensor's.
    record.LastRaw = RawSample{};
    record.LastCalibrated = CalibratedSample{};
    record.LastDataTime = 0;
    record.LastDataClockMs = 0;
    emit window.EarlierSensorDataClosed();
    return 1;
}

void CloseFileCommand(WindowContext& window)
{
    if (IsLoadingFile(window))
        return;
    CloseDataFiles(window, false);
}
