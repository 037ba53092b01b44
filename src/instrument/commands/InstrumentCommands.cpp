#include "instrument/commands/InstrumentCommands.h"

#include "instrument/WindowContext.h"
#include "instrument/commands/CommandHooks.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/InstrumentStatus.h"
#include "instrument/link/SerialPorts.h"
#include "util/InstUtils.h"
#include "util/UserServices.h"
#include "util/WaitUtils.h"

namespace {

int Ask(const QString& text, const QString& first, const QString& second, const QString& third,
        int defaultAnswer, QObject* owner)
{
    DialogAnswer = AskYesNoCancel(text, first, second, third, defaultAnswer, true, owner);
    return DialogAnswer;
}

// Sends the command and waits for the state it leads to. When the sensor
// does not confirm, asks whether to disconnect anyway; false (DialogAnswer
// -1) when the user would rather not. A port that closes meanwhile ends the
// wait: there is nothing left to disconnect from.
bool ConfirmedOrDisconnectAnyway(WindowContext& window, const QString& command, InstState awaited,
                                 const QString& notConfirmed, QObject* owner)
{
    SendInstrumentCommand(command, window);
    const InstrumentRecord& record = window.Record;
    const auto portClosed = [&window] { return !window.Link().PortOpen(); };
    WaitUntil([&] { return record.State == awaited || portClosed(); }, StateConfirmTimeoutMs);
    if (record.State == awaited || portClosed())
        return true;
    if (Ask(notConfirmed, QStringLiteral("Yes"), QStringLiteral("No"), QString(), AnswerNo, owner) ==
        AnswerYes)
        return true;
    DialogAnswer = AnswerCancel;
    return false;
}

} // namespace

void DisconnectCommand(WindowContext& window, QObject* owner)
{
    DialogAnswer = AnswerYes;
    if (!window.Link().PortOpen())
        return;
    const InstrumentRecord& record = window.Record;
    const QString model = DeviceTypeName(record.Instrument.DeviceType);
    if (IsFathraOrNerio(record.Instrument.DeviceType) || record.State == StateSleeping) {
        if (record.State == StateSampling) {
            const int answer =
                Ask(QStringLiteral("Stop ") + model + QStringLiteral("'s logging before disconnecting?"),
                    QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel"), AnswerYes, owner);
            if (answer == AnswerCancel)
                return;
            if (answer == AnswerYes &&
                !ConfirmedOrDisconnectAnyway(
                    window, QStringLiteral("STOP"), StateStopped,
                    QStringLiteral("The instrument did not confirm the stop command.  Disconnect anyway?"),
                    owner))
                return;
        }
    } else {
        const int answer =
            Ask(QStringLiteral("Put the ") + model + QStringLiteral(" to sleep before disconnecting?"),
                QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel"), AnswerYes, owner);
        if (answer == AnswerCancel)
            return;
        if (answer == AnswerYes &&
            !ConfirmedOrDisconnectAnyway(
                window, QStringLiteral("SETSLEEP"), StateSleeping,
                QStringLiteral("The instrument did not confirm the sleep command.  Disconnect anyway?"),
                owner))
            return;
    }
    ClosePort(window);
}

void StartCommand(WindowContext& window)
{
    while (!window.Record.Connected) {
        // Without a connect dialog the window cannot become connected.
        if (!ConnectDialogInstalled())
            return;
        ShowConnectDialogHook(window.Slot());
        if (DialogAnswer == AnswerCancel)
            return;
    }
    SendInstrumentCommand(QStringLiteral("START"), window);
}

void StopCommand(WindowContext& window)
{
    SendInstrumentCommand(QStringLiteral("STOP"), window);
}

void StartStopCommand(WindowContext& window)
{
    if (window.StatusControls.startVisible)
        StartCommand(window);
    else
        StopCommand(window);
}

void SleepCommand(WindowContext& window)
{
    SendInstrumentCommand(QStringLiteral("SETSLEEP"), window);
}
