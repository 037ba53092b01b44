/*
 * Puts the connect attempt's open points to the user in message boxes and turns the buttons into
 * values the attempt can branch on. Each question returns before the attempt goes on, and the
 * functions keep no state between calls.
 */
#include "instdialogs/ConnectQuestions.h"

#include "instrument/WindowContext.h"
#include "util/UserServices.h"

bool AskTryReadOutAgain()
{
    Beep();
    // Comparing with AnswerYes makes every other answer count as a no.
    return AskYesNoCancel(QStringLiteral("Some calibration information did not load properly.  Try again?"),
                          QStringLiteral("Yes"), QStringLiteral("Cancel"), QString(), AnswerYes) == AnswerYes;
}

SerialMismatchChoice AskOnSerialMismatch(WindowContext& window, const QString& sensorSerial,
                                         const QString& calibrationSerial)
{
    const QString question = QStringLiteral("The connected instrument's serial number (") + sensorSerial +
                             QStringLiteral(") does not match the currently loaded calibration (") +
                             calibrationSerial +
                             QStringLiteral(").  Do you wish to select a different calibration?");
    switch (AskYesNoCancel(question, QStringLiteral("Select Cal"), QStringLiteral("Use Current"), QString(),
                           AnswerYes, true, window.View().DialogOwner())) {
    case AnswerYes:
        return SerialMismatchChoice::SelectCalibration;
    case AnswerNo:
        return SerialMismatchChoice::UseCurrent;
    default:
        // An answer that is neither button must not pass for "Use Current", so it stops.
        return SerialMismatchChoice::Stop;
    }
}

bool AskChooseCalibrationFile(WindowContext& window, const QString& reason)
{
    // The reason is joined directly to the question, so it should be a finished sentence without
    // trailing spaces.
    return AskYesNoCancel(reason + QStringLiteral("  Select a calibration file for it now?"),
                          QStringLiteral("Select File"), QStringLiteral("Cancel"), QString(), AnswerYes, true,
                          window.View().DialogOwner()) == AnswerYes;
}

void ShowConnectMessages(const QStringList& messages)
{
    // An empty list shows nothing.
    for (const QString& message : messages)
        ShowErrorMessage(message);
}
