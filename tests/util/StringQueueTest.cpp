/*
 * Checks StringQueue, a ring of text lines that gives them back in the order they were added. One
 * slot always stays free, so a ring of a given size holds one line less, and adding to a full ring
 * drops the oldest line and returns true. Reading an empty queue gives an empty text.
 */
#include "util/StringQueue.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Goes by size rather than by an empty result, since a queued empty line reads the same as an
// empty queue.
QStringList Drain(StringQueue& queue)
{
    QStringList lines;
    while (queue.size() > 0)
        lines << queue.GetNext();
    return lines;
}

QStringList Numbers(int first, int last)
{
    QStringList lines;
    for (int i = first; i <= last; ++i)
        lines << QString::number(i);
    return lines;
}

TEST(StringQueueTest, NewQueueIsEmpty)
{
    StringQueue queue;
    EXPECT_EQ(queue.size(), 0);
    EXPECT_EQ(queue.GetNext(), "");
    EXPECT_EQ(queue.size(), 0);
}

TEST(StringQueueTest, FullRingDropsTheOldestLines)
{
    struct Case {
        int maxSize;
        int added;
        int firstKept;
    };
    for (const Case& c :
         {Case{10, 12, 4}, Case{10, 9, 1}, Case{10, 10, 2}, Case{1000, 1000, 2}, Case{2, 5, 5}}) {
        StringQueue queue;
        queue.SetMaxSize(c.maxSize);
        int dropped = 0;
        for (const QString& line : Numbers(1, c.added))
            dropped += queue.Add(line) ? 1 : 0;
        EXPECT_EQ(dropped, c.firstKept - 1) << c.maxSize << "/" << c.added;
        EXPECT_EQ(queue.size(), c.added - c.firstKept + 1) << c.maxSize << "/" << c.added;
        EXPECT_EQ(Drain(queue), Numbers(c.firstKept, c.added)) << c.maxSize << "/" << c.added;
        EXPECT_EQ(queue.GetNext(), "");
    }
}

TEST(StringQueueTest, KeepsOrderAcrossTheEndOfTheRing)
{
    StringQueue queue; // 10 slots
    QStringList taken;
    int next = 1;
    while (next <= 6)
        queue.Add(QString::number(next++));
    // Six lines wait before each round and seven during it, below the limit of nine, so nothing is
    // dropped while 50 additions go round the ten slots five times.
    for (int round = 0; round < 44; ++round) {
        queue.Add(QString::number(next++));
        taken << queue.GetNext();
    }
    taken << Drain(queue);
    EXPECT_EQ(taken, Numbers(1, 50));
}

TEST(StringQueueTest, QueuedEmptyLineCountsButReadsLikeEmpty)
{
    StringQueue queue;
    queue.Add("");
    queue.Add("x");
    EXPECT_EQ(queue.size(), 2);
    EXPECT_EQ(queue.GetNext(), "");
    EXPECT_EQ(queue.size(), 1);
    EXPECT_EQ(queue.GetNext(), "x");
}

TEST(StringQueueTest, ClearAndNewSizeEmptyTheQueue)
{
    StringQueue queue;
    queue.Clear();
    EXPECT_EQ(queue.size(), 0);
    for (const QString& line : Numbers(1, 15))
        queue.Add(line);
    queue.Clear();
    EXPECT_EQ(queue.size(), 0);
    EXPECT_EQ(queue.GetNext(), "");
    queue.Add("after clear");
    EXPECT_EQ(Drain(queue), QStringList{"after clear"});

    // The directory queue is resized and cleared before every listing,
    // whatever the last listing left in it.
    for (const QString& line : Numbers(1, 7))
        queue.Add(line);
    queue.SetMaxSize(200);
    EXPECT_EQ(queue.size(), 0);
    EXPECT_EQ(queue.GetNext(), "");
    queue.Clear();
    for (const QString& line : Numbers(1, 250))
        queue.Add(line);
    // 200 slots hold 199 lines, so 51 of the 250 are dropped and 52 is the oldest left.
    EXPECT_EQ(queue.size(), 199);
    EXPECT_EQ(queue.GetNext(), "52");
}

TEST(StringQueueTest, SizesOutsideTheRangeStillGiveAWorkingRing)
{
    // Too small to hold a line: the ring keeps the newest one.
    for (int maxSize : {1, 0, -5}) {
        StringQueue queue;
        // These sizes behave like a ring of two slots: the first line fits, the second pushes it
        // out.
        queue.SetMaxSize(maxSize);
        EXPECT_FALSE(queue.Add("a")) << maxSize;
        EXPECT_EQ(queue.size(), 1) << maxSize;
        EXPECT_TRUE(queue.Add("b")) << maxSize;
        EXPECT_EQ(Drain(queue), QStringList{"b"}) << maxSize;
    }
    // Beyond the 16-bit size: the largest ring, which wraps as any other.
    StringQueue queue;
    queue.SetMaxSize(100000);
    for (const QString& line : Numbers(1, 40000))
        queue.Add(line);
    // 40000 - 32766 = 7234 lines were dropped, which makes 7235 the oldest one left.
    EXPECT_EQ(queue.size(), 32766);
    EXPECT_EQ(queue.GetNext(), "7235");
}

} // namespace
