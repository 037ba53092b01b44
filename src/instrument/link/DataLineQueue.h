#pragma once
// The window's data lines on their way to its tick (WindowContext::Queue): a
// ring (RingQueue.h) that drops its oldest line when full. Each line knows
// whether it waits for the window's port owner to say whose it is
// (PortOwner.h), and which opening of the window's logs took the whole of
// its text, so that the calibrated log takes exactly the lines of its raw
// log (WindowLogs.h).

#include "util/RingQueue.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>

// Where a line's text lies in what the window's port received: characters
// counted from the first one the window ever received, the end past the
// line's CR. A line that was never received (Start -1) lies nowhere.
struct ReceivedSpan {
    qint64 Start = -1;
    qint64 End = -1;
};

struct QueuedDataLine {
    QString Text; // without its CR
    ReceivedSpan Span;
    // It arrived while the port owner held the window's lines: it waits for
    // the owner's word on its sensor. Held lines are always the newest.
    bool Held = false;
    // The opening of the window's logs (LogFileSet::Opening) that took the
    // whole of its text; 0 when no open logs did.
    uint64_t Logs = 0;
};

class DataLineQueue {
public:
    // Makes the ring anew for maxSize slots (it holds maxSize - 1 lines),
    // empty.
    void SetMaxSize(int maxSize) { m_lines.SetMaxSize(maxSize); }
    int size() const { return m_lines.size(); }
    // Queues the line. A full queue drops its oldest line; true when that
    // line did not wait for the owner's word (the window's loss).
    bool Add(const QueuedDataLine& line);
    // Removes and returns the oldest line; an empty one when none waits.
    QueuedDataLine GetNext() { return m_lines.GetNext(); }
    void Clear() { m_lines.Clear(); }

    // The held lines go.
    void DropHeld();
    // The held lines go on as the window's sensor's, each with the opening
    // of the logs that took its whole text: logsOf(span), 0 for none.
    void ReleaseHeld(const std::function<uint64_t(const ReceivedSpan&)>& logsOf);

private:
    RingQueue<QueuedDataLine> m_lines;
};
