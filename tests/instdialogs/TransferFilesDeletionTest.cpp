// The download dialog's directory and deletion through its controls on a
// simulated sensor: the listing fills the cast list, each cast once even
// when an earlier listing waits; a cast counts as deleted only after the
// sensor said so, and a failure, Stop, Close or the main window closing ends
// the deletion without clearing the memory; deleting every cast clears the memory with the
// family's answer; a sensor that cannot delete single casts has its whole
// memory erased.

#include "instdialogs/forms/TransferFilesForm.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/link/SerialPorts.h"
#include "support/FakeUserServices.h"
#include "support/ManualSteadyClock.h"
#include "support/TestEnvironment.h"
#include "support/instrument/SensorWindows.h"
#include "support/instrument/TransferTicks.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Drives the real dialog on window 0 against a simulated sensor by pressing its buttons, then
// checks the labels, the list, the casts left in the sensor and the commands it received. Time in
// the dialog moves with the manual clock, so a test that waits must both advance the clock and let
// events run, as WaitLoaded does. A click on ClearButton returns after the whole deletion has
// ended, so anything that has to happen halfway is done from a timer or a question callback.
// Sensors and ticks are set up before the dialog opens, and the dialog is deleted before the
// window is reset.
class TransferFilesDeletionTest : public ::testing::Test {
protected:
    void SetUp() override { ClearAllSettings(); }
    void TearDown() override
    {
        // Tests that closed the dialog leave this pointer null, so there is nothing to delete
        // then. A dialog that is still open must go before ResetWindow clears the window it works
        // on.
        if (QObject* form = Window(0).Companions.Download.data())
            delete form;
        ResetWindow(0);
        ClearAllSettings();
    }

    // The window's dialog, opened as the menu does, once its directory is in.
    TransferFilesForm* OpenLoaded()
    {
        TransferCommand(Window(0), nullptr);
        auto* form = qobject_cast<TransferFilesForm*>(Window(0).Companions.Download.data());
        // A dialog that opened but did not load is still returned, with the failure recorded; null
        // means that no dialog of this type was opened. Callers therefore assert on the pointer
        // before using it.
        if (form) {
            EXPECT_TRUE(WaitLoaded(form));
        }
        return form;
    }

    bool WaitLoaded(TransferFilesForm* form)
    {
        // The clock moves 100 ms at every poll, or else time would stand still for the dialog. Two
        // hundred polls add up to the 20 s after which the dialog gives up on a directory. The
        // blank before "Loaded" belongs to the status text.
        return PollUntil(
            [&] {
                clock.Advance(100);
                return Text(form, "Status") == " Loaded";
            },
            10s);
    }

    // The label must exist under this object name, because the result of findChild is used
    // unchecked. The same holds for List and Button.
    static QString Text(QWidget* form, const char* label)
    {
        return form->findChild<QLabel*>(QString::fromLatin1(label))->text();
    }
    static QTreeWidget* List(QWidget* form) { return form->findChild<QTreeWidget*>("DirList"); }
    static QPushButton* Button(QWidget* form, const char* name)
    {
        return form->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Rows are padded into columns within a single text, so simplified() reduces each run of
    // blanks to one. A test can then look for "1 " at the start of a row whatever the padding.
    static QStringList Items(QWidget* form)
    {
        QStringList items;
        for (int i = 0; i < List(form)->topLevelItemCount(); ++i)
            items << List(form)->topLevelItem(i)->text(0).simplified();
        return items;
    }
    static QList<SimulatedCast> CastsIn(SimulatedSensor& sim)
    {
        QList<SimulatedCast> casts;
        sim.WithConversation([&](SensorConversation& sensor) { casts = sensor.Casts(); });
        return casts;
    }
    // Changes the sensor's memory behind the dialog's back: the list keeps its old rows until the
    // directory is read again.
    static void SetCasts(SimulatedSensor& sim, const QList<SimulatedCast>& casts)
    {
        sim.WithConversation([&](SensorConversation& sensor) { sensor.SetCasts(casts); });
    }

    // Answers must be queued before the click that raises the question, since the click does not
    // return until the dialog has its answer. Questions, messages and beeps are recorded here for
    // the checks.
    FakeUserServices user;
    ManualSteadyClock clock;
};

TEST_F(TransferFilesDeletionTest, TheDirectoryFillsTheListAndALumivaneDeletesACastAfterItsPrompt)
{
    SensorWindows sensors({DeviceLumivane6});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    SimulatedSensor& sim = sensors.Sim(0);
    // The configuration is set both in the sensor and in the window's record. With "F" this model
    // offers "Delete" for single casts; without it the same model offers "Delete All", as a later
    // test shows.
    sim.SetConfig("F");
    InstInfo(0).Instrument.Config = "F";
    // The cast numbers have a gap on purpose. The third row is cast 5, so a prompt or command
    // built from the row's position would name 2 or 3 and fail the checks below.
    SetCasts(sim, {{1, 5}, {2, 3}, {5, 4}});
    TransferTicks ticks({0});

    TransferCommand(Window(0), nullptr);
    auto* form = qobject_cast<TransferFilesForm*>(Window(0).Companions.Download.data());
    ASSERT_TRUE(form);
    // Checked before any polling, so the wait pointer must already be set when TransferCommand
    // returns.
    const QCursor* pointer = QGuiApplication::overrideCursor();
    EXPECT_TRUE(pointer && pointer->shape() == Qt::WaitCursor) << "busy while the directory loads";
    ASSERT_TRUE(WaitLoaded(form));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form->windowTitle(), "Lumivane-6 Logged Data");
    EXPECT_EQ(List(form)->headerItem()->text(0), "Cast  Start             Duration  Lines");
    EXPECT_EQ(Text(form, "MemStatusBox"), " Free memory: 7999700 bytes");
    EXPECT_EQ(Items(form).size(), 3);
    EXPECT_EQ(Button(form, "ClearButton")->text(), "Delete");
    EXPECT_EQ(Window(0).Companions.Download.data(), form);

    List(form)->topLevelItem(2)->setSelected(true);
    user.QueueAnswers({AnswerYes});
    // Discards what the sensor received while the directory loaded, so that the check after the
    // click starts at the deletion's first command.
    sensors.TakeReceived(0);
    Button(form, "ClearButton")->click();

    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions().front().text, "Permanently delete cast 5 from the Lumivane-6?");
    EXPECT_EQ(user.questions().front().captions, (QStringList{"Delete", "Don't Delete", ""}));
    // This family asks back after DELCAST and needs YES before it deletes. Only the start is
    // compared, because the dialog goes on to read the directory again and that request follows in
    // the same stream.
    EXPECT_TRUE(sensors.TakeReceived(0).startsWith("DELCAST, 5\rYES\r"));
    EXPECT_EQ(CastsIn(sim), (QList<SimulatedCast>{{1, 5}, {2, 3}}));
    EXPECT_TRUE(user.messages().isEmpty());
    EXPECT_TRUE(Window(0).fReportErrors);
    ASSERT_TRUE(WaitLoaded(form));
    EXPECT_EQ(Items(form).size(), 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // the pointer is back after deleting
}

// A sensor that does not answer DIR: after 20 s the dialog says so and the
// pointer is normal again, though the dialog keeps reading, so a listing that
// comes later is still shown.
TEST_F(TransferFilesDeletionTest, ADirectoryThatNeverComesTimesOutWithThePointerNormal)
{
    SensorWindows sensors({DeviceNerio4});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    SimulatedSensor& sim = sensors.Sim(0);
    SetCasts(sim, {{1, 5}, {2, 3}});
    // Silenced before the dialog opens, so its very first DIR goes unanswered. The casts set above
    // are for the late listing at the end.
    sim.SetSilent(true);
    TransferTicks ticks({0});

    TransferCommand(Window(0), nullptr);
    QPointer<TransferFilesForm> form = qobject_cast<TransferFilesForm*>(Window(0).Companions.Download.data());
    ASSERT_TRUE(form);
    const auto busy = [] {
        const QCursor* pointer = QGuiApplication::overrideCursor();
        return pointer && pointer->shape() == Qt::WaitCursor;
    };
    EXPECT_TRUE(busy());
    // Tests the edge of the limit: at exactly 20000 ms the dialog still waits, and the single
    // millisecond added afterwards takes it past the limit.
    clock.Advance(20000);
    ASSERT_TRUE(
        PollUntil([&] { return Text(form, "Status") == " Loading directory" + QString(21, '.'); }, 10s));
    EXPECT_TRUE(busy()) << "still waiting at 20 s";

    clock.Advance(1);
    ASSERT_TRUE(PollUntil([&] { return Text(form, "Status") == " Timeout; no directory"; }, 10s));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form->findChild<QProgressBar*>("ProgressBar")->value(), 0);
    EXPECT_TRUE(form->isVisible());

    sim.SetSilent(false);
    // The request is sent past the dialog, not by its Refresh button, which shows that the dialog
    // still picks up a listing after it has reported the timeout.
    SendInstrumentCommand("DIR", Window(0));
    ASSERT_TRUE(WaitLoaded(form));
    EXPECT_EQ(Items(form).size(), 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(TransferFilesDeletionTest, EachCastIsListedOnceWhenAnEarlierListingWaits)
{
    SensorWindows sensors({DeviceNerio4});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    SetCasts(sensors.Sim(0), {{1, 5}, {2, 3}});
    TransferTicks ticks({0});
    WindowContext& window = Window(0);
    const auto listingWaits = [&] {
        return PollUntil(
            [&] {
                clock.Advance(100);
                // The queue may not exist yet, so the pointer is tested before its size.
                return window.Record.DirQueue && window.Record.DirQueue->size() >= 4;
            },
            5s);
    };

    // DIR typed in the terminal: its listing waits when the dialog opens.
    window.Link().Output(QStringLiteral("DIR"));
    SendTerminalLine(window, QStringLiteral("DIR"));
    ASSERT_TRUE(listingWaits());
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    // The dialog asks for a directory of its own while the older listing is still queued. Were
    // both shown, the two casts would fill four rows.
    ASSERT_EQ(Items(form).size(), 2) << Items(form).join('|').toStdString();
    EXPECT_TRUE(Items(form).at(0).startsWith("1 "));
    EXPECT_TRUE(Items(form).at(1).startsWith("2 "));

    // Opened and closed at once: its listing waits when it opens again.
    Button(form, "CancelCmnd")->click();
    // A closed dialog is deleted by a deferred event, which is delivered here by hand. Without
    // this the window would still hold the old dialog at the next line.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window.Companions.Download);
    TransferCommand(window, nullptr);
    // No events are polled between opening and closing, so the listing this dialog asked for
    // arrives after it has gone and stays in the queue.
    Button(qobject_cast<QWidget*>(window.Companions.Download.data()), "CancelCmnd")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window.Companions.Download);
    ASSERT_TRUE(listingWaits());
    form = OpenLoaded();
    ASSERT_TRUE(form);
    EXPECT_EQ(Items(form).size(), 2) << Items(form).join('|').toStdString();
}

TEST_F(TransferFilesDeletionTest, ClosePressedDuringADeletionEndsItAndClosesTheDialog)
{
    SensorWindows sensors({DeviceNerio4});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    SimulatedSensor& sim = sensors.Sim(0);
    SetCasts(sim, {{1, 5}, {2, 3}, {3, 4}});
    TransferTicks ticks({0});
    QPointer<TransferFilesForm> form = OpenLoaded();
    ASSERT_TRUE(form);

    // The sensor falls silent after cast 1, and Close is pressed while the
    // dialog waits for cast 2.
    QTimer watch;
    // The click on ClearButton below blocks until the deletion ends, so this timer, which fires
    // while the dialog waits, is the way to act in the middle of it.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Three casts were set, so two left means that cast 1 is gone. Silence from here on keeps
        // the dialog at "Deleting cast 2" long enough for the timer to see it.
        if (CastsIn(sim).size() == 2)
            sim.SetSilent(true);
        if (Text(form, "Status") == "Deleting cast 2") {
            // Close is pressed while the sensor is still silent. Were the silence lifted first, an
            // answer for cast 2 could let the deletion move on to cast 3.
            Button(form, "CancelCmnd")->click();
            sim.SetSilent(false);
            // The timer must not fire again: the dialog may be deleted soon, and Text would then
            // work on a null pointer.
            watch.stop();
        }
    });
    watch.start(1);
    List(form)->selectAll();
    user.QueueAnswers({AnswerYes});
    Button(form, "ClearButton")->click();
    watch.stop();

    EXPECT_TRUE(user.messages().isEmpty());
    EXPECT_FALSE(sim.Commands().contains("DELCAST, 3"));
    EXPECT_FALSE(sim.Commands().contains("CLEARLOG"));
    // Just cast 1 is certain to be gone. Cast 2's request may or may not have reached the sensor
    // before it fell silent, so nothing is checked about it.
    EXPECT_FALSE(CastsIn(sim).contains(SimulatedCast{1, 5}));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
    EXPECT_FALSE(Window(0).Companions.Download);
}

TEST_F(TransferFilesDeletionTest, TheMainWindowClosingClosesTheDialogOnceARunningDeletionHasEnded)
{
    SensorWindows sensors({DeviceNerio4});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    SimulatedSensor& sim = sensors.Sim(0);
    SetCasts(sim, {{1, 5}, {2, 3}, {3, 4}});
    TransferTicks ticks({0});

    // An idle dialog goes with its window at once.
    QPointer<TransferFilesForm> form = OpenLoaded();
    ASSERT_TRUE(form);
    emit Window(0).Closing();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);

    // A deletion waiting for cast 2 ends first, sending nothing more.
    form = OpenLoaded();
    ASSERT_TRUE(form);
    bool shownWhileEnding = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (CastsIn(sim).size() == 2)
            sim.SetSilent(true);
        if (Text(form, "Status") == "Deleting cast 2") {
            emit Window(0).Closing();
            // Read straight after the signal, while the deletion is still running further up the
            // call stack. The dialog has to outlive that call, since deleting it here would
            // destroy it under its own click handler.
            shownWhileEnding = form->isVisible();
            sim.SetSilent(false);
            watch.stop();
        }
    });
    watch.start(1);
    List(form)->selectAll();
    user.QueueAnswers({AnswerYes});
    Button(form, "ClearButton")->click();
    watch.stop();

    EXPECT_TRUE(shownWhileEnding);
    EXPECT_TRUE(user.messages().isEmpty());
    EXPECT_FALSE(sim.Commands().contains("DELCAST, 3"));
    EXPECT_FALSE(sim.Commands().contains("CLEARLOG"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
    EXPECT_FALSE(Window(0).Companions.Download);
}

TEST_F(TransferFilesDeletionTest, NoCastOrSilenceIsReportedAndEndsTheDeletionWithoutClearing)
{
    SensorWindows sensors({DeviceNerio4});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    SimulatedSensor& sim = sensors.Sim(0);
    SetCasts(sim, {{1, 5}, {2, 3}, {3, 4}});
    TransferTicks ticks({0});
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    ASSERT_EQ(Items(form).size(), 3);

    // The sensor no longer has cast 2, though the list shows it.
    SetCasts(sim, {{1, 5}, {3, 4}});
    // The list still has three rows, so this leaves casts 2 and 3 selected. The missing cast 2
    // comes first, and its failure must keep the request for cast 3 from being sent.
    List(form)->selectAll();
    List(form)->topLevelItem(0)->setSelected(false);
    user.QueueAnswers({AnswerYes});
    Button(form, "ClearButton")->click();
    EXPECT_EQ(user.questions().back().text, "Permanently delete 2 casts from the Nerio-4?");
    EXPECT_EQ(user.messages(),
              QStringList{"Cast 2 was not deleted: the sensor answered that it has no such cast."});
    EXPECT_FALSE(sim.Commands().contains("DELCAST, 3"));
    EXPECT_EQ(CastsIn(sim).size(), 2);

    // A sensor that says nothing.
    ASSERT_TRUE(WaitLoaded(form));
    user.ClearRecords();
    sim.SetSilent(true);
    QTimer time;
    // The dialog's wait for an answer ends by the manual clock, and the click below blocks the
    // test, so a timer has to move the clock. Without it the wait would not run out.
    QObject::connect(&time, &QTimer::timeout, [&] { clock.Advance(5000); });
    time.start(10);
    // The list was read again after the first failure and now shows casts 1 and 3. Selecting both
    // means every cast, the case that would end in CLEARLOG if cast 1's failure did not stop it.
    List(form)->selectAll();
    user.QueueAnswers({AnswerYes});
    Button(form, "ClearButton")->click();
    time.stop();
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages().front().startsWith("Cast 1 was not deleted: the sensor"))
        << user.messages().front().toStdString();
    EXPECT_FALSE(sim.Commands().contains("DELCAST, 3"));
    EXPECT_FALSE(sim.Commands().contains("CLEARLOG"));
    EXPECT_EQ(InstInfo(0).State, StateNoData);
    EXPECT_TRUE(Button(form, "RefreshButton")->isEnabled());
    EXPECT_EQ(Button(form, "ClearButton")->text(), "Delete");
    sim.SetSilent(false);
}

TEST_F(TransferFilesDeletionTest, DeletingEveryCastClearsTheMemoryWithTheFamilysAnswer)
{
    // The last field is the exact start of what the sensor must receive. The Nerio deletes a cast
    // without asking back and takes Y for CLEARLOG; the Lumivane wants YES after each DELCAST and
    // after CLEARLOG.
    const struct {
        DeviceType type;
        QString config;
        QByteArray clearing;
    } cases[] = {
        {DeviceNerio4, "", "DELCAST, 1\rDELCAST, 2\rCLEARLOG\rY\r"},
        {DeviceLumivane2, "F", "DELCAST, 1\rYES\rDELCAST, 2\rYES\rCLEARLOG\rYES\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DeviceTypeName(c.type).toStdString());
        SensorWindows sensors({c.type});
        ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
        sensors.Sim(0).SetConfig(c.config);
        InstInfo(0).Instrument.Config = c.config;
        // No casts are set here, so the simulated sensor's own two, numbered 1 and 2, are the ones
        // deleted.
        TransferTicks ticks({0});
        TransferFilesForm* form = OpenLoaded();
        ASSERT_TRUE(form);
        ASSERT_EQ(Items(form).size(), 2);

        Button(form, "SelectAllButton")->click();
        user.QueueAnswers({AnswerYes});
        sensors.TakeReceived(0);
        Button(form, "ClearButton")->click();
        EXPECT_EQ(user.questions().back().text, "Permanently delete all data from the " +
                                                    DeviceTypeName(c.type) +
                                                    " and reset its cast number counter?");
        EXPECT_TRUE(sensors.TakeReceived(0).startsWith(c.clearing));
        EXPECT_TRUE(user.messages().isEmpty());
        ASSERT_TRUE(WaitLoaded(form));
        EXPECT_TRUE(Items(form).isEmpty());
        // The dialog goes while this round's sensor and ticks still exist, and the window is reset
        // so that the next model starts afresh.
        delete form;
        ResetWindow(0);
    }
}

TEST_F(TransferFilesDeletionTest, StopHalfWayKeepsTheRestAndDoesNotClear)
{
    SensorWindows sensors({DeviceNerio4});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    SimulatedSensor& sim = sensors.Sim(0);
    SetCasts(sim, {{1, 5}, {2, 3}, {3, 4}});
    TransferTicks ticks({0});
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);

    // Once cast 1 is gone the sensor falls silent, and Stop is pressed
    // while the dialog waits for cast 2.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (CastsIn(sim).size() == 2)
            sim.SetSilent(true);
        // One button serves as Delete and as Stop. Its text is checked too, so that the click is
        // sure to stop the running deletion and not to ask for a new one.
        if (Text(form, "Status") == "Deleting cast 2" && Button(form, "ClearButton")->text() == "Stop") {
            Button(form, "ClearButton")->click();
            sim.SetSilent(false);
            watch.stop();
        }
    });
    watch.start(1);
    List(form)->selectAll();
    user.QueueAnswers({AnswerYes});
    Button(form, "ClearButton")->click();
    watch.stop();

    EXPECT_TRUE(user.messages().isEmpty()); // Stop is no failure
    // Cast 2's request may have reached the sensor before it fell silent;
    // nothing after it was sent.
    const QList<SimulatedCast> left = CastsIn(sim);
    EXPECT_FALSE(left.contains(SimulatedCast{1, 5}));
    EXPECT_TRUE(left.contains(SimulatedCast{3, 4}));
    EXPECT_FALSE(sim.Commands().contains("DELCAST, 3"));
    EXPECT_FALSE(sim.Commands().contains("CLEARLOG"));
    EXPECT_TRUE(WaitLoaded(form)); // the directory is read again
}

TEST_F(TransferFilesDeletionTest, ASensorThatCannotDeleteOneCastHasItsWholeMemoryErased)
{
    SensorWindows sensors({DeviceLumivane6});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    TransferTicks ticks({0});
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    // No configuration is set, unlike in the first test with this model, and so the dialog offers
    // the whole memory only.
    EXPECT_EQ(Button(form, "ClearButton")->text(), "Delete All");

    user.QueueAnswers({AnswerNo});
    Button(form, "ClearButton")->click();
    // Nothing was selected by the test: the click itself marks both rows, and they stay marked
    // after the answer No.
    EXPECT_EQ(List(form)->selectedItems().size(), 2);
    EXPECT_EQ(user.beeps(), 1);
    EXPECT_EQ(user.questions().back().text,
              "Do you really wish to erase all the data stored in the Lumivane-6's memory?");
    EXPECT_EQ(user.questions().back().captions, (QStringList{"Erase", "No", ""}));
    EXPECT_FALSE(sensors.Sim(0).Commands().contains("CLEARLOG"));

    user.QueueAnswers({AnswerYes});
    Button(form, "ClearButton")->click();
    ASSERT_TRUE(WaitLoaded(form));
    EXPECT_TRUE(Items(form).isEmpty());
    EXPECT_TRUE(CastsIn(sensors.Sim(0)).isEmpty());
}

// The sensor disconnected while its memory is being cleared is asked
// nothing more: the erase prompt's answer is not left waiting for the next
// sensor on the port, the directory is not asked for, and the status line
// says the sensor is not connected.
TEST_F(TransferFilesDeletionTest, ASensorDisconnectedWhileItsMemoryClearsIsAskedNothingMore)
{
    SensorWindows sensors({DeviceNerio4});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    SetCasts(sensors.Sim(0), {{1, 5}, {2, 3}});
    TransferTicks ticks({0});
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);

    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (Text(form, "Status") == "Clearing memory") {
            // The memory is cleared after every cast has been deleted, so at this status both
            // DELCAST requests are done and what remains is CLEARLOG's answer and the new
            // directory.
            ClosePort(Window(0));
            watch.stop();
        }
    });
    watch.start(1);
    List(form)->selectAll();
    user.QueueAnswers({AnswerYes});
    Button(form, "ClearButton")->click();
    watch.stop();

    EXPECT_FALSE(Window(0).OutgoingText.contains("Y\r")) << Window(0).OutgoingText.toStdString();
    EXPECT_FALSE(Window(0).OutgoingText.contains("DIR"));
    EXPECT_EQ(Text(form, "Status"), "The Nerio-4 is not connected.");
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('|').toStdString();
    EXPECT_FALSE(Button(form, "RefreshButton")->isEnabled());
}

// The sensor disconnected while the question before a deletion or an erase
// is open: answered Delete (or Erase) all the same, nothing is sent.
TEST_F(TransferFilesDeletionTest, ASensorDisconnectedDuringTheQuestionIsAskedNothing)
{
    // The two models take different paths: the Nerio asks about the selected cast, while the
    // Lumivane-6 without a configuration asks about erasing everything.
    for (const DeviceType model : {DeviceNerio4, DeviceLumivane6}) {
        SCOPED_TRACE(DeviceTypeName(model).toStdString());
        SensorWindows sensors({model});
        ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
        SetCasts(sensors.Sim(0), {{1, 5}, {2, 3}});
        TransferTicks ticks({0});
        TransferFilesForm* form = OpenLoaded();
        ASSERT_TRUE(form);
        // The records outlive a round of the loop, so they are emptied to let the count of one
        // question hold for the second model too.
        user.ClearRecords();
        // The port closes while the question is open, before its answer reaches the dialog. The
        // dialog must therefore look for the sensor again after the answer, not just before
        // asking.
        user.OnQuestion([](const QString&) { ClosePort(Window(0)); });
        user.QueueAnswers({AnswerYes});
        List(form)->topLevelItem(1)->setSelected(true);
        Button(form, "ClearButton")->click();
        user.OnQuestion({});
        EXPECT_EQ(user.questions().size(), 1u);
        EXPECT_EQ(Window(0).OutgoingText, QString());
        EXPECT_EQ(Text(form, "Status"), "The " + DeviceTypeName(model) + " is not connected.");
        // Both casts are still in the sensor, which confirms from its side that neither a deletion
        // nor an erase arrived.
        EXPECT_EQ(CastsIn(sensors.Sim(0)).size(), 2);
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('|').toStdString();
        delete form;
        ResetWindow(0);
    }
}

} // namespace
