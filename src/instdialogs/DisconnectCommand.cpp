/*
 * Closes the port after settling with the user what should happen to the sensor first. The offer
 * picked for the window leads to a question, a Yes carries the offer out, and a missing
 * confirmation leads to a second question. A cancel at either point returns before the port is
 * touched.
 */
#include "instdialogs/DisconnectCommand.h"

#include "instrument/WindowContext.h"
#include "instrument/commands/InstrumentCommands.h"
#include "instrument/link/SerialPorts.h"
#include "util/InstUtils.h"
#include "util/UserServices.h"

namespace {

int Ask(const QString& text, const QString& first, const QString& second, const QString& third,
        int defaultAnswer, QObject* owner)
{
    return AskYesNoCancel(text, first, second, third, defaultAnswer, true, owner);
}

QString OfferQuestion(DisconnectOffer offer, const QString& model)
{
    if (offer == DisconnectOffer::StopLogging)
        return QStringLiteral("Stop ") + model + QStringLiteral("'s logging before disconnecting?");
    return QStringLiteral("Put the ") + model + QStringLiteral(" to sleep before disconnecting?");
}

QString NotConfirmedQuestion(DisconnectOffer offer)
{
    if (offer == DisconnectOffer::StopLogging)
        return QStringLiteral("The instrument did not confirm the stop command.  Disconnect anyway?");
    return QStringLiteral("The instrument did not confirm the sleep command.  Disconnect anyway?");
}

// Whether the disconnect goes on, as the user's answer: AnswerCancel stops
// it; else the answer to the offer, and when it was Yes, the sensor's
// confirmation or the user's word to disconnect anyway.
int ReadyToDisconnect(WindowContext& window, DisconnectOffer offer, QObject* owner)
{
    const QString model = DeviceTypeName(window.Record.Instrument.DeviceType);
    const int answer = Ask(OfferQuestion(offer, model), QStringLiteral("Yes"), QStringLiteral("No"),
                           QStringLiteral("Cancel"), AnswerYes, owner);
    if (answer == AnswerCancel)
        return AnswerCancel;
    // The order matters: the sensor is sent something only after a Yes. A No returns here as
    // AnswerNo, which still lets the disconnect go on.
    if (answer != AnswerYes || CarryOutBeforeDisconnect(window, offer))
        return answer;
    // AnswerNo is the default here, so disconnecting an unconfirmed sensor takes a deliberate
    // choice.
    if (Ask(NotConfirmedQuestion(offer), QStringLiteral("Yes"), QStringLiteral("No"), QString(), AnswerNo,
            owner) == AnswerYes)
        return AnswerYes;
    // A No to "disconnect anyway" must become AnswerCancel, because the caller reads AnswerNo as a
    // declined offer and would close the port.
    return AnswerCancel;
}

} // namespace

int DisconnectCommand(WindowContext& window, QObject* owner)
{
    if (!window.Link().PortOpen())
        return AnswerYes;
    const DisconnectOffer offer = OfferBeforeDisconnect(window);
    const int answer =
        offer == DisconnectOffer::None ? int(AnswerYes) : ReadyToDisconnect(window, offer, owner);
    if (answer == AnswerCancel)
        return AnswerCancel;
    // The result of closing is only shown; the value returned stays the user's answer.
    ShowResultMessage(ClosePort(window));
    return answer;
}
