#include "calview/forms/WindowCalViewer.h"

#include "calibration/CalibrationDataClass.h"
#include "calview/CalTypedValues.h"
#include "calview/CalViewerCommands.h"
#include "calview/WindowCalCommands.h"
#include "calview/forms/CalCompareForm.h"
#include "calview/forms/CalibrationForm.h"
#include "filecommands/CalFileSave.h"
#include "filecommands/RecalculateWindow.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowSlots.h"
#include "util/PathUtils.h"
#include "util/UserServices.h"
#include "util/forms/CentreOverOwner.h"
#include "util/forms/FormPersistence.h"

namespace {

// "Select..." and "Save As..." of the viewer act on the window behind it.
class WindowViewerCommands : public CalViewerCommands {
public:
    WindowViewerCommands(WindowContext& window, QWidget* owner) : m_window(window), m_owner(owner) {}
    void SelectCalibration() override { SelectCalCommand(m_window, m_owner); }
    void SaveCalibration() override { SaveWindowCalibration(m_window); }

private:
    WindowContext& m_window;
    QWidget* m_owner;
};

// A Fathra/Nerio calibration is its sensor's own file, shown as it is.
void OpenPlurexCalibrationFile(const CalibrationDataClass& calibration, QWidget* owner)
{
    QString path = calibration.SourceFile();
    if (!FileExists(path))
        path = calibration.SavedFile();
    if (!FileExists(path)) {
        ShowErrorMessage(QStringLiteral("Cannot find calibration file."));
        return;
    }
    ShellOpen(path, owner);
}

} // namespace

int ViewCalibration(const std::shared_ptr<CalibrationDataClass>& sourceCal, CalViewerCommands* commands,
                    QWidget* owner, WindowContext* window)
{
    CalibrationForm viewer(sourceCal, commands, owner);
    CentreOverOwner(&viewer, owner);
    RestoreWindowPosition(&viewer, QStringLiteral("CalibrationForm"));
    if (window)
        window->Companions.CalViewer = &viewer;
    return viewer.exec() == AnswerYes ? AnswerYes : AnswerCancel;
}

void ViewCalItem_Click(WindowContext& window, QWidget* owner)
{
    CurrentWindowIndex = window.Slot();
    CalibrationDataClass& calibration = EnsureCalibration(window.Record);
    if (IsFathraOrNerio(calibration.DeviceType)) {
        OpenPlurexCalibrationFile(calibration, owner);
        return;
    }
    // A plain copy: Copy would put coupled gains in step, which would count
    // as a change.
    const CalibrationDataClass snapshot(calibration);
    WindowViewerCommands commands(window, owner);
    ViewCalibration(window.Record.Calibration, &commands, owner, &window);
    // Recalculated whatever closed the viewer: "Save As..." then "Close"
    // must not leave data calculated with the old calibration.
    // Typed values however small, or another calibration chosen ("Select...").
    const CalibrationDataClass& shown = EnsureCalibration(window.Record);
    if (EditableValuesDiffer(shown, snapshot) || shown.Compare(snapshot, -1) != 0)
        RecalculateWindow(window);
}

void CompareCalCommand(WindowContext& window, QWidget* owner)
{
    CalCompareForm compare(owner);
    compare.SetCal1(EnsureCalibration(window.Record));
    compare.exec();
}
