// The main window's sensor commands: start on an unconnected window,
// start/stop and sleep.

#include "instrument/commands/InstrumentCommands.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/InstrumentStatus.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/instrument/SensorWindows.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the start, stop and sleep commands on one window over fake serial links and judges them by
// the text queued for the sensor, the record's state and the returned result. Small views defined
// here answer in place of the connect dialog and the opening of logs. SetUp leaves the window
// connected on port 1, and each test then sets the device type and state it needs. Where the
// start/stop button decides the action, the status controls must be brought up to date first.
class InstrumentCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset before connecting: a reset window counts as unconnected, as the first test relies
        // on, so the other order would undo the connection.
        window.ResetForNewWindow();
        ConnectOnPort(window, 1);
    }
    void TearDown() override
    {
        // The views are locals of the test bodies and are gone by now, while the window lives on,
        // so it must let go of the pointer before anything else is done with it.
        window.SetView(nullptr);
        window.ResetForNewWindow();
    }

    // Opens no port; that was done in SetUp. It just writes the type and state that the commands
    // look at.
    void Connect(DeviceType type, InstState state)
    {
        window.Record.Instrument.DeviceType = type;
        window.Record.State = state;
    }

    ScopedFakeSerialLinks links;
    FakeUserServices user;
    WindowContext& window = Window(1);
};

// A window whose connect dialog does what the test says and answers what
// it returns.
struct ConnectDialogView : WindowView {
    int ShowConnectDialog() override { return show(); }
    // Must be set before the dialog is asked for, since calling an empty std::function throws.
    std::function<int()> show;
};

TEST_F(InstrumentCommandsTest, StartOnAnUnconnectedWindowShowsTheConnectDialogUntilConnectedOrCancelled)
{
    window.OnPort.PortClosed();
    window.Record.Instrument.DeviceType = DeviceLumivane6;
    window.Record.State = StateNoConnection;
    int shown = 0;
    ConnectDialogView view;
    window.SetView(&view);
    view.show = [&] {
        ++shown;
        if (shown == 3) {
            // Becoming connected is what ends the repetition. The answer returned below is the
            // same all three times.
            window.OnPort.SensorBecameOwn(window.Record.Instrument);
            window.Record.State = StateStopped;
        }
        return AnswerYes; // closed without connecting, twice
    };
    EXPECT_TRUE(StartSensor(window));
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(window.OutgoingText.contains("START")) << window.OutgoingText.toStdString();

    window.ResetForNewWindow();
    window.OutgoingText.clear();
    shown = 0;
    // The view is still attached after the reset, as the count of one below shows. A cancelled
    // dialog is not an error: the start reports success and queues nothing.
    view.show = [&] {
        ++shown;
        return AnswerCancel;
    };
    EXPECT_TRUE(StartSensor(window));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(window.OutgoingText.isEmpty());

    // No connect dialog at all: nothing to wait for.
    window.SetView(nullptr);
    EXPECT_TRUE(StartSensor(window));
    EXPECT_TRUE(window.OutgoingText.isEmpty());
}

TEST_F(InstrumentCommandsTest, StartStopFollowsTheButtonShownAndSleepWakesASleepingSensor)
{
    Connect(DeviceNerio4, StateStopped);
    // Draws the Start button for the stopped state; StartOrStopSensor goes by the controls shown,
    // so they have to match the state first.
    UpdateInstrumentStatus(window, true);
    EXPECT_TRUE(StartOrStopSensor(window));
    EXPECT_EQ(window.Record.PendingCommand, "START");
    EXPECT_EQ(window.Record.State, StateStartSent);

    window.OutgoingText.clear();
    window.Record.State = StateSampling;
    UpdateInstrumentStatus(window, true);
    EXPECT_TRUE(StartOrStopSensor(window));
    EXPECT_EQ(window.OutgoingText, "STOP\r");

    window.OutgoingText.clear();
    window.Record.State = StateSleeping;
    SleepCommand(window);
    EXPECT_EQ(window.OutgoingText, "\r\r");
}

// The refusal is the caller's to show; a start the user declined (keeping the
// window's earlier data) needs no word.
TEST_F(InstrumentCommandsTest, StartWhileDownloadingFailsWithTheReasonAndSendsNothing)
{
    Connect(DeviceNerio4, StateDownloading);
    window.Record.Downloading = true;
    // Set by hand, as no status refresh runs here; it makes StartOrStopSensor take the start path,
    // so both functions meet the same refusal.
    window.StatusControls.startVisible = true;
    for (const auto start : {StartSensor, StartOrStopSensor}) {
        const OperationResult started = start(window);
        EXPECT_FALSE(started.ok);
        EXPECT_EQ(started.message, "Can Not Start While Downloading");
        EXPECT_EQ(window.OutgoingText, "");
        EXPECT_EQ(window.Record.State, StateDownloading);
        EXPECT_TRUE(user.messages().isEmpty());
    }

    struct KeepsData : WindowView {
        // An answer of -1 means the logs were not opened. The start below then ends quietly,
        // reporting success with nothing sent.
        int16_t OpenLogs(const QString&, bool) override { return -1; }
    } view;
    window.SetView(&view);
    window.Record.Downloading = false;
    window.Record.State = StateStopped;
    EXPECT_TRUE(StartSensor(window));
    EXPECT_EQ(window.OutgoingText, "");
}

} // namespace
