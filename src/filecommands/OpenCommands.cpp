#include "filecommands/OpenCommands.h"

#include "calibration/CalFileReader.h"
#include "calibration/CalibrationDataClass.h"
#include "chart/ChartBatch.h"
#include "chart/ChartSetup.h"
#include "chart/GraphSettings.h"
#include "chart/PlotDataTypes.h"
#include "datafiles/DataFileProbes.h"
#include "filecommands/CalFileSave.h"
#include "filecommands/DataFileChoice.h"
#include "filecommands/FileLoaders.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/ConnectionMenus.h"
#include "util/ConversionUtils.h"
#include "util/UserServices.h"
#include "windowregistry/MainWindowServices.h"
#include "windowregistry/MainWindowSlots.h"
#include "windowregistry/WindowTitles.h"

#include <QCoreApplication>
#include <optional>

namespace {

// What the head of the file to open says.
struct FileKind {
    DeviceType type = DeviceUnknown;
    QString kind; // "raw", "rmu", "dat", or anything else
};

FileKind ProbeFile(const QString& path, const QString& forceType)
{
    FileKind file;
    QString serial;
    file.type = ProbeFileType(path, file.kind, serial);
    if (!forceType.isEmpty())
        file.kind = forceType;
    return file;
}

bool NeedsNewWindow(int slot, const FileKind& file, const QString& calFile)
{
    const InstrumentRecord& record = InstInfo(slot);
    const LogFileSet& files = record.Files;
    if (!files.LoadedDatFile.isEmpty() || !files.LoadedRawFile.isEmpty() || files.RawFileNum != 0)
        return true;
    if (!record.Connected)
        return false;
    if (file.kind == QLatin1String("dat"))
        return file.type != record.Instrument.DeviceType;
    if (calFile.isEmpty())
        return false;
    QString serial;
    OperationResult opened;
    const DeviceType calType = GetCalFileDeviceType(calFile, serial, opened);
    ShowResultMessage(opened);
    return !DeviceTypesMatch(record.Instrument.DeviceType, calType);
}

// Loads the file with the chart batched, then fits the axes to it.
void LoadIntoWindow(int slot, const QString& path, const QString& forceType,
                    std::optional<int> graphSettingsFrom = std::nullopt)
{
    ChartControl* chart = Window(slot).Plot.Chart;
    std::optional<ChartBatch> batch;
    if (chart)
        batch.emplace(*chart);
    if (graphSettingsFrom)
        CopyGraphSettings(Window(*graphSettingsFrom), Window(slot));
    LoadDataFile(slot, path, forceType);
    ApplyAutoScale(Window(slot));
}

// Before a new window opens with the calibration file of this window while
// this window's copy has changes: offers to save them. The file the new
// window is to load, or nullopt when the user cancelled (or the save did not
// happen).
std::optional<QString> OfferToSaveForNewWindow(int slot, const QString& calFile)
{
    CalibrationDataClass& calibration = EnsureCalibration(InstInfo(slot));
    if (calibration.SourceFile() != calFile || calibration.Changed == 0)
        return calFile;
    const int answer = AskYesNoCancel(
        QStringLiteral("You have modified the calibration data associated with this window.  "
                       "To open a new window with the modified calibration you must first save the changes.  "
                       "Save the changes now?"),
        QStringLiteral("Save As..."), QStringLiteral("Don'tSave"), QStringLiteral("Cancel"), AnswerYes, true,
        Window(slot).View().DialogOwner());
    if (answer == AnswerCancel)
        return std::nullopt;
    if (answer == AnswerYes) {
        if (SaveWindowCalibration(Window(slot)) != AnswerYes)
            return std::nullopt;
        return calibration.SourceFile();
    }
    ShowErrorMessage(QStringLiteral("The new window will be opened with the unmodified version of ") +
                     calFile);
    return calFile;
}

bool OpenInNewWindow(int slot, const QString& fileToLoad, const QString& calFile, const QString& forceType,
                     bool needsCalibration)
{
    QCoreApplication::processEvents();
    const std::optional<QString> calibration = OfferToSaveForNewWindow(slot, calFile);
    if (!calibration)
        return false;
    const int newSlot = AllocateWindow();
    if (newSlot < 0) {
        ShowErrorMessage(QStringLiteral("Cannot open more than ") +
                         LeadingBlankNumberText(MainWindowSlotCount) + QStringLiteral(" windows."));
        return false;
    }
    ShowMainWindow(newSlot);
    const OperationResult loaded = LoadCalFileForWindow(*calibration, Window(newSlot), true);
    ShowResultMessage(loaded);
    if (!loaded && needsCalibration)
        return false;
    LoadIntoWindow(newSlot, fileToLoad, forceType, slot);
    return true;
}

} // namespace

void OpenFileCommand(int slot)
{
    QString calPath = EnsureCalibration(InstInfo(slot)).SavedFile();
    QString dataPath;
    if (SelectDataFileAndCal(slot, dataPath, calPath, false))
        OpenFile(slot, dataPath, calPath, QString());
}

bool OpenFile(int slot, const QString& fileToLoad, const QString& calFile, const QString& forceType)
{
    const FileKind file = ProbeFile(fileToLoad, forceType);
    const bool needsCalibration = file.kind != QLatin1String("dat");
    if (NeedsNewWindow(slot, file, calFile))
        return OpenInNewWindow(slot, fileToLoad, calFile, forceType, needsCalibration);

    if (EnsureCalibration(InstInfo(slot)).SourceFile() != calFile) {
        if (PromptSaveCalChanges(Window(slot)) == AnswerCancel)
            return false;
        // A raw file is never shown with a calibration other than the one chosen for it.
        const OperationResult loaded = LoadCalFileForWindow(calFile, Window(slot), true);
        ShowResultMessage(loaded);
        if (!loaded && needsCalibration)
            return false;
    }
    LoadIntoWindow(slot, fileToLoad, forceType);
    return true;
}

void LoadDataFile(int slot, const QString& path, const QString& forceType)
{
    const FileKind file = ProbeFile(path, forceType);
    const bool raw = file.kind == QLatin1String("raw");
    const bool muSteps = file.kind == QLatin1String("rmu");
    const bool calibrated = file.kind == QLatin1String("dat");
    if (raw || muSteps || calibrated) {
        if (calibrated) {
            InstInfo(slot).Instrument.DeviceType = file.type;
            UpdateConnectionMenus(Window(slot));
        }
        SetUpChartForInstrument(Window(slot));
        ClearChartData(Window(slot));
        if (muSteps)
            SetPlotDataTypes(Window(slot), PlotNormalizedSignal, 0, PlotDistance);
        if (calibrated)
            LoadDatFileToGraph(path, false, slot);
        else
            LoadRawFileToGraph(path, false, slot);
        Window(slot).View().ShowLoadedFileControls();
    }
    UpdateWindowTitles(slot);
}
