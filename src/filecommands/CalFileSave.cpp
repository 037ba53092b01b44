/*
 * Has the user choose where a calibration is saved and reduces what happened to an answer that
 * callers can act on. PromptSaveCalChanges goes through SaveWindowCalibration to SaveCalFileAs,
 * which proposes a name, runs the dialog and passes the path to SaveCalibrationFile. A cancelled
 * dialog and a failed write both come back as AnswerCancel, so AnswerYes from the save functions
 * means that the file was written.
 */
#include "filecommands/CalFileSave.h"

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowCalibration.h"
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
    // The source's folder is proposed even when the file itself is gone. SavePath steps in only
    // for a source without a folder, and if that directory is missing too, the dialog gets the
    // bare name.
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
    // These variables are here for the dialog's parameters; their values are not read afterwards.
    bool raw = false;
    bool dat = false;
    int filterIndex = 1;
    if (!SaveFileDialog(owner, folder + name, chosen, DialogCalibration, raw, dat, filterIndex))
        return QString();
    return chosen;
}

} // namespace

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
    const OperationResult saved = SaveCalibrationFile(window, calibration, path);
    ShowResultMessage(saved);
    return saved ? AnswerYes : AnswerCancel;
}

int SaveWindowCalibration(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    // AnswerCancel here also makes PromptSaveCalChanges hold its caller back.
    if (!record.CalLoaded) {
        ShowErrorMessage(QStringLiteral("No Calibration Data Available"));
        return AnswerCancel;
    }
    return SaveCalFileAs(window, EnsureCalibration(record));
}

int PromptSaveCalChanges(WindowContext& window)
{
    // Gives the same answer as "Don't Save", so the caller simply goes on.
    if (EnsureCalibration(window.Record).Changed == 0)
        return AnswerNo;
    const int answer = AskYesNoCancel(QStringLiteral("The current calibration data have changed. "
                                                     "Save changes to the file before closing?"),
                                      QStringLiteral("Save As..."), QStringLiteral("Don't Save"),
                                      QStringLiteral("Cancel"), AnswerYes, true, window.View().DialogOwner());
    if (answer != AnswerYes)
        return answer;
    // Only a calibration that reached its file may be dropped by the caller.
    return SaveWindowCalibration(window) == AnswerYes ? AnswerYes : AnswerCancel;
}
