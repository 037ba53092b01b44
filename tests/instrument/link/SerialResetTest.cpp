// The reset of an unresponsive sensor: a long break on a window's port, held
// for the time asked and counted down in the progress window, on the window's
// open port or on a port opened for it; run on in-memory links and once on
// the simulated sensor's pseudo-terminal, which ignores the break.

#include "instrument/link/SerialReset.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/LostConnection.h"
#include "instrument/link/SerialInput.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/SimulatedSensor.h"
#include "support/WhenReady.h"
#include "util/UserServices.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(SerialResetRulesTest, TheResetTimeIsTheLeadingNumberInWholeSeconds)
{
    // A half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Text without a leading
    // number and negative numbers give 0, and 1e12 is held at the largest int instead of
    // overflowing.
    const struct {
        const char* text;
        int seconds;
    } cases[] = {
        {" 90", 90}, {"90 ", 90}, {"12 s", 12},
        {"2.5", 2},  {"3.5", 4},  {"", 0},
        {"none", 0}, {"-5", 0},   {"1e12", std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResetSeconds(QString::fromLatin1(c.text)), c.seconds) << c.text;
}

TEST(SerialResetRulesTest, TheCountdownShowsWholeSecondsLeftAndNeverBelowZero)
{
    // The arguments are the whole time in seconds and the time passed in milliseconds. What is
    // left is rounded down: after 1 ms, 89.999 seconds show as 89, and after 89999 ms the last
    // millisecond shows as 0.
    EXPECT_EQ(ResetRemainingText(90, 0), "90 seconds remaining");
    EXPECT_EQ(ResetRemainingText(90, 1), "89 seconds remaining");
    EXPECT_EQ(ResetRemainingText(90, 89999), "0 seconds remaining");
    EXPECT_EQ(ResetRemainingText(90, 95000), "0 seconds remaining");
    EXPECT_EQ(ResetRemainingText(0, 0), "0 seconds remaining");
}

TEST(SerialResetRulesTest, TheDialogStartsAtTheWindowsPortThenTheStoredOne)
{
    // The second argument is the stored port and the third the window's. A name counts only if it
    // is in the list; when neither is, the first entry is taken, and an empty list gives an empty
    // name.
    const QStringList ports{"Com 1", "Com 3", "Com 4"};
    EXPECT_EQ(InitialResetPort(ports, "Com 3", "Com 4"), "Com 4");
    EXPECT_EQ(InitialResetPort(ports, "Com 3", "Com 7"), "Com 3");
    EXPECT_EQ(InitialResetPort(ports, "Com 9", "Com 7"), "Com 1");
    EXPECT_EQ(InitialResetPort(ports, "", "Com 7"), "Com 1");
    EXPECT_EQ(InitialResetPort({}, "Com 3", "Com 1"), "");
}

TEST(SerialResetRulesTest, OnlyPortsOneToSixteenThatCanBeOpenedAreOffered)
{
    // Port 17 is present as well, so its absence from the result shows the upper limit and not a
    // missing port.
    ScopedFakeSerialLinks links({2, 5, 16, 17});
    links.SetPortInUseElsewhere(5, true); // open in another program: still there
    EXPECT_EQ(ResetPortNames(),
              (QStringList{"Com 2 (/dev/fake2)", "Com 5 (/dev/fake5)", "Com 16 (/dev/fake16)"}));
}

// Runs resets on one window with links in memory. Most tests ask for zero seconds, which still
// switches the break on and off but needs no waiting; those that ask for 60 rely on something else
// ending the reset and check that it took under five seconds.
class SerialResetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.ResetForNewWindow();
        // The caption of the progress window is made from this type.
        window.Record.Instrument.DeviceType = DeviceCCorvo;
    }
    void TearDown() override { window.ResetForNewWindow(); }

    FakeSerialLink& Link() { return AsFake(window.Link()); }

    // Opens the port on the link directly, to give the reset a connection that was there before
    // it.
    void OpenWindowPort(int16_t port, const QString& settings)
    {
        window.Link().SetCommPort(port);
        window.Link().SetSettings(settings);
        window.Link().SetPortOpen(true);
    }

    // Only the calls that set the progress window carry the countdown; the others, such as the one
    // that hides it, are left out.
    QStringList ProgressTexts() const
    {
        QStringList texts;
        for (const auto& call : user.progressCalls()) {
            if (call.kind == FakeUserServices::ProgressCall::Set)
                texts << call.message;
        }
        return texts;
    }

    // In place before SetUp runs, so that the window's link is one that Link() can treat as a
    // fake.
    ScopedFakeSerialLinks links;
    FakeUserServices user;
    WindowContext& window = Window(1);
};

TEST_F(SerialResetTest, AClosedPortIsOpenedAt9600ForTheBreakAndClosedAfter)
{
    bool startedWithPortOpen = false;
    // The port is closed again when RunSerialReset returns, so only the callback, which runs in
    // between, can see it open.
    const ResetResult result =
        RunSerialReset(window, 3, 0, [&] { startedWithPortOpen = window.Link().PortOpen(); });
    EXPECT_EQ(result.outcome, ResetOutcome::Completed);
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_TRUE(startedWithPortOpen);
    EXPECT_EQ(Link().CommPort(), 3);
    EXPECT_EQ(Link().AppliedSettings(), QStringList{"9600,N,8,1"});
    // The break goes on once and off once, even for zero seconds.
    EXPECT_EQ(Link().BreakChanges(), (QList<bool>{true, false}));
    EXPECT_FALSE(window.Link().PortOpen());
    EXPECT_FALSE(links.IsPortOpen(3));
    ASSERT_FALSE(user.progressCalls().empty());
    EXPECT_EQ(user.progressCalls().front().caption, "Resetting c-Corvo");
    EXPECT_EQ(user.progressCalls().front().value, 0);
    EXPECT_FALSE(user.progressVisible());
}

// A port opened for the reset is the window's port while the break lasts,
// with nobody on it: the window's port number is the reset's, a line its
// earlier port left half sent does not lead what the reset's port sends,
// which the terminal shows and which moves nothing; closed again, it leaves
// the window without a connection.
TEST_F(SerialResetTest, AClosedPortIsOpenedAndClosedAsTheWindowsPort)
{
    // The window's sensor on port 1 went in the middle of a line.
    OpenWindowPort(1, "19200,N,8,1");
    window.OnPort.SensorBecameOwn(window.Record.Instrument);
    // The second line has no line end and stays half read in the window's input. If the reset left
    // it there, the terminal would show "*D0012Ready" further down.
    Link().Receive("Stopped\r\n*D0012");
    ProcessSerialInput(window);
    Link().Vanish();
    // The call takes note of the vanished port and moves the window to StateConnectionLost, the
    // state the reset has to start from here.
    EXPECT_FALSE(TakeLostConnection(window).loss.ok);
    ASSERT_EQ(window.Record.State, StateConnectionLost);
    // Removes "Stopped", so that the terminal holds only what comes in during the break.
    window.TerminalQueue.Clear();

    QStringList shown;
    // The start values differ from the expected ones, so the checks fail if the callback does not
    // run.
    int16_t portDuringTheBreak = -1;
    bool nobodysDuringTheBreak = false;
    const ResetResult result = RunSerialReset(window, 2, 0, [&] {
        portDuringTheBreak = window.Record.CommPort;
        nobodysDuringTheBreak = window.OnPort.PortIsNobodys();
        Link().Receive("Ready\r\n");
        // The test runs the window's tick itself while the reset is under way, as the break and
        // the input side share the window's port.
        ProcessSerialInput(window);
        while (window.TerminalQueue.size() > 0)
            shown << window.TerminalQueue.GetNext().Text;
    });
    EXPECT_EQ(result.outcome, ResetOutcome::Completed);
    EXPECT_EQ(portDuringTheBreak, 2);
    EXPECT_TRUE(nobodysDuringTheBreak);
    EXPECT_EQ(shown.join(u'|').toStdString(), "Ready");
    EXPECT_FALSE(window.Link().PortOpen());
    EXPECT_EQ(window.Record.CommPort, 0);
    EXPECT_EQ(window.Record.State, StateNoConnection);
    EXPECT_TRUE(window.OnPort.PortIsNobodys());
}

TEST_F(SerialResetTest, AnOpenPortTakesTheBreakAtItsOwnSettingsAndStaysOpen)
{
    OpenWindowPort(2, "19200,N,8,1");
    // Port 3 is asked for, but the window is open on port 2, and an open port goes before the one
    // asked for.
    const ResetResult result = RunSerialReset(window, 3, 0);
    EXPECT_EQ(result.outcome, ResetOutcome::Completed);
    EXPECT_EQ(Link().CommPort(), 2);
    EXPECT_EQ(Link().AppliedSettings(), QStringList{"19200,N,8,1"});
    EXPECT_EQ(Link().BreakChanges(), (QList<bool>{true, false}));
    EXPECT_TRUE(window.Link().PortOpen());
    EXPECT_FALSE(window.Link().Break());
}

TEST_F(SerialResetTest, TheBreakLastsTheTimeAskedAndCountsDown)
{
    QElapsedTimer clock;
    clock.start();
    const ResetResult result = RunSerialReset(window, 1, 1);
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(result.outcome, ResetOutcome::Completed);
    EXPECT_GE(elapsed, 1000);
    EXPECT_LT(elapsed, 3000);
    const QStringList texts = ProgressTexts();
    // More than two texts show that the countdown is renewed during the second and not just set at
    // its start and end.
    ASSERT_GE(texts.size(), 3);
    // This text has to be made for zero milliseconds: the rounding down would turn it into 0
    // seconds after the first one.
    EXPECT_EQ(texts.front(), "1 seconds remaining");
    EXPECT_EQ(texts.back(), "0 seconds remaining");
    EXPECT_EQ(user.progressCalls().front().value, 1); // the bar's maximum
    EXPECT_EQ(user.progressCalls().back().kind, FakeUserServices::ProgressCall::Hide);
}

TEST_F(SerialResetTest, StopEndsTheBreakEarly)
{
    user.PressStopAtProgressStep(3);
    QElapsedTimer clock;
    clock.start();
    const ResetResult result = RunSerialReset(window, 1, 60);
    EXPECT_EQ(result.outcome, ResetOutcome::Stopped);
    EXPECT_LT(clock.elapsed(), 5000);
    // Stopping takes the same way out as a full run: the break is taken off, and the port, opened
    // for the reset, is closed.
    EXPECT_EQ(Link().BreakChanges(), (QList<bool>{true, false}));
    EXPECT_FALSE(window.Link().PortOpen());
    EXPECT_FALSE(user.progressVisible());
}

TEST_F(SerialResetTest, APortThatCannotBeOpenedSendsNothing)
{
    bool started = false;
    const ResetResult result = RunSerialReset(window, 9, 90, [&] { started = true; });
    EXPECT_EQ(result.outcome, ResetOutcome::PortNotOpened);
    EXPECT_TRUE(result.message.startsWith("Could not open port; "));
    EXPECT_TRUE(result.message.endsWith("."));
    // The callback belongs to a break that has begun, so a port that does not open must not call
    // it, nor show any progress.
    EXPECT_FALSE(started);
    EXPECT_TRUE(Link().BreakChanges().isEmpty());
    EXPECT_TRUE(user.progressCalls().empty());
}

TEST_F(SerialResetTest, APortThatRefusesTheBreakIsSaidSoAndNotTimed)
{
    OpenWindowPort(2, "19200,N,8,1");
    Link().RefuseBreak(SerialErrorSetCommState, "The device refused it");
    QElapsedTimer clock;
    clock.start();
    const ResetResult result = RunSerialReset(window, 2, 60);
    EXPECT_EQ(result.outcome, ResetOutcome::BreakRefused);
    // The link's own error text is put after the fixed words, and the message adds the full stop.
    EXPECT_EQ(result.message, "Could not send the reset signal; The device refused it.");
    EXPECT_LT(clock.elapsed(), 5000);
    // The reset did not open this port, so it does not close it when the break is refused either.
    EXPECT_TRUE(window.Link().PortOpen());
    EXPECT_FALSE(user.progressVisible());
}

TEST_F(SerialResetTest, AnAdapterPulledDuringTheBreakEndsIt)
{
    OpenWindowPort(2, "19200,N,8,1");
    // Waits for the break to be on, so that the port goes in the middle of the reset and not
    // before it. The object needs a name: a temporary would be gone before RunSerialReset starts.
    const WhenReady pulled([this] { return Link().Break(); }, [this] { Link().Vanish(); });
    QElapsedTimer clock;
    clock.start();
    const ResetResult result = RunSerialReset(window, 2, 60);
    // Told apart from a press of Stop, although both end the break before its time.
    EXPECT_EQ(result.outcome, ResetOutcome::PortClosed);
    EXPECT_EQ(result.message, "The port closed during the reset.");
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(user.progressVisible());
}

// A pseudo-terminal takes the break without effect: the reset still holds it
// for its time and ends as any other, with the port closed again.
TEST(SerialResetOnPtyTest, TheSimulatedSensorsLineTakesTheBreakForItsTime)
{
    SimulatedSensor sim(DeviceLumivane4);
    ASSERT_TRUE(sim.Start()) << sim.ErrorText().toStdString();
    ScopedPortTable ports({{1, sim.DevicePath()}});
    FakeUserServices user;
    WindowContext& window = Window(4);
    window.ResetForNewWindow();
    QElapsedTimer clock;
    clock.start();
    int lineRate = 0;
    // The rate is read inside the callback, while the reset has the port open; a 0 afterwards
    // would mean that it never ran.
    const ResetResult result = RunSerialReset(window, 1, 1, [&] { lineRate = sim.LineBaudRate(); });
    EXPECT_EQ(result.outcome, ResetOutcome::Completed);
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_EQ(lineRate, 9600);
    EXPECT_FALSE(window.Link().PortOpen());
    window.ResetForNewWindow();
}

} // namespace
