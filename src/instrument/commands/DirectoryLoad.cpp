/*
 * Moves directory lines from the record's queue into steps for a dialog to show. Start must
 * precede the first Step, since it sets the time that elapsed is measured from. The load and the
 * record share the outcome: Step sets DirDone at the free-memory line, and a later Step turns that
 * into completion.
 */
#include "instrument/commands/DirectoryLoad.h"

#include "instrument/InstrumentRecord.h"
#include "instrument/commands/DirectoryListing.h"
#include "util/ConversionUtils.h"
#include "util/StringQueue.h"

QString DirectoryLoadingText(int64_t elapsedMs)
{
    if (elapsedMs > DirectoryLimits::TimeoutMs)
        return QStringLiteral(" Timeout; no directory");
    const int seconds = RoundToInt32(static_cast<double>(elapsedMs) / 1000.0);
    // At 2500 ms the half rounds to the even 2, which gives three dots.
    return QStringLiteral(" Loading directory") + QString(seconds + 1, u'.');
}

void DirectoryLoad::Start(int64_t nowMs)
{
    m_startMs = nowMs;
    m_headerSeen = false;
    m_running = true;
}

DirectoryStep DirectoryLoad::Step(InstrumentRecord& record, int64_t nowMs)
{
    DirectoryStep step;
    const int64_t elapsed = nowMs - m_startMs;
    // Checked before the queue is read, so the step that meets the free-memory line still reports
    // its findings and completion waits for another step.
    if (elapsed >= DirectoryLimits::ShownAfterMs && record.DirDone) {
        step.complete = true;
        step.status = DirectoryLoadedText;
        m_running = false;
        record.Downloading = false;
        record.State = StateStopped;
        return step;
    }
    step.status = DirectoryLoadingText(elapsed);
    step.timedOut = elapsed > DirectoryLimits::TimeoutMs;

    StringQueue& queue = EnsureDirQueue(record);
    while (queue.size() > 0) {
        const QString line = queue.GetNext();
        switch (ClassifyDirectoryLine(line, m_headerSeen)) {
        case DirectoryLineKind::Header:
            step.headerFound = true;
            step.header = ShownDirectoryLine(line);
            m_headerSeen = true;
            break;
        case DirectoryLineKind::Memory:
            step.memoryFound = true;
            step.memoryStatus = u' ' + ShownDirectoryLine(line);
            record.DirDone = true;
            // Lines still queued stay there for the next step.
            return step;
        case DirectoryLineKind::Cast:
            step.casts << CastItemText(line);
            break;
        case DirectoryLineKind::Dropped:
            break;
        }
    }
    return step;
}
