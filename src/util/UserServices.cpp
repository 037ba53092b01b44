/*
 * Routes each request to the user through one replaceable UserServices object. The free functions
 * ask CurrentUserServices for it on each call, so a newly installed implementation takes effect
 * with the next request. With none installed, the static console object answers: it prints
 * messages and questions, while its choosers come from the base class, whose defaults report a
 * cancelled choice. The installed pointer and DialogAnswer are the state shared between calls.
 */
#include "util/UserServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <cstdio>

int DialogAnswer = AnswerYes;

void ConsoleUserServices::ShowErrorMessage(const QString& text)
{
    QTextStream err(stderr);
    err << text << Qt::endl;
}

int ConsoleUserServices::AskYesNoCancel(const QString& text, const QString&, const QString&, const QString&,
                                        int defaultAnswer, bool, QObject*)
{
    // Inside the class this name means the method, not the free function, so this object prints
    // the question even when another implementation is installed.
    ShowErrorMessage(text);
    DialogAnswer = defaultAnswer;
    return defaultAnswer;
}

namespace {

ConsoleUserServices consoleServices;
// Null stands for consoleServices. Nothing here deletes the object, so whoever installs one must
// keep it alive until it has been replaced.
UserServices* installed = nullptr;

} // namespace

int UserServices::AskYesNoCancelOrClose(const QString& text, const QString& firstCaption,
                                        const QString& secondCaption, const QString& thirdCaption,
                                        int defaultAnswer, QObject* owner)
{
    // Goes through the virtual AskYesNoCancel, so an implementation that does not override this
    // method answers AnswerClosed only if its own AskYesNoCancel does.
    return AskYesNoCancel(text, firstCaption, secondCaption, thirdCaption, defaultAnswer, false, owner);
}

bool UserServices::ShellOpen(const QString& target, QObject*)
{
    return !target.isEmpty() && QDesktopServices::openUrl(ShellTargetUrl(target));
}

QString UserServices::BrowseForFolder(const QString&, QObject*)
{
    return QString();
}

bool UserServices::SelectColor(const ColorRequest&, QColor&)
{
    // The caller's colour is left untouched, so it holds a choice only after true.
    return false;
}

QString UserServices::ChooseFileToOpen(const QString&, const QString&, const QString&, const QStringList&,
                                       QObject*)
{
    return QString();
}

QString UserServices::ChooseFileToSave(const QString&, const QString&, const QString&, const QStringList&,
                                       QObject*)
{
    return QString();
}

bool UserServices::RunFileDialog(const FileDialogRequest&, FileDialogChoice&, QObject*)
{
    return false;
}

UserServices* InstallUserServices(UserServices* services)
{
    // Handing back the raw pointer, null included, lets a caller install a replacement and later
    // restore the former state by passing the result in again.
    UserServices* previous = installed;
    installed = services;
    return previous;
}

UserServices& CurrentUserServices()
{
    // The next install can make this reference out of date, so fetch it anew for each request
    // instead of keeping it.
    return installed ? *installed : consoleServices;
}

void ShowErrorMessage(const QString& text)
{
    CurrentUserServices().ShowErrorMessage(text);
}

void ShowResultMessage(const OperationResult& result)
{
    if (!result.message.isEmpty())
        ShowErrorMessage(result.message);
}

void ShowResultMessageLater(const OperationResult& result)
{
    if (result.message.isEmpty())
        return;
    // The message is copied into the lambda because the result may be gone when the timer fires.
    // With app as context, the call is dropped if the application object is destroyed first.
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [message = result.message] { ShowErrorMessage(message); });
    else
        ShowErrorMessage(result.message);
}

int AskYesNoCancel(const QString& text, const QString& firstCaption, const QString& secondCaption,
                   const QString& thirdCaption, int defaultAnswer, bool centreOnOwner, QObject* owner)
{
    return CurrentUserServices().AskYesNoCancel(text, firstCaption, secondCaption, thirdCaption,
                                                defaultAnswer, centreOnOwner, owner);
}

int AskYesNoCancelOrClose(const QString& text, const QString& firstCaption, const QString& secondCaption,
                          const QString& thirdCaption, int defaultAnswer, QObject* owner)
{
    return CurrentUserServices().AskYesNoCancelOrClose(text, firstCaption, secondCaption, thirdCaption,
                                                       defaultAnswer, owner);
}

void ShowProgress(const QString& caption, const QString& message, int maximum, const CancellationToken& stop)
{
    CurrentUserServices().ShowProgress(caption, message, maximum, stop);
}

void SetProgress(int value, const QString& message)
{
    CurrentUserServices().SetProgress(value, message);
}

void HideProgress()
{
    CurrentUserServices().HideProgress();
}

bool ShellOpen(const QString& target, QObject* owner)
{
    return CurrentUserServices().ShellOpen(target, owner);
}

void ShellOpenFolder(const QString& folder, QObject* owner)
{
    CurrentUserServices().ShellOpen(folder, owner);
}

QString BrowseForFolder(const QString& startFolder, QObject* owner)
{
    return CurrentUserServices().BrowseForFolder(startFolder, owner);
}

bool SelectColor(const ColorRequest& request, QColor& chosen)
{
    return CurrentUserServices().SelectColor(request, chosen);
}

void Beep()
{
    CurrentUserServices().Beep();
}

QString ChooseFileToOpen(const QString& title, const QString& startFolder, const QString& proposedName,
                         const QStringList& filters, QObject* owner)
{
    return CurrentUserServices().ChooseFileToOpen(title, startFolder, proposedName, filters, owner);
}

QString ChooseFileToSave(const QString& title, const QString& startFolder, const QString& proposedName,
                         const QStringList& filters, QObject* owner)
{
    return CurrentUserServices().ChooseFileToSave(title, startFolder, proposedName, filters, owner);
}

bool RunFileDialog(const FileDialogRequest& request, FileDialogChoice& choice, QObject* owner)
{
    return CurrentUserServices().RunFileDialog(request, choice, owner);
}

QUrl ShellTargetUrl(const QString& target)
{
    static const QStringList webSchemes{QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("mailto")};
    const QUrl url(target, QUrl::StrictMode);
    // Only the listed schemes pass as addresses. For example, "C:/data/run.csv" parses with the
    // scheme "c", which is not listed, so it becomes a local file; so does a web address that
    // strict parsing rejects.
    if (url.isValid() && webSchemes.contains(url.scheme().toLower()))
        return url;
    return QUrl::fromLocalFile(target);
}
