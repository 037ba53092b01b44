/*
 * Applies the port owner's word to the held lines, which sit together at the newest end of the
 * ring.
 */
#include "instrument/link/DataLineQueue.h"

bool DataLineQueue::Add(const QueuedDataLine& line)
{
    // Read before the add, since a full ring drops this line.
    const QueuedDataLine* oldest = m_lines.Oldest();
    const bool oldestHeld = oldest && oldest->Held;
    return m_lines.Add(line) && !oldestHeld;
}

void DataLineQueue::DropHeld()
{
    m_lines.DropNewestWhile([](const QueuedDataLine& line) { return line.Held; });
}

void DataLineQueue::ReleaseHeld(const std::function<uint64_t(const ReceivedSpan&)>& logsOf)
{
    m_lines.ForEach([&](QueuedDataLine& line) {
        if (!line.Held)
            return;
        line.Held = false;
        line.Logs = logsOf(line.Span);
    });
}
