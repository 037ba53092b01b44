/*
 * Lets the user pick a data file and settles which calibration file goes with it. A "dat" file is
 * accepted at once; a "raw" or "rmu" file enters a loop where FitModel first brings the device
 * models into line and the serial numbers are compared after that. ChooseOtherCalibration replaces
 * the candidate held in a CalChoice when the user asks for another. The caller's calPath changes
 * only once a calibration is settled, whereas dataPath and OpenPath are set as soon as a file is
 * chosen, even if it is refused later.
 */
#include "filecommands/DataFileChoice.h"

#include "calibration/CalFileReader.h"
#include "calibration/CalibrationDataClass.h"
#include "datafiles/DataFileProbes.h"
#include "instrument/WindowContext.h"
#include "util/FileDialogs.h"
#include "util/PathUtils.h"
#include "util/RememberedFolders.h"
#include "util/UserServices.h"

namespace {

QString ModelName(DeviceType type)
{
    return type == DeviceUnknown ? QStringLiteral("unknown") : DeviceTypeName(type);
}

// The calibration the file is to be opened with.
struct CalChoice {
    QString path;
    DeviceType type = DeviceUnknown;
    QString serial;
};

// Lets the user pick another calibration file; false when cancelled.
bool ChooseOtherCalibration(WindowContext& window, CalChoice& cal)
{
    // The dialog works on a copy, so cancelling it leaves the candidate as it was.
    QString path = cal.path;
    if (!SelectCalibrationFile(path, window.View().DialogOwner()))
        return false;
    cal.path = path;
    OperationResult opened;
    // A file of unknown type still counts as a choice here: FitModel's loop meets DeviceUnknown
    // and asks again.
    cal.type = GetCalFileDeviceType(path, cal.serial, opened);
    ShowResultMessage(opened);
    return true;
}

// Until the calibration's model fits the file's; false when the file is
// refused or the user cancelled.
bool FitModel(WindowContext& window, DeviceType fileType, CalChoice& cal, bool keepCalibration)
{
    // A calibration of unknown model does not pass, whatever DeviceTypesMatch says about the pair.
    // Each newly chosen file is tested again, so the loop ends only with a fit or a refusal.
    while (!DeviceTypesMatch(fileType, cal.type) || cal.type == DeviceUnknown) {
        const QString fileModel = ModelName(fileType);
        const QString calModel = ModelName(cal.type);
        // With keepCalibration no other file is offered, and the first mismatch refuses the data
        // file. A connected sensor of the window's own only changes what the user is told.
        if (keepCalibration && window.OnPort.IsOwnSensor()) {
            ShowErrorMessage(
                QStringLiteral("The file you selected contains raw ") + fileModel +
                QStringLiteral(" data, and requires a calibration file that cannot be loaded while "
                               "the ") +
                calModel + QStringLiteral(" is connected. Either disconnect the ") + calModel +
                QStringLiteral(" or open a new window."));
            return false;
        }
        if (keepCalibration) {
            ShowErrorMessage(QStringLiteral("The file you selected contains ") + fileModel +
                             QStringLiteral(" data, but the current calibration requires ") + calModel +
                             QStringLiteral(" data."));
            return false;
        }
        const int answer =
            AskYesNoCancel(QStringLiteral("The data file you selected contains raw ") + fileModel +
                               QStringLiteral(" data, but the calibration file type is ") + calModel +
                               QStringLiteral(".  Would you like to select a matching calibration?"),
                           QStringLiteral("Select Cal"), QString(), QStringLiteral("Cancel"), AnswerYes, true,
                           window.View().DialogOwner());
        // The question has no text for a middle button: a wrong model cannot be waved through,
        // unlike a wrong serial number.
        if (answer == AnswerCancel || !ChooseOtherCalibration(window, cal))
            return false;
    }
    return true;
}

} // namespace

bool SelectDataFileAndCal(WindowContext& window, QString& dataPath, QString& calPath, bool keepCalibration)
{
    QString chosen;
    if (!OpenFileDialog(window.View().DialogOwner(), OpenPath, chosen, QStringLiteral("Select Data File"),
                        DialogOpenData))
        return false;
    OpenPath = AddBackslash(GetFolder(chosen));
    dataPath = chosen;

    QString fileKind, fileSerial;
    const DeviceType fileType = ProbeFileType(chosen, fileKind, fileSerial);
    // Returns with calPath untouched and the window's calibration not consulted.
    if (fileKind == QLatin1String("dat"))
        return true;
    if (fileKind != QLatin1String("raw") && fileKind != QLatin1String("rmu")) {
        ShowErrorMessage(
            QStringLiteral("The selected file contains no recognizable data, or could not be opened."));
        return false;
    }

    const CalibrationDataClass& own = EnsureCalibration(window.Record);
    // The first candidate pairs the caller's path with the model and serial number of the window's
    // calibration; the file at that path is not read for it.
    CalChoice cal{calPath, own.DeviceType, own.SerialNum};
    for (;;) {
        if (!FitModel(window, fileType, cal, keepCalibration))
            return false;
        if (SerialNumbersMatch(cal.serial, fileSerial))
            break;
        const int answer = AskYesNoCancel(
            QStringLiteral("The serial number of the data file (") + fileSerial +
                QStringLiteral(") and the current calibration file (") + cal.serial +
                QStringLiteral(") do not match.  Would you like to select a different calibration?"),
            QStringLiteral("Select Cal"), QStringLiteral("Use Current"), QStringLiteral("Cancel"), AnswerYes,
            true, window.View().DialogOwner());
        // "Use Current" accepts the differing serial numbers and keeps the candidate, whose model
        // has already passed FitModel.
        if (answer == AnswerNo)
            break;
        if (answer == AnswerCancel || !ChooseOtherCalibration(window, cal))
            return false;
        // The model is tested again before the serial number.
    }
    calPath = cal.path;
    return true;
}
