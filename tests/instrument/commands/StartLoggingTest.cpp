// Starting a sensor makes the window log first, unless it already does, and
// lets the user keep the window's previous data by refusing.

#include "instrument/commands/StartLogging.h"
#include "instrument/WindowContext.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Checks PrepareStartLogging on window 4 through a view that notes each request in one list, so a
// comparison covers both the requests and their order. The view hands back the test's answer when
// asked to open logs, and that decides whether the tick follows. The window is held by reference,
// not owned, so it is reset around each test and the view is detached before the fixture destroys
// it.
class StartLoggingTest : public ::testing::Test {
protected:
    // The window's logs and tick, as the window on screen is asked for them.
    struct LoggingView : WindowView {
        explicit LoggingView(StartLoggingTest& test) : test(test) {}
        int16_t OpenLogs(const QString& type, bool withDat) override
        {
            test.calls << QStringLiteral("open 4 %1 %2").arg(type).arg(withDat);
            return test.answer;
        }
        void StartTick() override { test.calls << QStringLiteral("tick 4"); }
        StartLoggingTest& test;
    };

    void SetUp() override
    {
        window.ResetForNewWindow();
        window.SetView(&view);
    }
    void TearDown() override
    {
        window.SetView(nullptr);
        window.ResetForNewWindow();
    }

    WindowContext& window = Window(4);
    QStringList calls;
    int16_t answer = 0;
    LoggingView view{*this};
};

TEST_F(StartLoggingTest, AWindowThatDoesNotLogOpensItsLogsAndRuns)
{
    EXPECT_EQ(PrepareStartLogging(Window(4)), 1);
    EXPECT_EQ(calls, (QStringList{"open 4 raw 1", "tick 4"}));
}

TEST_F(StartLoggingTest, AWindowThatLogsAlreadyOnlyRuns)
{
    for (const bool rawOpen : {true, false}) {
        calls.clear();
        // One file number is set and the other zero in each pass, so either log alone must count
        // as logging.
        window.Record.Files.RawFileNum = rawOpen ? 3 : 0;
        window.Record.Files.DatFileNum = rawOpen ? 0 : 5;
        EXPECT_EQ(PrepareStartLogging(window), 1);
        EXPECT_EQ(calls, QStringList{"tick 4"});
    }
}

TEST_F(StartLoggingTest, ARefusalToGiveUpTheDataStopsTheStart)
{
    // The negative answer must come back as the result, and the missing tick shows that nothing
    // runs after it.
    answer = -1;
    EXPECT_EQ(PrepareStartLogging(window), -1);
    EXPECT_EQ(calls, QStringList{"open 4 raw 1"});
}

TEST_F(StartLoggingTest, WithoutWindowsNothingIsOpenedAndTheStartGoesOn)
{
    window.SetView(nullptr);
    EXPECT_EQ(PrepareStartLogging(window), 1);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_THROW(PrepareStartLogging(Window(6)), std::out_of_range);
}

} // namespace
