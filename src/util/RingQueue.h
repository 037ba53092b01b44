#pragma once
// A fixed-capacity ring of items between a producer and whoever consumes
// them (the input side's lines for the window's tick, the terminal, a
// calibration step, the download dialog). It never blocks and never grows:
// when the consumer falls behind, the oldest items are dropped, not the
// newest. One slot always stays free, so a queue of MaxSize n holds at most
// n - 1 items.

#include <algorithm>
#include <utility>
#include <vector>

namespace ring_queue {
inline constexpr int DefaultMaxSize = 10;
// The owners set sizes from 10 to 1000. A ring of one slot would drop every
// item as it arrives, so the smallest holds one item; the size was a 16-bit
// number.
inline constexpr int SmallestMaxSize = 2;
inline constexpr int LargestMaxSize = 32767;
} // namespace ring_queue

template <typename Item> class RingQueue {
public:
    RingQueue() { SetMaxSize(ring_queue::DefaultMaxSize); }

    // Queues a copy of the item; drops the oldest one when the ring is full
    // and then returns true, so the owner can count what its consumer missed.
    bool Add(const Item& item)
    {
        m_items[m_writeIndex] = item;
        m_writeIndex = Advance(m_writeIndex);
        if (m_writeIndex != m_readIndex)
            return false;
        m_items[m_readIndex] = Item{};
        m_readIndex = Advance(m_readIndex);
        return true;
    }
    int size() const
    {
        const int difference = m_writeIndex - m_readIndex;
        return difference < 0 ? difference + m_maxSize : difference;
    }
    // Removes and returns the oldest item; an empty item when the queue is
    // empty (test size() first where a queued empty item matters).
    Item GetNext()
    {
        if (m_readIndex == m_writeIndex)
            return Item{};
        Item item = std::move(m_items[m_readIndex]);
        m_items[m_readIndex] = Item{};
        m_readIndex = Advance(m_readIndex);
        return item;
    }
    // Makes the storage anew for newMax slots; the queue is empty afterwards.
    // A size below 2, which could hold no item, makes a ring of 2 slots.
    void SetMaxSize(int newMax)
    {
        // Resetting the positions with the storage keeps size() honest: the
        // items are gone, so the queue must say it is empty.
        m_maxSize = std::clamp(newMax, ring_queue::SmallestMaxSize, ring_queue::LargestMaxSize);
        m_items.assign(static_cast<size_t>(m_maxSize), Item{});
        m_readIndex = 0;
        m_writeIndex = 0;
    }
    void Clear()
    {
        for (Item& item : m_items)
            item = Item{};
        m_readIndex = m_writeIndex;
    }
    // The oldest item, the one GetNext returns and a full queue's Add drops;
    // nullptr when the queue is empty.
    const Item* Oldest() const { return m_readIndex == m_writeIndex ? nullptr : &m_items[m_readIndex]; }
    // Calls visit(item) on every queued item, oldest first; it may change them.
    template <typename Visit> void ForEach(Visit&& visit)
    {
        for (int index = m_readIndex; index != m_writeIndex; index = Advance(index))
            visit(m_items[index]);
    }
    // Removes the newest items as long as test(item) holds for them.
    template <typename Test> void DropNewestWhile(Test&& test)
    {
        while (m_writeIndex != m_readIndex) {
            const int newest = m_writeIndex == 0 ? m_maxSize - 1 : m_writeIndex - 1;
            if (!test(std::as_const(m_items[newest])))
                return;
            m_items[newest] = Item{};
            m_writeIndex = newest;
        }
    }

private:
    int Advance(int index) const { return index + 1 == m_maxSize ? 0 : index + 1; }

    int m_maxSize = 0;
    std::vector<Item> m_items;
    int m_readIndex = 0;
    int m_writeIndex = 0;
};
