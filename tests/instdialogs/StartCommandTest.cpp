// The Start and Start/Stop commands tell the user why a sensor did not start.

#include "instdialogs/StartCommand.h"
#include "instrument/WindowContext.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/instrument/SensorWindows.h"

#include <gtest/gtest.h>

namespace {

class StartCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWindow(window.Slot());
        ConnectOnPort(window, 1);
        window.Record.Instrument.DeviceType = DeviceLumivane6;
    }
    void TearDown() override { ResetWindow(window.Slot()); }

    ScopedFakeSerialLinks links;
    FakeUserServices user;
    // Refers to the program's window 1, which outlives the fixture, hence the reset before and
    // after each test. The fake links are declared first, so they are in place when SetUp connects
    // the port.
    WindowContext& window = Window(1);
};

TEST_F(StartCommandTest, AStartWhileDownloadingIsRefusedWithItsReason)
{
    window.Record.State = StateDownloading;
    window.Record.Downloading = true;
    // With startVisible true Start/Stop acts as Start, so both commands meet the same refusal and
    // the message appears twice.
    window.StatusControls.startVisible = true;
    StartCommand(window);
    EXPECT_EQ(user.messages(), QStringList{"Can Not Start While Downloading"});
    StartStopCommand(window);
    EXPECT_EQ(user.messages(),
              (QStringList{"Can Not Start While Downloading", "Can Not Start While Downloading"}));
    EXPECT_EQ(window.OutgoingText, "");
    EXPECT_EQ(window.Record.State, StateDownloading);
}

TEST_F(StartCommandTest, AStartOrStopThatWentOutSaysNothing)
{
    window.Record.State = StateStopped;
    window.StatusControls.startVisible = true;
    StartCommand(window);
    EXPECT_EQ(window.Record.State, StateStartSent);
    // With the flag false Start/Stop sends a stop. The outgoing text is emptied first, so that
    // nothing from the start before it stands in front of the STOP compared below.
    window.StatusControls.startVisible = false;
    window.OutgoingText.clear();
    StartStopCommand(window);
    EXPECT_EQ(window.OutgoingText, "STOP\r");
    EXPECT_TRUE(user.messages().isEmpty());
}

} // namespace
