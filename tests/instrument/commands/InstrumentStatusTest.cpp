// The instrument state display: the text and the commands each state shows,
// the time-outs on a hand-stepped steady clock, and when the display is
// redrawn.

#include "instrument/commands/InstrumentStatus.h"
#include "instrument/WindowContext.h"
#include "support/FakeSerialLink.h"
#include "support/ManualSteadyClock.h"

#include <gtest/gtest.h>

namespace {

// Puts one window into a state, refreshes its status display at a time the test chooses, and reads
// back the resulting controls. Show sets the state and refreshes, forced unless told otherwise;
// Refresh works on whatever the record holds. Both pass the manual clock's time, and the record's
// activity and command stamps come from the same clock, so time-outs can be tested to the
// millisecond without waiting. What was drawn before matters: a pending stop or start can hold
// back the next state, so tests that check this draw the earlier state first.
class InstrumentStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.ResetForNewWindow();
        window.Link().SetCommPort(1);
        window.Link().SetPortOpen(true);
        window.OnPort.SensorBecameOwn(window.Record.Instrument);
        // Starts both stamps at the clock's present time, so that a test's silence is counted from
        // zero.
        window.Record.LastActivityClockMs = clock.Now();
        window.Record.LastCommandClockMs = clock.Now();
    }
    void TearDown() override { window.ResetForNewWindow(); }

    // Shows the state as a forced refresh does.
    const InstrumentStatusControls& Show(InstState state, bool force = true)
    {
        window.Record.State = state;
        Refresh(force);
        return window.StatusControls;
    }
    // Passes false for the chart being shown, so saving stays disabled even with unsaved data;
    // tests of the save item call RefreshInstrumentStatus themselves. The result tells whether the
    // display was redrawn.
    bool Refresh(bool force = false) { return RefreshInstrumentStatus(window, false, force, clock.Now()); }

    ScopedFakeSerialLinks links;
    ManualSteadyClock clock;
    WindowContext& window = Window(2);
};

TEST_F(InstrumentStatusTest, EachStateHasItsText)
{
    // The number keeps a place for its sign, so -3 gives "Starting:-3 s" with no blank.
    // StateDeleteSent has an empty text, which the display does not show: the next test finds the
    // earlier "Stopped" still standing.
    const struct {
        int32_t state;
        int countdown;
        const char* text;
    } cases[] = {
        {StateUnknown, 0, "unknown"},
        {StateNoConnection, 0, "No Connection"},
        {StateStarting, 12, "Starting: 12 s"},
        {StateStarting, 0, "Starting: 0 s"},
        {StateStarting, -3, "Starting:-3 s"},
        {StateSampling, 0, "Sampling"},
        {StateStopped, 0, "Stopped"},
        {StateSleeping, 0, "Sleeping"},
        {StateWaking, 0, "Waking"},
        {StateDownloading, 0, "Downloading"},
        {StatePending, 0, "Pending"},
        {StateStopSent, 0, "Pending"},
        {StateStartSent, 0, "Pending"},
        {StateNoData, 0, "No Data"},
        {StateOpenShutter, 0, "Open Shutter"},
        {StateCloseShutter, 0, "Close Shutter"},
        {StateDeleteSent, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstrumentStateText(c.state, c.countdown), c.text) << c.state << " " << c.countdown;
}

TEST_F(InstrumentStatusTest, EachStateSetsTheCommandsOfAnOpenPort)
{
    // Each state is entered from "Stopped", so the states that leave the
    // buttons' places alone keep Start showing.
    const struct {
        InstState state;
        const char* text;
        // Start and Stop are never shown together here: stopVisible is checked as the opposite of
        // this value.
        bool startVisible;
        // False while the sensor sleeps and while a start or stop waits for its effect, so the
        // command cannot be given twice.
        bool startStopEnabled;
        const char* startStop;
        const char* sleep;
        bool awakeCommands; // sampling options, clock, download, baud
        // Separate from startStopEnabled: during a download the start and stop buttons are off
        // while the combined start/stop command stays on.
        bool buttonsEnabled;
        bool menusEnabled;
        // On in the Sampling row alone.
        bool panels;
    } cases[] = {
        {StateNoConnection, "No Connection", true, true, "Start", "Sleep", true, true, true, false},
        {StateStarting, "Starting: 5 s", false, true, "Stop", "Sleep", true, true, true, false},
        {StateSampling, "Sampling", false, true, "Stop", "Sleep", true, true, true, true},
        {StateStopped, "Stopped", true, true, "Start", "Sleep", true, true, true, false},
        {StateSleeping, "Sleeping", true, false, "Start", "Wake", false, false, true, false},
        {StateWaking, "Waking", true, true, "Start", "Sleep", true, true, true, false},
        {StateDownloading, "Downloading", true, true, "Start", "Sleep", true, false, false, false},
        {StateStopSent, "Pending", true, false, "Start", "Sleep", true, true, true, false},
        {StateStartSent, "Pending", true, false, "Start", "Sleep", true, true, true, false},
        {StateNoData, "No Data", true, true, "Start", "Sleep", true, true, true, false},
        {StateOpenShutter, "Open Shutter", true, true, "Start", "Sleep", true, true, true, false},
        {StateDeleteSent, "Stopped", true, true, "Start", "Sleep", true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Gives the Starting row its "Starting: 5 s"; the other rows show no countdown.
        window.Record.StartCountdown = 5;
        // Brings Start back after a row such as Starting, which leaves Stop showing.
        Show(StateStopped);
        const InstrumentStatusControls& shown = Show(c.state);
        EXPECT_EQ(shown.statusText, c.text);
        EXPECT_EQ(shown.startVisible, c.startVisible);
        EXPECT_EQ(shown.stopVisible, !c.startVisible);
        EXPECT_EQ(shown.startStopEnabled, c.startStopEnabled);
        EXPECT_EQ(shown.startStopCaption, c.startStop);
        EXPECT_EQ(shown.sleepCaption, c.sleep);
        EXPECT_EQ(shown.samplingOptionsEnabled, c.awakeCommands);
        EXPECT_EQ(shown.dateTimeEnabled, c.awakeCommands);
        EXPECT_EQ(shown.transferEnabled, c.awakeCommands);
        EXPECT_EQ(shown.baudEnabled, c.awakeCommands);
        EXPECT_EQ(shown.startEnabled, c.buttonsEnabled);
        EXPECT_EQ(shown.stopEnabled, c.buttonsEnabled);
        EXPECT_EQ(shown.menusEnabled, c.menusEnabled);
        EXPECT_EQ(shown.connectEnabled, c.menusEnabled);
        EXPECT_EQ(shown.samplingPanelsEnabled, c.panels);
        EXPECT_TRUE(shown.portCommandsEnabled);
        EXPECT_TRUE(shown.terminalPanelsVisible);
        // The refresh records which state it drew; a later unforced refresh with the same state
        // has nothing to redraw.
        EXPECT_EQ(window.Record.ShownState, c.state);
    }
}

TEST_F(InstrumentStatusTest, AClosedPortOffersNoSensorCommands)
{
    window.Link().SetPortOpen(false);
    // Both the link and the window's port record are told, undoing the two steps of SetUp.
    window.OnPort.PortClosed();
    const InstrumentStatusControls& shown = Show(StateSampling);
    // Joined by "or", so a single command left enabled fails the check. The state text is still
    // shown with the port closed.
    EXPECT_FALSE(shown.samplingOptionsEnabled || shown.dateTimeEnabled || shown.transferEnabled ||
                 shown.baudEnabled || shown.startStopEnabled || shown.portCommandsEnabled);
    EXPECT_FALSE(shown.terminalPanelsVisible);
    EXPECT_EQ(shown.statusText, "Sampling");
}

TEST_F(InstrumentStatusTest, EnteringSamplingFromPendingOffersStopAtOnce)
{
    Show(StateStopped);
    Show(StateStartSent);
    EXPECT_FALSE(window.StatusControls.startStopEnabled);
    // Data arrive: the next tick redraws.
    window.Record.State = StateSampling;
    // No force is needed, because the state differs from the one last drawn. Unlike a pending
    // stop, a pending start gives way to Sampling without any wait.
    EXPECT_TRUE(Refresh());
    EXPECT_TRUE(window.StatusControls.startStopEnabled);
    EXPECT_EQ(window.StatusControls.startStopCaption, "Stop");
    EXPECT_TRUE(window.StatusControls.stopVisible);
}

TEST_F(InstrumentStatusTest, AnUnchangedStateIsRedrawnOnlyWhenForcedExceptTheCountdown)
{
    // The window tells its companions of every redraw, and only of those.
    int changes = 0;
    // The window outlives this test and the lambda refers to a local, so the connection must end
    // with the test. The receiver is declared after the counter and is therefore destroyed before
    // it, taking the connection along.
    QObject receiver;
    QObject::connect(&window, &WindowContext::InstrumentStateChanged, &receiver, [&] { ++changes; });
    Show(StateSampling);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Refresh());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Refresh(true));
    EXPECT_EQ(changes, 2);

    Show(StateStarting);
    window.Record.StartCountdown = 4;
    EXPECT_TRUE(Refresh());
    EXPECT_EQ(window.StatusControls.statusText, "Starting: 4 s");
    // The third change was the forced drawing of Starting, the fourth the new countdown under an
    // unchanged state.
    EXPECT_EQ(changes, 4);
}

TEST_F(InstrumentStatusTest, EveryRefreshIsToldRedrawnOrNotAndAfterItsRedraw)
{
    // The save items follow every refresh, also one that a pending STOP
    // holds back; a redraw is told first.
    QStringList told;
    QObject receiver;
    QObject::connect(&window, &WindowContext::InstrumentStateChanged, &receiver, [&] { told << "redrawn"; });
    QObject::connect(&window, &WindowContext::InstrumentStatusRefreshed, &receiver, [&] {
        // Reads the controls at the moment of the signal, so it also shows that saveEnabled is
        // already up to date when listeners are told.
        told << (window.StatusControls.saveEnabled ? "refreshed, save on" : "refreshed");
    });
    Show(StateSampling);
    EXPECT_EQ(told, QStringList({"redrawn", "refreshed"}));

    told.clear();
    window.Record.UnsavedData = true;
    // The second argument says that the chart is shown, which together with the unsaved data turns
    // saving on. The state is unchanged, so no redraw is told.
    EXPECT_FALSE(RefreshInstrumentStatus(window, true, false, clock.Now()));
    EXPECT_EQ(told, QStringList({"refreshed, save on"}));

    Show(StateStopSent);
    window.Record.State = StateSampling; // a data line still arrives: "Pending" stays
    told.clear();
    EXPECT_FALSE(Refresh());
    // The data are still unsaved, but Refresh reports the chart as hidden, so saving is off again.
    EXPECT_EQ(told, QStringList({"refreshed"}));
}

TEST_F(InstrumentStatusTest, AStopShowsPendingForFourSecondsWhileDataKeepComing)
{
    Show(StateSampling);
    Show(StateStopSent);                 // STOP sent now
    window.Record.State = StateSampling; // a data line still arrives
    clock.Advance(StopPendingMs - 1);
    // Keeps the input recent, so that the silence time-out plays no part and the pending stop
    // alone decides. Even a forced refresh is held back at one millisecond short of the limit.
    window.Record.LastActivityClockMs = clock.Now();
    EXPECT_FALSE(Refresh(true));
    EXPECT_EQ(window.StatusControls.statusText, "Pending");
    clock.Advance(1);
    // The wait is over at exactly StopPendingMs: 3999 ms still shows "Pending", 4000 ms shows
    // "Sampling".
    EXPECT_TRUE(Refresh());
    EXPECT_EQ(window.StatusControls.statusText, "Sampling");
}

TEST_F(InstrumentStatusTest, AStartWaitsElevenSecondsOfSilenceBeforeNoData)
{
    // The display must stay at "Pending" both when the state is still the sent start and when the
    // sensor reports itself stopped in the meantime.
    for (const InstState reply : {StateStartSent, StateStopped}) {
        SCOPED_TRACE(reply);
        Show(StateStartSent);
        window.Record.State = reply;
        clock.Advance(6000);
        // Input restarts the count. With 6 s gone before it, "No Data" comes 17 s after the start
        // of the round, not 11.
        window.Record.LastActivityClockMs = clock.Now(); // some input
        clock.Advance(NoDataTimeoutMs - 1);
        EXPECT_FALSE(Refresh(true));
        EXPECT_EQ(window.StatusControls.statusText, "Pending");
        clock.Advance(1);
        // Here the limit itself is enough: exactly NoDataTimeoutMs after the last input the state
        // changes. The general time-out in the next test needs one millisecond more.
        EXPECT_TRUE(Refresh());
        EXPECT_EQ(window.Record.State, StateNoData);
        EXPECT_EQ(window.StatusControls.statusText, "No Data");
    }
}

TEST_F(InstrumentStatusTest, ElevenSilentSecondsMeanNoDataExceptAsleepOrUnconnected)
{
    // Silence is normal for a sleeping sensor and for a window without a connection, so those two
    // states stay as they are.
    const struct {
        InstState state;
        InstState after;
    } cases[] = {
        {StateSampling, StateNoData},    {StateStopped, StateNoData},
        {StateDownloading, StateNoData}, {StateDeleteSent, StateNoData},
        {StateSleeping, StateSleeping},  {StateNoConnection, StateNoConnection},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // The previous case left the clock more than 11 s past the last input; without a fresh
        // stamp this state would time out as soon as it is shown.
        window.Record.LastActivityClockMs = clock.Now();
        Show(c.state);
        clock.Advance(NoDataTimeoutMs);
        Refresh();
        EXPECT_EQ(window.Record.State, c.state) << "at exactly 11 s";
        clock.Advance(1);
        // The time-out writes the new state into the record itself, not just into the display, so
        // later commands see StateNoData as well.
        Refresh();
        EXPECT_EQ(window.Record.State, c.after);
    }
}

TEST_F(InstrumentStatusTest, TheTimeOfDayDoesNotCount)
{
    // The wall-clock stamps say a day has passed (the clock was set back);
    // the steady clock says a second.
    Show(StateSampling);
    window.Record.LastActivityTime -= 1;
    window.Record.LastCommandTime -= 1;
    // One second is far below the time-out, so a change to StateNoData could come from the
    // wall-clock stamps alone.
    clock.Advance(1000);
    Refresh();
    EXPECT_EQ(window.Record.State, StateSampling);
}

TEST_F(InstrumentStatusTest, TheSaveItemAndDroppedLinesFollowEveryRefresh)
{
    Show(StateSampling);
    window.Record.UnsavedData = true;
    window.InputCounters.DroppedDataLines = 3;
    // False means no redraw, yet both the save item and the dropped count below are brought up to
    // date.
    EXPECT_FALSE(RefreshInstrumentStatus(window, true, false, clock.Now()));
    EXPECT_TRUE(window.StatusControls.saveEnabled);
    EXPECT_EQ(window.StatusControls.droppedDataLines, 3);
    // The chart is hidden: nothing shown to save.
    RefreshInstrumentStatus(window, false, false, clock.Now());
    EXPECT_FALSE(window.StatusControls.saveEnabled);

    // Zero gives an empty text, so nothing is shown until a line is lost, and one line takes the
    // singular.
    EXPECT_EQ(DroppedDataLinesText(0), "");
    EXPECT_EQ(DroppedDataLinesText(1), "1 line dropped");
    EXPECT_EQ(DroppedDataLinesText(250), "250 lines dropped");
}

TEST_F(InstrumentStatusTest, TheUpdateShowsThroughTheWindowsView)
{
    struct StatusView : WindowView {
        // UpdateInstrumentStatus takes no argument for the chart and asks the view instead; this
        // answer is what enables saving at the end.
        bool ChartShown() override { return true; }
        void ShowInstrumentStatus(const InstrumentStatusControls& controls, bool redraw) override
        {
            // Counted so that the test can tell one call per update from several.
            ++shown;
            text = controls.statusText;
            redrawn = redraw;
        }
        int shown = 0;
        QString text;
        bool redrawn = false;
    } view;
    window.SetView(&view);
    window.Record.State = StateStopped;
    window.Record.UnsavedData = true;
    UpdateInstrumentStatus(window, true);
    // The view is a local of this test, so the window must drop it before it goes out of scope;
    // TearDown still resets the window afterwards.
    window.SetView(nullptr);
    EXPECT_EQ(view.shown, 1);
    EXPECT_EQ(view.text, "Stopped");
    EXPECT_TRUE(view.redrawn);
    EXPECT_TRUE(window.StatusControls.saveEnabled) << "the view shows the chart";
}

} // namespace
