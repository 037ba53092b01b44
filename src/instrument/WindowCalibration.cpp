#include "instrument/WindowCalibration.h"

#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "util/FileDialogs.h"
#include "util/PathUtils.h"
#include "util/RememberedFolders.h"
#include "util/UserServices.h"

namespace {

// The folder and file name the save dialog proposes for a calibration.
void ProposedSaveName(const CalibrationDataClass& calibration, QString& folder, QString& name)
{
    const QString source = calibration.SourceFile();
    folder = GetFolder(source);
    if (folder.isEmpty())
        folder = DirExists(SavePath) ? SavePath : QString();
    name = FileExists(source) ? GetFileName(source) : calibration.SerialNum + QStringLiteral(".cal");
}

// The path the user chose, always with the extension "cal"; "" when the user
// cancelled. Replacing an existing file is asked first.
QString ChooseCalibrationFileToSave(const QString& folder, const QString& name, QObject* owner)
{
    QString chosen;
    bool raw = false;
    bool dat = false;
    int filterIndex = 1;
    if (!SaveFileDialog(owner, folder + name, chosen, DialogCalibration, raw, dat, filterIndex))
        return QString();
    return chosen;
}

} // namespace

OperationResult LoadCalFileForWindow(const QString& path, WindowContext& window, bool setType)
{
    InstrumentRecord& record = window.Record;
    if (!FileExists(path)) {
        record.Instrument.DeviceType = DeviceUnknown;
        window.View().SetUpChart();
        return OperationResult::Failed(QString());
    }
    // Read into an object of its own first: a file that cannot be read or
    // holds no calibration must not leave the window's calibration cleared.
    CalibrationDataClass loaded;
    if (OperationResult read = loaded.SetSourceFile(path); !read)
        return read;
    CalibrationDataClass& calibration = EnsureCalibration(record);
    calibration.Copy(loaded);
    calibration.Changed = 0; // Copy keeps the holder's change bits; a load has none
    CalFile = path;
    if (setType) {
        record.Instrument.DeviceType = calibration.DeviceType;
        record.CalLoaded = true;
        window.View().SetUpChart();
    }
    window.View().EnableCalibrationItems(true);
    window.View().ShowCalSource();
    return {};
}

int SaveCalFileAs(WindowContext& window, CalibrationDataClass& calibration)
{
    return SaveCalFileAs(window, calibration, window.View().DialogOwner());
}

int SaveCalFileAs(WindowContext& window, CalibrationDataClass& calibration, QObject* owner)
{
    QString folder, name;
    ProposedSaveName(calibration, folder, name);
    const QString path = ChooseCalibrationFileToSave(folder, name, owner);
    if (path.isEmpty())
        return AnswerCancel;
    const OperationResult saved = calibration.SaveAsFile(path);
    ShowResultMessage(saved);
    if (!saved)
        return AnswerCancel;
    window.View().ShowCalSource();
    return AnswerYes;
}

int SaveWindowCalibration(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    if (!record.CalLoaded) {
        ShowErrorMessage(QStringLiteral("No Calibration Data Available"));
        return AnswerCancel;
    }
    return SaveCalFileAs(window, EnsureCalibration(record));
}

int PromptSaveCalChanges(WindowContext& window)
{
    if (EnsureCalibration(window.Record).Changed == 0)
        return AnswerNo;
    const int answer =
        AskYesNoCancel(QStringLiteral("The current calibration data have changed. "
                                      "Save changes to the file before closing?"),
                       QStringLiteral("Save As..."), QStringLiteral("Don't Save"), QStringLiteral("Cancel"),
                       AnswerYes, true, window.View().DialogOwner());
    if (answer != AnswerYes)
        return answer;
    // Only a calibration that reached its file may be dropped by the caller.
    return SaveWindowCalibration(window) == AnswerYes ? AnswerYes : AnswerCancel;
}
