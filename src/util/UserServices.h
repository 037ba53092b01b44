#pragma once
// How core code reaches the user: the message box, the three-button question
// box and the progress window. The windows install their implementation at
// start-up; until then (and in command-line mode) messages go to standard
// error and questions take their default answer. Tests install a scripted fake.

#include <QString>

class QObject;

enum DialogAnswerValue : int {
    AnswerYes = 1,     // first button; as a loop flag: running
    AnswerNo = 0,      // second button
    AnswerCancel = -1, // third button or box closed; as a loop flag: stop requested
};

// The answer of the last question box, and the stop flag of long loops.
extern int DialogAnswer;

class UserServices {
public:
    virtual ~UserServices() = default;

    virtual void ShowErrorMessage(const QString& text) = 0;
    virtual int AskYesNoCancel(const QString& text, const QString& firstCaption,
                               const QString& secondCaption, const QString& thirdCaption,
                               int defaultAnswer, bool centreOnOwner, QObject* owner) = 0;

    // The progress window: shown without waiting, updated by its caller, which
    // ends its loop when DialogAnswer becomes AnswerCancel (the Stop button).
    virtual void ShowProgress(const QString& caption, const QString& message, int maximum) = 0;
    virtual void SetProgress(int value, const QString& message = QString()) = 0;
    virtual void HideProgress() = 0;
};

// Installs the implementation (not owned); nullptr restores the console one.
void InstallUserServices(UserServices* services);
UserServices& CurrentUserServices();

void ShowErrorMessage(const QString& text);
int AskYesNoCancel(const QString& text, const QString& firstCaption, const QString& secondCaption,
                   const QString& thirdCaption, int defaultAnswer = AnswerCancel,
                   bool centreOnOwner = false, QObject* owner = nullptr);
