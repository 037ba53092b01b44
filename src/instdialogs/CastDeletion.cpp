/*
 * Deletes casts one at a time and words the questions before and the failure texts after.
 * DeleteCasts walks the list and gives each numbered cast to DeleteOneCast, which sends the
 * request and then watches the window's record until its state leaves StateDeleteSent; the reply
 * is read from that same record. The first cast not confirmed as deleted ends the walk.
 * ClearMemory follows only a complete walk with everyItem set and no unreadable number.
 */
#include "instdialogs/CastDeletion.h"

#include "instrument/CompanionSensor.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/WireTexts.h"
#include "util/SteadyClock.h"
#include "util/WaitUtils.h"

namespace {

// SensorGone: the dialog's sensor is no longer the window's own.
enum class CastResult { Deleted, NoCast, NoReply, Silent, NotSent, Stopped, SensorGone };

QString NotDeletedText(int16_t number, CastResult result)
{
    const QString cast = QStringLiteral("Cast %1 was not deleted: ").arg(number);
    switch (result) {
    case CastResult::NoCast:
        return cast + QStringLiteral("the sensor answered that it has no such cast.");
    case CastResult::NoReply:
        return cast + QStringLiteral("the sensor did not answer within 60 seconds.");
    case CastResult::Silent:
        return cast + QStringLiteral("the sensor stopped answering.");
    case CastResult::NotSent:
        return cast + QStringLiteral("the command could not be sent to the sensor.");
    // These results give an empty text; DeleteCasts never asks for a text for them.
    case CastResult::Deleted:
    case CastResult::Stopped:
    case CastResult::SensorGone:
        break;
    }
    return QString();
}

CastResult DeleteOneCast(WindowContext& window, const CompanionSensor& sensor, int16_t number,
                         const CancellationToken& stop)
{
    InstrumentRecord& record = window.Record;
    if (!SendInstrumentCommand(QStringLiteral("DELCAST"), window, QStringLiteral(", %1").arg(number)))
        return CastResult::NotSent;
    const int64_t sent = SteadyClockMs();
    bool timedOut = false;
    // The state must be StateDeleteSent when this wait begins, since any other state counts as the
    // end of the request. The time limit is checked here rather than through WaitLimits so that
    // timedOut can tell a timeout from a reply. The state is looked at first, so a reply found in
    // the same check as the expired limit still counts.
    const WaitResult waited = WaitUntil(
        [&] {
            if (record.State != StateDeleteSent)
                return true;
            timedOut = SteadyClockMs() - sent > CastDeletionLimits::ReplyMs;
            return timedOut;
        },
        WaitLimits{NoTimeLimit, stop});
    // Looked up after the wait, because the state can also change when the sensor goes away. A
    // missing sensor outranks a reply, a timeout and Stop.
    const bool gone = !sensor.There();
    if (waited == WaitResult::Aborted || timedOut || gone) {
        // A request still waiting whole in the outgoing text is taken back,
        // so no cast is deleted after Stop, nor by the next sensor on the
        // port.
        const QString request = QStringLiteral("DELCAST, %1\r").arg(number);
        // The text must match the queued command exactly. For cast 12 it is the 12 characters
        // "DELCAST, 12\r"; if the first three have already left, the remaining "CAST, 12\r" does
        // not match and stays, so the sensor is not left with half a command.
        if (window.OutgoingText.endsWith(request))
            window.OutgoingText.chop(request.size());
        record.PendingCommand.clear();
        if (gone)
            return CastResult::SensorGone; // the window's state is the port's now
        record.State = StateNoData;
        return waited == WaitResult::Aborted ? CastResult::Stopped : CastResult::NoReply;
    }
    switch (record.DeleteReply) {
    case DeleteCastReply::Deleted:
        return CastResult::Deleted;
    case DeleteCastReply::NoCast:
        return CastResult::NoCast;
    case DeleteCastReply::None:
        break;
    }
    // The state moved on with no reply recorded, unlike NoReply, where it did not move within the
    // limit.
    return CastResult::Silent;
}

// After every cast was deleted: the memory is cleared, which resets the
// sensor's cast counter.
bool ClearMemory(WindowContext& window, const CompanionSensor& sensor, const CancellationToken& stop,
                 const CastDeletionSteps& steps)
{
    const DeviceType type = window.Record.Instrument.DeviceType;
    steps.status(QStringLiteral("Clearing memory"));
    QueueToInstrument(window, ClearLogText(type));
    // The answer goes to the sensor that asked for it, or to nobody.
    if (IdleFor(CastDeletionLimits::EraseAnswerDelayMs, stop) == WaitResult::Aborted || !sensor.There())
        return false;
    QueueToInstrument(window, EraseConfirmText(type));
    // The result of this wait is ignored: the confirmation is already queued, so Stop only
    // shortens the pause and the memory still counts as cleared.
    IdleFor(IsLumivane(type) ? CastDeletionLimits::LumivaneClearMs : CastDeletionLimits::OtherClearMs, stop);
    return true;
}

} // namespace

QString DeleteCastsQuestion(int selected, bool everyItem, int16_t lastCastNumber, const QString& sensorName)
{
    if (everyItem)
        return QStringLiteral("Permanently delete all data from the ") + sensorName +
               QStringLiteral(" and reset its cast number counter?");
    // One selected cast is named by its number, so 1 with lastCastNumber 7 gives "cast 7"; 3
    // selected gives "3 casts" and the number is not used.
    const QString what = selected == 1 ? QStringLiteral("cast %1").arg(lastCastNumber)
                                       : QStringLiteral("%1 casts").arg(selected);
    return QStringLiteral("Permanently delete ") + what + QStringLiteral(" from the ") + sensorName + u'?';
}

QString EraseMemoryQuestion(const QString& sensorName)
{
    return QStringLiteral("Do you really wish to erase all the data stored in the ") + sensorName +
           QStringLiteral("'s memory?");
}

CastDeletionOutcome DeleteCasts(WindowContext& window, const CompanionSensor& sensor,
                                const QList<CastToDelete>& casts, bool everyItem,
                                const CancellationToken& stop, const CastDeletionSteps& steps)
{
    // Lives until the function returns, so it covers the memory clearing too.
    QuietSensorMessages quiet(window);
    CastDeletionOutcome outcome;
    int unreadable = 0;
    for (const CastToDelete& cast : casts) {
        if (stop.IsCancelled())
            return outcome;
        // An unreadable number does not stop the walk. With numbers 4, 0 and 5, casts 4 and 5 are
        // deleted, deletedCount is 2, and the result still fails because one was left.
        if (cast.number == 0) {
            ++unreadable;
            continue;
        }
        steps.status(QStringLiteral("Deleting cast %1").arg(cast.number));
        const CastResult result = DeleteOneCast(window, sensor, cast.number, stop);
        if (result != CastResult::Deleted) {
            // After Stop or a lost sensor the result keeps its default, without a message;
            // deletedCount tells how far the deletion came.
            if (result != CastResult::Stopped && result != CastResult::SensorGone)
                outcome.result = OperationResult::Failed(NotDeletedText(cast.number, result));
            return outcome;
        }
        ++outcome.deletedCount;
        steps.deleted(cast.item);
    }
    if (unreadable > 0) {
        // Its number is unknown, so it was left; the memory is not cleared.
        outcome.result = OperationResult::Failed(
            QStringLiteral(
                "%1 of the selected casts had no cast number that could be read and were not deleted.")
                .arg(unreadable));
        return outcome;
    }
    // Stop is not checked between the last cast and this call; ClearMemory notices it during its
    // first pause and then withholds the confirmation.
    if (everyItem)
        outcome.memoryCleared = ClearMemory(window, sensor, stop, steps);
    return outcome;
}
