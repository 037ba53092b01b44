#pragma once
// A fixed-capacity ring of text lines between the input side and whoever
// consumes its lines (the window's tick, the terminal, a calibration step, the
// download dialog). It never blocks and never grows: when the consumer falls
// behind, the oldest lines are dropped, not the newest. One slot always stays
// free, so a queue of MaxSize n holds at most n - 1 lines.

#include <QString>
#include <vector>

class StringQueue {
public:
    StringQueue();

    // Queues a copy of the text; drops the oldest line when the ring is full
    // and then returns true, so the owner can count what its consumer missed.
    bool Add(const QString& text);
    int size() const;
    // Removes and returns the oldest line; "" when the queue is empty (test
    // size() first where a queued empty line matters).
    QString GetNext();
    // Makes the storage anew for newMax slots; the queue is empty afterwards.
    // A size below 2, which could hold no line, makes a ring of 2 slots.
    void SetMaxSize(int newMax);
    void Clear();

private:
    int Advance(int index) const { return index + 1 == m_maxSize ? 0 : index + 1; }

    int m_maxSize = 0;
    std::vector<QString> m_items;
    int m_readIndex = 0;
    int m_writeIndex = 0;
};
