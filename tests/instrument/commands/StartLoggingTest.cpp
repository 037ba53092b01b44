// Starting a sensor makes the window log first, unless it already does, and
// lets the user keep the window's previous data by refusing.

#include "instrument/commands/StartLogging.h"
#include "instrument/WindowContext.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class StartLoggingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.ResetForNewWindow();
        previousOpen = InstallOpenDataFiles([this](WindowContext& w, const QString& type, bool withDat) {
            calls << QStringLiteral("open %1 %2 %3").arg(w.Slot()).arg(type).arg(withDat);
            return answer;
        });
        previousEnable = InstallEnableWindowTick(
            [this](WindowContext& w) { calls << QStringLiteral("tick %1").arg(w.Slot()); });
    }
    void TearDown() override
    {
        InstallOpenDataFiles(previousOpen);
        InstallEnableWindowTick(previousEnable);
        window.ResetForNewWindow();
    }

    WindowContext& window = Window(4);
    QStringList calls;
    int16_t answer = 0;
    OpenDataFilesFunction previousOpen;
    EnableWindowTickFunction previousEnable;
};

} // namespace

TEST_F(StartLoggingTest, AWindowThatDoesNotLogOpensItsLogsAndRuns)
{
    EXPECT_EQ(PrepareStartLogging(4), 1);
    EXPECT_EQ(calls, (QStringList{"open 4 raw 1", "tick 4"}));
}

TEST_F(StartLoggingTest, AWindowThatLogsAlreadyOnlyRuns)
{
    for (const bool rawOpen : {true, false}) {
        calls.clear();
        window.Record.Files.RawFileNum = rawOpen ? 3 : 0;
        window.Record.Files.DatFileNum = rawOpen ? 0 : 5;
        EXPECT_EQ(PrepareStartLogging(window), 1);
        EXPECT_EQ(calls, QStringList{"tick 4"});
    }
}

TEST_F(StartLoggingTest, ARefusalToGiveUpTheDataStopsTheStart)
{
    answer = -1;
    EXPECT_EQ(PrepareStartLogging(window), -1);
    EXPECT_EQ(calls, QStringList{"open 4 raw 1"});
}

TEST_F(StartLoggingTest, WithoutWindowsNothingIsOpenedAndTheStartGoesOn)
{
    InstallOpenDataFiles(nullptr);
    InstallEnableWindowTick(nullptr);
    EXPECT_EQ(PrepareStartLogging(window), 1);
    EXPECT_THROW(PrepareStartLogging(6), std::out_of_range);
}
