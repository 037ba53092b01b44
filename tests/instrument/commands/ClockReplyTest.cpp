// The sensor's clock reply, read month first whatever the regional format.

#include "instrument/WindowContext.h"
#include "instrument/commands/ReplyDispatcher.h"
#include "support/DeviceTypePrinting.h"
#include "support/TestEnvironment.h"
#include "support/instrument/SensorWindows.h"
#include "util/DateUtils.h"

#include <gtest/gtest.h>

namespace {

// Stores a reply in the window's record as if its command had gone out at this fixed time, lets
// the dispatcher read it, and checks the clock offset. The offset is the sensor's time minus this
// one, in days, so every expected value below is counted from 10:00 on 15 June 2005.
const double SentAt = DateSerial(2005, 6, 15) + TimeSerial(10, 0, 0);

class ClockReplyTest : public ::testing::Test {
protected:
    static constexpr int Slot = 0;

    void SetUp() override { ResetWindow(Slot); }
    void TearDown() override { ResetWindow(Slot); }

    // Clears the flag and the offset first, so that what is found afterwards comes from these
    // lines. The reference returned is to the slot's one record, which the next call overwrites.
    InstrumentRecord& Dispatch(const char* pending, const QStringList& lines)
    {
        InstrumentRecord& record = InstInfo(Slot);
        record.PendingCommand = pending;
        record.ClockReceived = false;
        record.ClockOffset = 0;
        record.LastCommandTime = SentAt;
        StoreReply(Slot, lines);
        ProcessCommandReply(Window(Slot));
        return record;
    }
};

TEST_F(ClockReplyTest, TheEarliestReadableClockLineGivesTheOffset)
{
    struct Case {
        QStringList lines;
        bool received;
        double offsetSeconds;
    };
    // 10:20:30 is 20 * 60 + 30 = 1230 seconds after the command, and 23:59:59 of the day before is
    // ten hours and one second ahead of it. Seconds may be missing, but date and time are both
    // needed. An unreadable reply leaves the offset at 0.
    const Case cases[] = {
        {{"TIME", "06/15/05 10:20:30"}, true, 20 * 60 + 30},
        {{"Time: 06/15/2005 10:20"}, true, 20 * 60},
        {{"10:20:30 06/15/05"}, true, 20 * 60 + 30},
        {{"06/15/05 10:20:30", "06/15/05 11:00:00"}, true, 20 * 60 + 30},
        {{"06/15/05 10:20:30", "13/40/05 99:00:00"}, true, 20 * 60 + 30},
        {{"06/14/05 23:59:59"}, true, -(10 * 3600 + 1)},
        {{"10:20"}, false, 0},
        {{"06/15/05"}, false, 0},
        {{"13/15/05 10:20:30"}, false, 0}, // month 13: not day-first either
        {{"02/30/05 10:20:30"}, false, 0},
        {{"06/15/05 24:00:00"}, false, 0},
        {{"06/15/05 10:20:30 extra"}, false, 0},
        {{}, false, 0},
    };
    for (const Case& c : cases) {
        const InstrumentRecord& record = Dispatch("GETTIME", c.lines);
        const std::string what = c.lines.join(" | ").toStdString();
        EXPECT_EQ(record.ClockReceived, c.received) << what;
        // The command is finished only by a readable clock; otherwise it stays pending.
        EXPECT_EQ(record.PendingCommand.isEmpty(), c.received) << what;
        EXPECT_NEAR(record.ClockOffset * SecondsPerDay, c.offsetSeconds, 1e-3) << what;
    }
}

TEST_F(ClockReplyTest, ADayFirstRegionalFormatDoesNotSwapDayAndMonth)
{
    const ScopedLocale british(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const ScopedLocale german(DecimalCommaLocale());
    // The replies to all three commands are read as a clock.
    for (const char* pending : {"GETTIME", "SETDATE", "SETTIME"}) {
        const InstrumentRecord& record = Dispatch(pending, {"06/07/05 10:00:00"});
        ASSERT_TRUE(record.ClockReceived) << pending;
        // July 6 would be 21 days later; June 7 is eight days earlier.
        EXPECT_NEAR(record.ClockOffset, -8.0, 1e-9) << pending;
    }
}

} // namespace
