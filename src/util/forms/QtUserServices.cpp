/*
 * Puts the program's messages and questions on screen as Qt dialogs. The error box and the
 * progress window are created at first use and kept for later calls, while the other dialogs live
 * for a single call. Dialogs run by exec() keep handling events while the caller waits, so timers
 * and other handlers can call back into this object before a call has returned.
 */
#include "util/forms/QtUserServices.h"

#include "util/forms/ColorSelectForm.h"
#include "util/forms/ErrorForm.h"
#include "util/forms/ProgressForm.h"
#include "util/forms/QtFileDialog.h"
#include "util/forms/YesNoCancelForm.h"

#include <QApplication>
#include <QFileDialog>

namespace {

// A null owner, or one that is not a widget, gives a dialog without a parent. For a control inside
// a window the result is the top-level window around it.
QWidget* OwnerWindow(QObject* owner)
{
    auto* widget = qobject_cast<QWidget*>(owner);
    return widget ? widget->window() : nullptr;
}

} // namespace

// Defined here, where ErrorForm and ProgressForm are complete types, as the owning pointers need
// in order to delete them.
QtUserServices::QtUserServices() = default;
QtUserServices::~QtUserServices() = default;

void QtUserServices::ShowErrorMessage(const QString& text)
{
    // Qt widgets cannot be built before the QApplication, so making the box at the first message
    // lets this object be constructed earlier than that.
    if (!m_errorForm)
        m_errorForm = std::make_unique<ErrorForm>();
    if (!m_errorForm->isVisible()) {
        m_errorForm->ShowMessage(text);
        return;
    }
    // A message raised while another one is on screen (a window's tick keeps
    // running behind the box) gets a box of its own rather than being lost.
    ErrorForm second;
    second.ShowMessage(text);
}

int QtUserServices::AskYesNoCancel(const QString& text, const QString& firstCaption,
                                   const QString& secondCaption, const QString& thirdCaption,
                                   int defaultAnswer, bool centreOnOwner, QObject* owner)
{
    QWidget* ownerWindow = OwnerWindow(owner);
    YesNoCancelForm form(ownerWindow);
    return form.Ask(text, firstCaption, secondCaption, thirdCaption, defaultAnswer, centreOnOwner,
                    ownerWindow);
}

int QtUserServices::AskYesNoCancelOrClose(const QString& text, const QString& firstCaption,
                                          const QString& secondCaption, const QString& thirdCaption,
                                          int defaultAnswer, QObject* owner)
{
    QWidget* ownerWindow = OwnerWindow(owner);
    YesNoCancelForm form(ownerWindow);
    // The answer for closing the window has to be set before Ask runs. Centring on the owner, a
    // choice of the caller in AskYesNoCancel, is off here.
    form.SetCloseAnswer(AnswerClosed);
    return form.Ask(text, firstCaption, secondCaption, thirdCaption, defaultAnswer, false, ownerWindow);
}

void QtUserServices::ShowProgress(const QString& caption, const QString& message, int maximum,
                                  const CancellationToken& stop)
{
    if (!m_progressForm)
        m_progressForm = std::make_unique<ProgressForm>();
    // Start replaces the token, caption, line and range, so nothing of an earlier loop remains in
    // the reused window.
    m_progressForm->Start(caption, message, maximum, stop);
}

void QtUserServices::SetProgress(int value, const QString& message)
{
    // Without a visible window the step is dropped, so a loop may report progress whether or not
    // ShowProgress was called. Step also runs pending events, so other handlers may have run by
    // the time this returns.
    if (m_progressForm && m_progressForm->isVisible())
        m_progressForm->Step(value, message);
}

void QtUserServices::HideProgress()
{
    // The window ignores its close event and Esc, so a loop that ends without this call leaves it
    // on screen.
    if (m_progressForm)
        m_progressForm->hide();
}

QString QtUserServices::BrowseForFolder(const QString& startFolder, QObject* owner)
{
    // The result is a null string when the user cancels.
    return QFileDialog::getExistingDirectory(OwnerWindow(owner), QString(), startFolder);
}

bool QtUserServices::SelectColor(const ColorRequest& request, QColor& chosen)
{
    ColorSelectForm form;
    // A null point is (0, 0), so that position means no wish, and the dialog is placed by default.
    if (!request.topLeft.isNull())
        form.move(request.topLeft);
    if (request.showCurrentButton)
        form.ShowCurrentColorButton(request.current);
    if (request.showAutoButton)
        form.ShowAutoButton();
    // Has to be set before exec(), because the chooser reads it when it decides where the focus
    // starts. The automatic state wins over a valid current colour.
    form.ColorSelected = request.automatic ? QColor() : request.current;
    form.exec();
    // Only a button of the chooser is a choice: Cancel, Esc and the close box
    // all leave the caller's colour.
    if (form.ButtonPressed != 1)
        return false;
    // An invalid colour together with a true result means "Auto", so the caller has to test the
    // colour as well as the result.
    chosen = form.ColorSelected;
    return true;
}

void QtUserServices::Beep()
{
    QApplication::beep();
}

QString QtUserServices::ChooseFileToOpen(const QString& title, const QString& startFolder,
                                         const QString& proposedName, const QStringList& filters,
                                         QObject* owner)
{
    // The filters go to the dialog as given, without the either-case patterns that RunFileDialog
    // builds.
    QFileDialog dialog(OwnerWindow(owner), title, startFolder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    // Cancelling and accepting without a file both give an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtUserServices::ChooseFileToSave(const QString& title, const QString& startFolder,
                                         const QString& proposedName, const QStringList& filters,
                                         QObject* owner)
{
    // DontConfirmOverwrite is not set here, so the dialog itself asks before an existing file is
    // chosen, unlike in RunFileDialog.
    QFileDialog dialog(OwnerWindow(owner), title, startFolder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool QtUserServices::RunFileDialog(const FileDialogRequest& request, FileDialogChoice& choice, QObject* owner)
{
    QFileDialog dialog(OwnerWindow(owner));
    ConfigureFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // On Cancel the caller's choice stays untouched. Once the dialog is accepted it is
    // overwritten, even if the path turns out empty and the result is false.
    choice = ReadFileDialogChoice(dialog);
    return !choice.path.isEmpty();
}
