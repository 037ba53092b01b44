// The main window's disconnect with its questions and waits.

#include "instdialogs/DisconnectCommand.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/InstrumentCommands.h"
#include "instrument/commands/InstrumentStatus.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/WhenReady.h"
#include "support/instrument/SensorWindows.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

// DisconnectCommand runs against a window on a fake serial link, with the user's answers queued
// beforehand. It may offer to stop the sensor or put it to sleep, send that command, wait for the
// record's state to confirm it, and ask again when the wait runs out. Since the command returns
// only when all this is over, anything that happens during the wait is set up first with
// WhenReady. The tests then look at the questions asked, the text sent, the port, the record and
// the answer returned.
const QString StopQuestion = "The instrument did not confirm the stop command.  Disconnect anyway?";
const QString SleepQuestion = "The instrument did not confirm the sleep command.  Disconnect anyway?";

// The window is a reference to one that outlives the fixture, so it is reset before and after each
// test. The watcher is declared last and so destroyed first, before the members its callbacks use.
class DisconnectCommandTest : public ::testing::Test {
protected:
    // Called by the framework before a test, and again by the tests that loop over cases, because
    // a disconnect closes the port and clears the record that the next case needs.
    void SetUp() override
    {
        ResetWindow(window.Slot());
        ConnectOnPort(window, 1);
    }
    void TearDown() override { ResetWindow(window.Slot()); }

    // Sets only the type and state in the record; the port itself was opened by SetUp.
    void Connect(DeviceType type, InstState state)
    {
        window.Record.Instrument.DeviceType = type;
        window.Record.State = state;
    }
    bool PortOpen() { return window.Link().PortOpen(); }
    // The sensor reaches the state once the command has gone out.
    void ConfirmLater(InstState state)
    {
        // Waits for outgoing text, so the state changes only after the command was sent, as a real
        // sensor would do it. emplace drops the watcher of an earlier case before the new one
        // starts.
        confirm.emplace([this] { return !window.OutgoingText.isEmpty(); },
                        [this, state] { window.Record.State = state; });
    }

    ScopedFakeSerialLinks links;
    FakeUserServices user;
    WindowContext& window = Window(1);
    std::optional<WhenReady> confirm;

private:
};

TEST_F(DisconnectCommandTest, DisconnectWithThePortClosedDoesNothing)
{
    // Closes only the link and leaves the sensor marked as the window's own. The command must
    // return at once and leave that mark alone.
    window.Link().SetPortOpen(false);
    EXPECT_EQ(DisconnectCommand(window), AnswerYes);
    EXPECT_TRUE(user.questions().empty());
    EXPECT_TRUE(window.OnPort.IsOwnSensor());
}

TEST_F(DisconnectCommandTest, DisconnectAsksWhatTheSensorAndItsStateCallFor)
{
    // A Nerio is asked about only while it samples, and then to stop. The other types that ask are
    // offered sleep, even when stopped or without data, as the unknown and the Lumivane-6 show. A
    // sensor already asleep brings no question.
    const struct {
        DeviceType type;
        InstState state;
        const char* question; // "" when none is asked
    } cases[] = {
        {DeviceNerio4, StateStopped, ""},
        {DeviceFathra2, StateNoData, ""},
        {DeviceLumivane6, StateSleeping, ""},
        {DeviceNerio6, StateSampling, "Stop Nerio-6's logging before disconnecting?"},
        {DeviceLumivane6, StateNoData, "Put the Lumivane-6 to sleep before disconnecting?"},
        {DeviceCCorvo, StateSampling, "Put the c-Corvo to sleep before disconnecting?"},
        {DeviceUnknown, StateStopped, "Put the unknown to sleep before disconnecting?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        SetUp();
        user.ClearRecords();
        Connect(c.type, c.state);
        // Queued for the cases without a question too. The answer is the same in every case, so
        // one left over cannot change a later result.
        user.QueueAnswers({AnswerNo});
        const int answer = DisconnectCommand(window);
        if (*c.question) {
            ASSERT_EQ(user.questions().size(), 1u);
            const FakeUserServices::Question& asked = user.questions().front();
            EXPECT_EQ(asked.text, c.question);
            EXPECT_EQ(asked.captions, (QStringList{"Yes", "No", "Cancel"}));
            EXPECT_EQ(asked.defaultAnswer, AnswerYes);
            EXPECT_TRUE(asked.centreOnOwner);
        } else {
            EXPECT_TRUE(user.questions().empty());
        }
        // No sends nothing and disconnects.
        EXPECT_TRUE(window.OutgoingText.isEmpty());
        EXPECT_FALSE(PortOpen());
        EXPECT_FALSE(window.OnPort.SensorOnPort());
        EXPECT_EQ(window.Record.CommPort, 0);
        EXPECT_EQ(window.Record.State, StateNoConnection);
        EXPECT_EQ(answer, *c.question ? AnswerNo : AnswerYes) << "the offer declined, or none made";
    }
}

// A search that found nobody left the port open: no sensor said who it is
// there, so nothing is asked or sent to whatever streams on it (also
// through the connect dialog a command would open), and the port closes.
TEST_F(DisconnectCommandTest, APortNobodyAnsweredOnClosesWithoutAQuestion)
{
    const struct {
        DeviceType type;
        InstState state;
    } cases[] = {
        {DeviceUnknown, StateSampling},
        {DeviceUnknown, StateStopped},
        {DeviceLumivane6, StateNoData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DeviceTypeName(c.type).toStdString());
        SetUp();
        user.ClearRecords();
        Connect(c.type, c.state);
        // Takes back the sensor's identity while the link stays open. An unknown stopped sensor
        // and a Lumivane-6 without data brought a question in the test above; without an identity
        // they must not.
        window.OnPort.PortClosed();
        EXPECT_EQ(DisconnectCommand(window), AnswerYes);
        EXPECT_TRUE(user.questions().empty());
        EXPECT_TRUE(window.OutgoingText.isEmpty());
        // Looks at the bytes that reached the link as well as at the text still waiting, so a
        // command sent directly would be noticed too.
        EXPECT_TRUE(AsFake(window.Link()).TakeWritten().isEmpty());
        EXPECT_FALSE(PortOpen());
        EXPECT_EQ(window.Record.CommPort, 0);
        EXPECT_EQ(window.Record.State, StateNoConnection);
    }
}

TEST_F(DisconnectCommandTest, ACancelledDisconnectKeepsThePortOpen)
{
    Connect(DeviceLumivane4, StateStopped);
    user.QueueAnswers({AnswerCancel});
    EXPECT_EQ(DisconnectCommand(window), AnswerCancel);
    EXPECT_TRUE(PortOpen());
    EXPECT_TRUE(window.OnPort.IsOwnSensor());
    EXPECT_TRUE(window.OutgoingText.isEmpty());
}

TEST_F(DisconnectCommandTest, AConfirmedSleepOrStopDisconnects)
{
    // Each type has its own command and its own confirming state: SLEEP is confirmed by
    // StateSleeping, STOP by StateStopped.
    const struct {
        DeviceType type;
        InstState state;
        const char* sent;
        InstState confirmed;
    } cases[] = {
        {DeviceLumivane6, StateSampling, "SLEEP\r", StateSleeping},
        {DeviceNerio2, StateSampling, "STOP\r", StateStopped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        SetUp();
        user.ClearRecords();
        Connect(c.type, c.state);
        user.QueueAnswers({AnswerYes});
        ConfirmLater(c.confirmed);
        QElapsedTimer clock;
        clock.start();
        const int answer = DisconnectCommand(window);
        // Ending before the timeout shows that the changed state ended the wait, and not the
        // clock.
        EXPECT_LT(clock.elapsed(), StateConfirmTimeoutMs);
        EXPECT_EQ(window.OutgoingText, c.sent);
        EXPECT_EQ(user.questions().size(), 1u);
        EXPECT_FALSE(PortOpen());
        EXPECT_EQ(answer, AnswerYes);
    }
}

TEST_F(DisconnectCommandTest, AnUnconfirmedCommandAsksWhetherToDisconnectAnyway)
{
    // Cancel and No come to the same here: the port stays open. The questions are references to
    // the constants at the top, which outlive the table.
    const struct {
        DeviceType type;
        const QString& question;
        int answer;
        bool disconnected;
    } cases[] = {
        {DeviceCCorvo, SleepQuestion, AnswerNo, false}, {DeviceCCorvo, SleepQuestion, AnswerCancel, false},
        {DeviceCCorvo, SleepQuestion, AnswerYes, true}, {DeviceNerio8, StopQuestion, AnswerNo, false},
        {DeviceNerio8, StopQuestion, AnswerYes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question.toStdString() + " " + std::to_string(c.answer));
        SetUp();
        user.ClearRecords();
        Connect(c.type, StateSampling);
        // The first answer accepts the offer to stop or sleep, the second goes to the question
        // after the failed wait.
        user.QueueAnswers({AnswerYes, c.answer});
        QElapsedTimer clock;
        clock.start();
        const int answer = DisconnectCommand(window);
        // Nothing confirms the command, so each of the five cases lasts the full timeout.
        EXPECT_GE(clock.elapsed(), StateConfirmTimeoutMs);
        ASSERT_EQ(user.questions().size(), 2u);
        const FakeUserServices::Question& asked = user.questions()[1];
        EXPECT_EQ(asked.text, c.question);
        EXPECT_EQ(asked.captions, (QStringList{"Yes", "No", ""}));
        // No is the default here, while the first question defaults to Yes: pressing Enter without
        // reading keeps the connection.
        EXPECT_EQ(asked.defaultAnswer, AnswerNo);
        EXPECT_EQ(PortOpen(), !c.disconnected);
        // Refusing returns AnswerCancel even when the user chose No, because to the caller No from
        // the first question means disconnected without a command.
        EXPECT_EQ(answer, c.disconnected ? AnswerYes : AnswerCancel);
    }
}

TEST_F(DisconnectCommandTest, APortThatClosesDuringTheWaitEndsIt)
{
    Connect(DeviceLumivane2, StateStopped);
    user.QueueAnswers({AnswerYes});
    // The link disappears once the command is out, so the wait can end neither by confirmation
    // nor, if it works, by the timeout.
    const WhenReady pulled([this] { return !window.OutgoingText.isEmpty(); },
                           [this] { AsFake(window.Link()).Vanish(); });
    QElapsedTimer clock;
    clock.start();
    DisconnectCommand(window);
    EXPECT_LT(clock.elapsed(), StateConfirmTimeoutMs);
    // Only the first offer was made; with the port gone there is nothing left to ask about
    // disconnecting anyway.
    EXPECT_EQ(user.questions().size(), 1u);
    EXPECT_FALSE(window.OnPort.SensorOnPort());
    EXPECT_EQ(window.Record.State, StateNoConnection);
}

} // namespace
