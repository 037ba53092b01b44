#include "util/UserServices.h"

#include <QTextStream>
#include <cstdio>

int DialogAnswer = AnswerYes;

namespace {

// Without windows: messages go to standard error, questions answer their
// default, progress is silent. Nothing ever waits for a person.
class ConsoleUserServices final : public UserServices {
public:
    void ShowErrorMessage(const QString& text) override
    {
        QTextStream err(stderr);
        err << text << Qt::endl;
    }

    int AskYesNoCancel(const QString& text, const QString&, const QString&, const QString&,
                       int defaultAnswer, bool, QObject*) override
    {
        ShowErrorMessage(text);
        DialogAnswer = defaultAnswer;
        return defaultAnswer;
    }

    void ShowProgress(const QString&, const QString&, int) override {}
    void SetProgress(int, const QString&) override {}
    void HideProgress() override {}
};

ConsoleUserServices consoleServices;
UserServices* installed = nullptr;

} // namespace

void InstallUserServices(UserServices* services)
{
    installed = services;
}

UserServices& CurrentUserServices()
{
    return installed ? *installed : consoleServices;
}

void ShowErrorMessage(const QString& text)
{
    CurrentUserServices().ShowErrorMessage(text);
}

int AskYesNoCancel(const QString& text, const QString& firstCaption, const QString& secondCaption,
                   const QString& thirdCaption, int defaultAnswer, bool centreOnOwner, QObject* owner)
{
    return CurrentUserServices().AskYesNoCancel(text, firstCaption, secondCaption, thirdCaption,
                                                defaultAnswer, centreOnOwner, owner);
}
