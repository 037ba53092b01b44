/*
 * Opens a recorded data file in a window, reusing the given one or opening another. OpenFile
 * probes the file's head, decides through NeedsNewWindow where it goes, and brings in the chosen
 * calibration before any data are read. Both paths end in LoadIntoWindow, which calls LoadDataFile
 * to set up the chart, empty it and fill it. Questions about unsaved calibration changes come
 * before a window is opened or a calibration replaced, so a cancel leaves both as they were.
 */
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
#include "mainwindows/MainWindowServices.h"
#include "mainwindows/MainWindowSlots.h"
#include "mainwindows/WindowTitles.h"
#include "util/ConversionUtils.h"
#include "util/UserServices.h"

#include <QCoreApplication>
#include <optional>

namespace {

// What the head of the file to open says.
struct FileKind {
    DeviceType type = DeviceUnknown;
    QString kind; // "raw", "rmu", "dat", or anything else
};

// A forced type replaces only the kind; the device type is still the one the probe found.
FileKind ProbeFile(const QString& path, const QString& forceType)
{
    FileKind file;
    QString serial;
    file.type = ProbeFileType(path, file.kind, serial);
    if (!forceType.isEmpty())
        file.kind = forceType;
    return file;
}

// A window that shows a file or has a raw log open keeps its data, so the new file goes elsewhere.
// Otherwise only a window with its own sensor can refuse the file.
bool NeedsNewWindow(const WindowContext& window, const FileKind& file, const QString& calFile)
{
    const InstrumentRecord& record = window.Record;
    const LogFileSet& files = record.Files;
    if (!files.LoadedDatFile.isEmpty() || !files.LoadedRawFile.isEmpty() || files.RawFileNum != 0)
        return true;
    if (!window.OnPort.IsOwnSensor())
        return false;
    // LoadDataFile gives the window the device type of a calibrated file, which must not displace
    // that of the connected sensor. With the sensor's own type the window is reused, whatever
    // calibration was chosen.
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
void LoadIntoWindow(WindowContext& window, const QString& path, const QString& forceType,
                    WindowContext* graphSettingsFrom = nullptr)
{
    ChartControl* chart = window.Plot.Chart;
    // Held until the function returns, so the fitting of the axes falls within the batch too. A
    // window without a chart gets none.
    std::optional<ChartBatch> batch;
    if (chart)
        batch.emplace(*chart);
    if (graphSettingsFrom)
        CopyGraphSettings(*graphSettingsFrom, window);
    LoadDataFile(window, path, forceType);
    ApplyAutoScale(window);
}

// Before a new window opens with the calibration file of this window while
// this window's copy has changes: offers to save them. The file the new
// window is to load, or nullopt when the user cancelled (or the save did not
// happen).
std::optional<QString> OfferToSaveForNewWindow(WindowContext& window, const QString& calFile)
{
    CalibrationDataClass& calibration = EnsureCalibration(window.Record);
    // Changes matter only when the new window would read the very file they were made to; they are
    // in this window's copy, not in that file.
    if (calibration.SourceFile() != calFile || calibration.Changed == 0)
        return calFile;
    const int answer = AskYesNoCancel(
        QStringLiteral("You have modified the calibration data associated with this window.  "
                       "To open a new window with the modified calibration you must first save the changes.  "
                       "Save the changes now?"),
        QStringLiteral("Save As..."), QStringLiteral("Don'tSave"), QStringLiteral("Cancel"), AnswerYes, true,
        window.View().DialogOwner());
    if (answer == AnswerCancel)
        return std::nullopt;
    if (answer == AnswerYes) {
        if (SaveWindowCalibration(window) != AnswerYes)
            return std::nullopt;
        // Asked anew after the save, as the calibration may have been saved under a name other
        // than calFile.
        return calibration.SourceFile();
    }
    ShowErrorMessage(QStringLiteral("The new window will be opened with the unmodified version of ") +
                     calFile);
    return calFile;
}

bool OpenInNewWindow(WindowContext& window, const QString& fileToLoad, const QString& calFile,
                     const QString& forceType, bool needsCalibration)
{
    QCoreApplication::processEvents();
    const std::optional<QString> calibration = OfferToSaveForNewWindow(window, calFile);
    if (!calibration)
        return false;
    // Opened only after the question is settled, so a cancel leaves no empty window behind.
    WindowContext* newWindow = OpenNewMainWindow();
    if (!newWindow) {
        ShowErrorMessage(QStringLiteral("Cannot open more than ") +
                         LeadingBlankNumberText(MainWindowSlotCount) + QStringLiteral(" windows."));
        return false;
    }
    const OperationResult loaded = LoadCalFileForWindow(*calibration, *newWindow, true);
    ShowResultMessage(loaded);
    // A failed calibration stops every kind but "dat", whose values are already calibrated.
    if (!loaded && needsCalibration)
        return false;
    LoadIntoWindow(*newWindow, fileToLoad, forceType, &window);
    return true;
}

} // namespace

void OpenFileCommand(WindowContext& window)
{
    QString calPath = EnsureCalibration(window.Record).SavedFile();
    QString dataPath;
    if (SelectDataFileAndCal(window, dataPath, calPath, false))
        OpenFile(window, dataPath, calPath, QString());
}

// False when the user cancelled, no window was free or a needed calibration failed to load. True
// says only that the load was run: LoadDataFile reports no result.
bool OpenFile(WindowContext& window, const QString& fileToLoad, const QString& calFile,
              const QString& forceType)
{
    const FileKind file = ProbeFile(fileToLoad, forceType);
    const bool needsCalibration = file.kind != QLatin1String("dat");
    if (NeedsNewWindow(window, file, calFile))
        return OpenInNewWindow(window, fileToLoad, calFile, forceType, needsCalibration);

    // When the window already has this calibration it is not read again, so changes not yet saved
    // stay and apply to the file.
    if (EnsureCalibration(window.Record).SourceFile() != calFile) {
        if (PromptSaveCalChanges(window) == AnswerCancel)
            return false;
        // A raw file is never shown with a calibration other than the one chosen for it.
        const OperationResult loaded = LoadCalFileForWindow(calFile, window, true);
        ShowResultMessage(loaded);
        if (!loaded && needsCalibration)
            return false;
    }
    LoadIntoWindow(window, fileToLoad, forceType);
    return true;
}

// A file of any other kind leaves the chart and its data untouched; only the titles are refreshed.
void LoadDataFile(WindowContext& window, const QString& path, const QString& forceType)
{
    const FileKind file = ProbeFile(path, forceType);
    const bool raw = file.kind == QLatin1String("raw");
    const bool muSteps = file.kind == QLatin1String("rmu");
    const bool calibrated = file.kind == QLatin1String("dat");
    if (raw || muSteps || calibrated) {
        // The type is set before the chart is set up for the instrument. Raw files leave the
        // window's type alone.
        if (calibrated) {
            window.Record.Instrument.DeviceType = file.type;
            UpdateConnectionMenus(window);
        }
        SetUpChartForInstrument(window);
        ClearChartData(window);
        if (muSteps)
            SetPlotDataTypes(window, PlotNormalizedSignal, 0, PlotDistance);
        if (calibrated)
            LoadDatFileToGraph(path, false, window);
        else
            LoadRawFileToGraph(path, false, window);
        window.View().ShowLoadedFileControls();
    }
    UpdateWindowTitles(window);
}
