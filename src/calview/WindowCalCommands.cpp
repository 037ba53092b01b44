/*
 * Gives the window a new calibration file through a chain of steps, where a refusal ends the
 * command with AnswerCancel. Unsaved logs and calibration changes are dealt with before the file
 * dialog opens. Then the type and serial number read from the chosen file are held against the
 * connected sensor or, without one, the raw file shown; a calibrated file on show skips this
 * check. The helpers return true to go on, and may close the data file or the port on the way.
 */
#include "calview/WindowCalCommands.h"

#include "calibration/CalFileReader.h"
#include "calibration/CalibrationDataClass.h"
#include "datafiles/DataFileProbes.h"
#include "filecommands/CalFileSave.h"
#include "filecommands/FileLoaders.h"
#include "filecommands/LogFiles.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "instrument/link/SerialPorts.h"
#include "util/FileDialogs.h"
#include "util/PathUtils.h"
#include "util/UserServices.h"

namespace {

// The middle caption stays empty, and the callers go on only for AnswerYes, so any other answer
// counts as a refusal.
int Ask(const QString& text, const QString& first, const QString& third, int defaultAnswer, QObject* owner)
{
    return AskYesNoCancel(text, first, QString(), third, defaultAnswer, true, owner);
}

// Step 1: a log with unsaved data is closed first; a calibrated file shown
// is not recalculated, which the user acknowledges.
bool ReadyToChange(WindowContext& window, QObject* owner)
{
    const InstrumentRecord& record = window.Record;
    const LogFileSet& files = record.Files;
    if (LogsOpen(files) && record.UnsavedData) {
        const int answer =
            Ask(QStringLiteral("Some data have already been collected using the current calibration "
                               "file.  Before changing calibration files you must close the current "
                               "data file."),
                QStringLiteral("Close File"), QStringLiteral("Cancel"), AnswerCancel, owner);
        // Agreeing is not enough: closing can itself be cancelled, and then the command stops too.
        return answer == AnswerYes && CloseDataFiles(window, false) != AnswerCancel;
    }
    if (!files.LoadedDatFile.isEmpty()) {
        return Ask(QStringLiteral("The currently displayed file is already calibrated.  You can select a new "
                                  "calibration file but it will not be applied to this file.  "),
                   QStringLiteral("Select"), QStringLiteral("Cancel"), AnswerYes, owner) == AnswerYes;
    }
    return true;
}

// Step 7: the file must fit the connected sensor, or the sensor goes.
bool FitsConnectedSensor(WindowContext& window, DeviceType type, const QString& serial, QObject* owner)
{
    const InstrumentIdentity& sensor = window.Record.Instrument;
    // Types must be equal here, while the shown file below is judged by DeviceTypesMatch. A
    // differing serial number can be accepted by the user; a differing type leaves no way on but
    // disconnecting.
    if (type == sensor.DeviceType) {
        if (SerialNumbersMatch(serial, sensor.Serial))
            return true;
        return Ask(QStringLiteral("The serial number of the file (") + serial +
                       QStringLiteral(") does not match that of the connected instrument (") + sensor.Serial +
                       QStringLiteral(").  Use it anyway?"),
                   QStringLiteral("Yes"), QStringLiteral("Cancel"), AnswerNo, owner) == AnswerYes;
    }
    const QString connected = DeviceTypeName(sensor.DeviceType);
    if (Ask(QStringLiteral("The selected calibration type is '") + DeviceTypeName(type) +
                QStringLiteral("', but a ") + connected + QStringLiteral(" is connected.") +
                QStringLiteral("  Do you wish to disconnect from the ") + connected + u'?',
            QStringLiteral("Disconnect"), QStringLiteral("Cancel"), AnswerYes, owner) != AnswerYes)
        return false;
    ShowResultMessage(ClosePort(window));
    return true;
}

// Step 8: without a sensor the file must fit the raw file shown, or that
// file goes.
bool FitsShownData(WindowContext& window, DeviceType type, const QString& serial, QObject* owner)
{
    const LogFileSet& files = window.Record.Files;
    const InstrumentIdentity& shown = files.LoadedInstrument;
    // With no raw file shown, both tests end at isEmpty(), so nothing is asked and the shown
    // instrument is not consulted. With one, a matching type still needs a matching serial number
    // or the user's consent.
    if (files.LoadedRawFile.isEmpty() || DeviceTypesMatch(shown.DeviceType, type)) {
        if (files.LoadedRawFile.isEmpty() || SerialNumbersMatch(serial, shown.Serial))
            return true;
        return Ask(QStringLiteral("The serial number of the calibration you selected (") + serial +
                       QStringLiteral(") does not match that of the loaded data file (") + shown.Serial +
                       QStringLiteral(").  Use it anyway?"),
                   QStringLiteral("Yes"), QStringLiteral("Cancel"), AnswerCancel, owner) == AnswerYes;
    }
    if (Ask(QStringLiteral("You selected a ") + DeviceTypeName(type) +
                QStringLiteral(" calibration file, but the open data file contains ") +
                DeviceTypeName(shown.DeviceType) + QStringLiteral(" data.  ") +
                QStringLiteral("Do you wish to close the data file ?"),
            QStringLiteral("Close File"), QStringLiteral("Cancel"), AnswerCancel, owner) != AnswerYes)
        return false;
    return CloseDataFiles(window, false) != AnswerCancel;
}

} // namespace

int SelectCalCommand(WindowContext& window, QObject* owner)
{
    if (!ReadyToChange(window, owner) || PromptSaveCalChanges(window) == AnswerCancel)
        return AnswerCancel;
    QString path;
    if (!SelectCalibrationFile(path, owner))
        return AnswerCancel;
    // A missing file must not reach the loader, which would make the
    // window's model unknown.
    if (!FileExists(path)) {
        ShowErrorMessage(QStringLiteral("Could not find '") + path + u'\'');
        return AnswerCancel;
    }
    // Noted before anything loads, so that the check, the load and the follow-up below all go by
    // the same state.
    const bool calibratedFileShown = !window.Record.Files.LoadedDatFile.isEmpty();
    if (!calibratedFileShown) {
        QString serial;
        OperationResult opened;
        const DeviceType type = GetCalFileDeviceType(path, serial, opened);
        // The window's own sensor takes precedence: a raw file shown is then not compared with the
        // calibration, though it is still recalculated below.
        const bool fits = window.OnPort.IsOwnSensor() ? FitsConnectedSensor(window, type, serial, owner)
                                                      : FitsShownData(window, type, serial, owner);
        if (!fits)
            return AnswerCancel;
    }
    const OperationResult loaded = LoadCalFileForWindow(path, window, !calibratedFileShown);
    if (!loaded) {
        ShowResultMessage(loaded);
        return AnswerCancel;
    }
    // Set only after a successful load, so a failed one keeps the former path.
    window.CurrentCalFile = path;
    if (calibratedFileShown) {
        EnsureCalibration(window.Record).UpdateSigmas();
    } else if (!window.Record.Files.LoadedRawFile.isEmpty()) {
        // The path is looked up again after the checks, because FitsShownData may have closed the
        // raw file. One still open is loaded afresh, so that its values come from the new
        // calibration.
        LoadRawFileToGraph(window.Record.Files.LoadedRawFile, true, window);
    }
    return AnswerYes;
}
