#include "instrument/commands/MemoryReplies.h"

#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/WireTexts.h"
#include "util/StringQueue.h"

namespace {

// Empties every stored reply line holding the prompt, so it is answered
// once; true when there was one.
bool TakePromptLines(InstrumentRecord& record, QLatin1String prompt)
{
    bool found = false;
    for (int i = 0; i < StoredReplyCount(record); ++i) {
        if (record.ReplyLines[i].toLower().contains(prompt)) {
            record.ReplyLines[i].clear();
            found = true;
        }
    }
    return found;
}

} // namespace

void ParseDeleteCastReply(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    for (int i = 0; i < StoredReplyCount(record); ++i) {
        const QString lower = record.ReplyLines[i].toLower();
        // "No cast" wins over a "deleted" on the same line: a cast is taken
        // for gone only on the sensor's plain word.
        if (lower.contains(QLatin1String("no cast"))) {
            record.State = StateNoData;
            record.DeleteReply = DeleteCastReply::NoCast;
        } else if (lower.contains(QLatin1String("deleted"))) {
            record.State = StateNoData;
            if (record.DeleteReply == DeleteCastReply::None)
                record.DeleteReply = DeleteCastReply::Deleted;
        }
    }
    if (IsLumivane(record.Instrument.DeviceType) && TakePromptLines(record, QLatin1String("yes to delete")))
        QueueToInstrument(window, YesText());
}

void AnswerErasePrompt(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    // The prompt waits for an answer, so it may not have its CR yet.
    const QLatin1String prompt = IsFathraOrNerio(record.Instrument.DeviceType)
                                     ? QLatin1String("erase")
                                     : QLatin1String("yes to erase");
    bool found = record.InputBuffer.toLower().contains(prompt);
    if (found)
        record.InputBuffer.clear();
    else
        found = TakePromptLines(record, QLatin1String("yes to erase"));
    if (!found)
        return;
    QueueToInstrument(window, YesText());
    SendInstrumentCommand(QStringLiteral("DIR"), window);
}

void CollectDirectoryListing(InstrumentRecord& record)
{
    StringQueue& queue = EnsureDirQueue(record);
    for (int i = 0; i < StoredReplyCount(record); ++i)
        queue.Add(record.ReplyLines[i]);
    record.ReplyCount = 0;
    if (record.DirDone)
        record.PendingCommand.clear();
}
