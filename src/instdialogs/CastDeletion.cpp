#include "instdialogs/CastDeletion.h"

#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/WireTexts.h"
#include "util/SteadyClock.h"
#include "util/WaitUtils.h"

namespace {

enum class CastResult { Deleted, NoCast, NoReply, Silent, NotSent, Stopped };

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
    case CastResult::Deleted:
    case CastResult::Stopped:
        break;
    }
    return QString();
}

CastResult DeleteOneCast(WindowContext& window, int16_t number, const CancellationToken& stop)
{
    InstrumentRecord& record = window.Record;
    if (!SendInstrumentCommand(QStringLiteral("DELCAST"), window, QStringLiteral(", %1").arg(number)))
        return CastResult::NotSent;
    const int64_t sent = SteadyClockMs();
    bool timedOut = false;
    const WaitResult waited = WaitUntil(
        [&] {
            if (record.State != StateDeleteSent)
                return true;
            timedOut = SteadyClockMs() - sent > CastDeletionLimits::ReplyMs;
            return timedOut;
        },
        WaitLimits{NoTimeLimit, stop});
    if (waited == WaitResult::Aborted || timedOut) {
        // A request still waiting whole in the outgoing text is taken back,
        // so no cast is deleted after Stop.
        const QString request = QStringLiteral("DELCAST, %1\r").arg(number);
        if (window.OutgoingText.endsWith(request))
            window.OutgoingText.chop(request.size());
        record.State = StateNoData;
        record.PendingCommand.clear();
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
    return CastResult::Silent;
}

// After every cast was deleted: the memory is cleared, which resets the
// sensor's cast counter.
bool ClearMemory(WindowContext& window, const CancellationToken& stop, const CastDeletionSteps& steps)
{
    const DeviceType type = window.Record.Instrument.DeviceType;
    steps.status(QStringLiteral("Clearing memory"));
    QueueToInstrument(window, ClearLogText(type));
    if (IdleFor(CastDeletionLimits::EraseAnswerDelayMs, stop) == WaitResult::Aborted)
        return false;
    QueueToInstrument(window, EraseConfirmText(type));
    IdleFor(IsLumivane(type) ? CastDeletionLimits::LumivaneClearMs : CastDeletionLimits::OtherClearMs, stop);
    return true;
}

} // namespace

QString DeleteCastsQuestion(int selected, bool everyItem, int16_t lastCastNumber)
{
    if (everyItem)
        return QStringLiteral("Permanently delete all data and reset the cast number counter?");
    if (selected == 1)
        return QStringLiteral("Permanently delete cast %1?").arg(lastCastNumber);
    return QStringLiteral("Permanently delete %1 casts?").arg(selected);
}

QString EraseMemoryQuestion(const QString& modelName)
{
    return QStringLiteral("Do you really wish to erase all the data stored in the ") + modelName +
           QStringLiteral("'s memory?");
}

CastDeletionOutcome DeleteCasts(WindowContext& window, const QList<CastToDelete>& casts, bool everyItem,
                                const CancellationToken& stop, const CastDeletionSteps& steps)
{
    QuietSensorMessages quiet(window);
    CastDeletionOutcome outcome;
    int unreadable = 0;
    for (const CastToDelete& cast : casts) {
        if (stop.IsCancelled())
            return outcome;
        if (cast.number == 0) {
            ++unreadable;
            continue;
        }
        steps.status(QStringLiteral("Deleting cast %1").arg(cast.number));
        const CastResult result = DeleteOneCast(window, cast.number, stop);
        if (result != CastResult::Deleted) {
            if (result != CastResult::Stopped)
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
    if (everyItem)
        outcome.memoryCleared = ClearMemory(window, stop, steps);
    return outcome;
}
