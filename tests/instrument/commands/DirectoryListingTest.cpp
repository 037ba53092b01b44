// The memory directory as the download dialog reads it: which lines become
// the heading, the memory status and the casts, the numbers taken from a
// cast's line (outside input, so anything odd reads as 0), and the reader's
// steps over a load: the status line, the one-second minimum, the time-out.

#include "instrument/commands/DirectoryListing.h"
#include "instrument/InstrumentRecord.h"
#include "instrument/commands/DirectoryLoad.h"
#include "util/StringQueue.h"

#include <gtest/gtest.h>

namespace {

TEST(DirectoryListingTest, EachLineIsSortedByWhatItHolds)
{
    const struct {
        QString line;
        bool headerSeen;
        DirectoryLineKind kind;
    } cases[] = {
        {"Cast  Start             Duration  Lines", false, DirectoryLineKind::Header},
        {"'CAST START DURATION", true, DirectoryLineKind::Header},
        {"Free memory: 7999800 bytes", true, DirectoryLineKind::Memory},
        {"MEMORY 12% used", false, DirectoryLineKind::Memory}, // also before the heading
        {"   1  07/01/19 14:00:00         5      5", true, DirectoryLineKind::Cast},
        {"   1  07/01/19 14:00:00         5      5", false, DirectoryLineKind::Dropped},
        {"DIR", false, DirectoryLineKind::Dropped},
        {"", false, DirectoryLineKind::Dropped},
        {"", true, DirectoryLineKind::Cast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(ClassifyDirectoryLine(c.line, c.headerSeen), c.kind);
    }
    EXPECT_EQ(ShownDirectoryLine("'Cast Duration"), "Cast Duration");
    EXPECT_EQ(CastItemText("'  5  a  10"), "   5  a  10");
}

TEST(DirectoryListingTest, OnlyAWholeCastNumberAndASoundCountAreTaken)
{
    const struct {
        QString item;
        int16_t number;
        int32_t expected;
    } cases[] = {
        {"    5  07/01/19 18:00:00       456    456", 5, 456},
        {" 32767 x 12", 32767, 12},
        {" 32768 x 12", 0, 12}, // beyond the cast numbers
        {" 0 x 12", 0, 12},
        {" -3 x 12", 0, 12},
        {" 2.5 x 12", 0, 12}, // not whole
        {" no digits here", 0, 0},
        {" 7 x -40", 7, 0},   // a negative count
        {" 7 x 1e300", 7, 0}, // beyond 32 bits
        {" 7 x 4294967296", 7, 0},
        {" 7 x 2147483647", 7, 2147483647},
        {" 7 x 12.5", 7, 12}, // halves to even
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        EXPECT_EQ(CastNumberOf(c.item), c.number);
        EXPECT_EQ(ExpectedLinesOf(c.item), c.expected);
    }
}

TEST(DirectoryLoadTest, TheStatusCountsTheSecondsThenGivesUpButKeepsReading)
{
    const struct {
        int64_t ms;
        QString text;
    } cases[] = {
        {0, " Loading directory."},
        {499, " Loading directory."},
        {1500, " Loading directory..."}, // 1.5 s rounds to 2
        {2500, " Loading directory..."}, // 2.5 s rounds to 2
        {8000, " Loading directory........."},
        {20000, " Loading directory....................."},
        {20001, " Timeout; no directory"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectoryLoadingText(c.ms), c.text) << c.ms;

    InstrumentRecord record;
    DirectoryLoad load;
    load.Start(1000);
    DirectoryStep step = load.Step(record, 1000 + 25000);
    EXPECT_TRUE(step.timedOut);
    EXPECT_EQ(step.status, " Timeout; no directory");
    EnsureDirQueue(record).Add("Cast Duration Lines");
    EnsureDirQueue(record).Add("Free memory: 100");
    step = load.Step(record, 1000 + 25200);
    EXPECT_TRUE(step.memoryFound);
    EXPECT_TRUE(load.Running());
    EXPECT_TRUE(load.Step(record, 1000 + 25400).complete);
}

TEST(DirectoryLoadTest, ALoadShowsCompleteOnlyAfterASecondAndTakesTheLinesOfThatSecond)
{
    InstrumentRecord record;
    record.Downloading = true;
    record.State = StateNoData;
    StringQueue& queue = EnsureDirQueue(record);
    DirectoryLoad load;
    load.Start(5000);
    for (const char* line : {"DIR", "", "Type a command", "'Cast  Start  Duration  Lines",
                             "   1  a  5      5", "Free memory: 7999800 bytes", "   2  b  3      3"})
        queue.Add(QString::fromLatin1(line));

    DirectoryStep step = load.Step(record, 5000);
    EXPECT_FALSE(step.complete);
    EXPECT_EQ(step.header, "Cast  Start  Duration  Lines");
    EXPECT_EQ(step.casts, QStringList{"    1  a  5      5"});
    EXPECT_EQ(step.memoryStatus, " Free memory: 7999800 bytes");
    EXPECT_TRUE(record.DirDone);

    // Lines after the memory line within the first second are still taken.
    step = load.Step(record, 5600);
    EXPECT_FALSE(step.complete);
    EXPECT_EQ(step.casts, QStringList{"    2  b  3      3"});

    queue.Add("   3  c  1      1");
    step = load.Step(record, 6000);
    EXPECT_TRUE(step.complete);
    EXPECT_EQ(step.status, " Loaded");
    EXPECT_TRUE(step.casts.isEmpty()); // what is left after the load is not shown
    EXPECT_FALSE(load.Running());
    EXPECT_FALSE(record.Downloading);
    EXPECT_EQ(record.State, StateStopped);
}

TEST(DirectoryLoadTest, AMemoryLineBeforeTheHeadingStillEndsTheDirectory)
{
    InstrumentRecord record;
    EnsureDirQueue(record).Add("Memory full");
    EnsureDirQueue(record).Add("Cast Duration");
    DirectoryLoad load;
    load.Start(0);
    const DirectoryStep step = load.Step(record, 0);
    EXPECT_TRUE(step.memoryFound);
    EXPECT_FALSE(step.headerFound); // the reading ended at the memory line
    EXPECT_TRUE(load.Step(record, 1000).complete);
}

} // namespace
