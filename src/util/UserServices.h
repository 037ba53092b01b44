#pragma once
// How core code reaches the user: the message box, the three-button question
// box, the progress window, the shell, the folder browser, the colour chooser
// and the beep. The windows install their implementation at start-up; until then
// (and in command-line mode) messages go to standard error, questions take
// their default answer and choices are cancelled. Tests install a scripted fake.

#include "util/CancellationToken.h"
#include "util/OperationResult.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QObject;
class QUrl;

enum DialogAnswerValue : int {
    AnswerYes = 1,     // first button
    AnswerNo = 0,      // second button
    AnswerCancel = -1, // third button or box closed
    // The box closed without a button (its close box or Esc), for a question
    // that tells this from its third button (AskYesNoCancelOrClose).
    AnswerClosed = -2,
};

// The answer of the last question box. Long operations do not look at it:
// their Stop is a CancellationToken, so that a question asked meanwhile (and
// answered Cancel, or by its default without windows) cannot stop them.
extern int DialogAnswer;

// What the colour chooser is asked to show. An invalid colour stands for
// "Auto" (a channel's colour follows its wavelength) both in and out.
struct ColorRequest {
    QColor current;
    bool automatic = false;
    bool showCurrentButton = false;
    bool showAutoButton = false;
    QPoint topLeft; // screen position of the chooser
};

// One file type a file dialog lists: the text the user reads ("Raw Data
// Only (*.raw)") and the name patterns it stands for ("*.raw"). The pattern
// "*" matches every name.
struct FileDialogFilter {
    QString description;
    QStringList patterns;
};

// What a file dialog is asked to show. The filter index counts the filters
// from 1; 0 selects none in particular.
struct FileDialogRequest {
    bool save = false;
    QString title;
    QString startFolder; // "" leaves the folder to the dialog
    QString proposedName;
    QList<FileDialogFilter> filters;
    int filterIndex = 0;
};

// What the user chose: the full path and the file type in use (from 1; 0
// when the dialog lists none).
struct FileDialogChoice {
    QString path;
    int filterIndex = 0;
};

class UserServices {
public:
    virtual ~UserServices() = default;

    virtual void ShowErrorMessage(const QString& text) = 0;
    virtual int AskYesNoCancel(const QString& text, const QString& firstCaption, const QString& secondCaption,
                               const QString& thirdCaption, int defaultAnswer, bool centreOnOwner,
                               QObject* owner) = 0;
    // The same question where closing the box without a button (its close
    // box or Esc) is not the third button: it answers AnswerClosed. Without
    // windows the default answer, as every question.
    virtual int AskYesNoCancelOrClose(const QString& text, const QString& firstCaption,
                                      const QString& secondCaption, const QString& thirdCaption,
                                      int defaultAnswer, QObject* owner);

    // The progress window: shown without waiting and updated by its caller.
    // Its Stop button cancels the caller's token, which the caller's loop
    // asks. An empty message leaves the line shown before.
    virtual void ShowProgress(const QString& caption, const QString& message, int maximum,
                              const CancellationToken& stop) = 0;
    virtual void SetProgress(int value, const QString& message = QString()) = 0;
    virtual void HideProgress() = 0;

    // Opens a document, folder or web address with the desktop's handler:
    // false when the desktop has none for it or it could not be started.
    // Whether that is worth telling the user is the caller's choice.
    virtual bool ShellOpen(const QString& target, QObject* owner);
    // The chosen folder, or "" when the user cancels.
    virtual QString BrowseForFolder(const QString& startFolder, QObject* owner);
    // True with the chosen colour (invalid for "Auto"); false when the chooser
    // was closed without a choice.
    virtual bool SelectColor(const ColorRequest& request, QColor& chosen);
    // The system beep; silent without windows.
    virtual void Beep() {}
    // The open-file dialog with a title, a start folder, a proposed file name
    // and the filters it lists ("Comma-separated Values File (*.csv)"): the
    // chosen file's full path, or "" when the user cancels.
    virtual QString ChooseFileToOpen(const QString& title, const QString& startFolder,
                                     const QString& proposedName, const QStringList& filters, QObject* owner);
    // The save-file dialog, the same way round; it asks before an existing
    // file is replaced. The chosen path, or "" when the user cancels.
    virtual QString ChooseFileToSave(const QString& title, const QString& startFolder,
                                     const QString& proposedName, const QStringList& filters, QObject* owner);
    // The program's open and save dialogs (FileDialogs.h): true with the
    // chosen path and file type, false when the user cancels. The save
    // dialog never asks about replacing a file: the program asks itself,
    // as it knows which files a choice will write.
    virtual bool RunFileDialog(const FileDialogRequest& request, FileDialogChoice& choice, QObject* owner);
};

// Without windows: messages go to standard error, questions answer their
// default, progress is silent. Nothing ever waits for a person.
class ConsoleUserServices : public UserServices {
public:
    void ShowErrorMessage(const QString& text) override;
    int AskYesNoCancel(const QString& text, const QString& firstCaption, const QString& secondCaption,
                       const QString& thirdCaption, int defaultAnswer, bool centreOnOwner,
                       QObject* owner) override;
    void ShowProgress(const QString&, const QString&, int, const CancellationToken&) override {}
    void SetProgress(int, const QString&) override {}
    void HideProgress() override {}
};

// Installs the implementation (not owned); nullptr restores the console one.
// Returns the one installed before (nullptr for the console one).
UserServices* InstallUserServices(UserServices* services);
UserServices& CurrentUserServices();

void ShowErrorMessage(const QString& text);
// Shows the message of a result, whether it failed or not; nothing when it
// has none.
void ShowResultMessage(const OperationResult& result);
// The same from the event loop once the current event has been handled, for
// a step that must not wait for the user (the window's tick); at once
// without an application.
void ShowResultMessageLater(const OperationResult& result);
int AskYesNoCancel(const QString& text, const QString& firstCaption, const QString& secondCaption,
                   const QString& thirdCaption, int defaultAnswer = AnswerCancel, bool centreOnOwner = false,
                   QObject* owner = nullptr);
// A question whose third button is an answer of its own: closing the box
// (or Esc) gives AnswerClosed instead of AnswerCancel.
int AskYesNoCancelOrClose(const QString& text, const QString& firstCaption, const QString& secondCaption,
                          const QString& thirdCaption, int defaultAnswer, QObject* owner = nullptr);

void ShowProgress(const QString& caption, const QString& message, int maximum, const CancellationToken& stop);
void SetProgress(int value, const QString& message = QString());
void HideProgress();

bool ShellOpen(const QString& target, QObject* owner = nullptr);
// The same operation where a folder is opened; the outcome is ignored.
void ShellOpenFolder(const QString& folder, QObject* owner = nullptr);
QString BrowseForFolder(const QString& startFolder, QObject* owner = nullptr);
bool SelectColor(const ColorRequest& request, QColor& chosen);
void Beep();
QString ChooseFileToOpen(const QString& title, const QString& startFolder, const QString& proposedName,
                         const QStringList& filters, QObject* owner = nullptr);
QString ChooseFileToSave(const QString& title, const QString& startFolder, const QString& proposedName,
                         const QStringList& filters, QObject* owner = nullptr);
bool RunFileDialog(const FileDialogRequest& request, FileDialogChoice& choice, QObject* owner = nullptr);

// The address the shell gets for a target: a web or mail address as it is,
// anything else as a local file, so no target is ever run as a command.
QUrl ShellTargetUrl(const QString& target);
