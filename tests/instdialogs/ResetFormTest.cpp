// The reset dialog through its controls: which port it offers, what the
// Reset button does with a closed and an open port, and the offer to
// connect afterwards.

#include "instdialogs/forms/ResetForm.h"
#include "instrument/WindowContext.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "support/instrument/SensorWindows.h"
#include "util/SettingsStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Opens the reset dialog on a window with fake serial ports and works it through its named
// controls. A test first prepares the link and the stored port, then calls Open, since the dialog
// takes its port list and choice from them, and Press then enters a time and clicks Reset. The
// outcome is read from three places: the break changes recorded by the fake link, the messages and
// questions recorded by the fake user, and connectShown, which the dialog's connect callback
// raises. Answers, stops and failures must be queued before Press, because the whole reset runs
// inside the click.
const QString ConnectQuestion =
    QStringLiteral("Would you like to connect to the instrument now?  Note that after reset the instrument "
                   "may require up to 2 "
                   "minutes to scan its log memory before it will respond to connection attempts.");

class ResetFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAllSettings();
        ResetWindow(window.Slot());
        window.Record.Instrument.DeviceType = DeviceLumivane2;
    }
    void TearDown() override
    {
        ResetWindow(window.Slot());
        ClearAllSettings();
    }

    std::unique_ptr<ResetForm> Open()
    {
        // The callback holds a pointer to the fixture, so a form must not outlive its test; the
        // tests keep it in a local variable.
        auto form = std::make_unique<ResetForm>(window, [this] { ++connectShown; });
        form->show();
        return form;
    }

    template <typename T> static T* Control(ResetForm& form, const char* name)
    {
        // Controls are found by object name, so renaming one in the form breaks these tests; the
        // failure then names the control that was not found.
        T* control = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    static void Press(ResetForm& form, const QString& time)
    {
        Control<QLineEdit>(form, "TimeBox")->setText(time);
        Control<QPushButton>(form, "ResetButton")->click();
    }

    FakeSerialLink& Link() { return AsFake(window.Link()); }

    // Ports 1 to 4 exist, so the 7 used by some tests is a port without a device. TearDown runs
    // before the members are destroyed, so the window is reset while the fake links are still in
    // place.
    ScopedFakeSerialLinks links{{1, 2, 3, 4}};
    FakeUserServices user;
    WindowContext& window = Window(2);
    int connectShown = 0;
};

TEST_F(ResetFormTest, AClosedWindowOffersItsPortsStartingAtTheStoredOne)
{
    // With port 2 gone the list must skip it and show 1, 3 and 4, with the stored port 3 chosen
    // because the window's own port 7 is not among them.
    links.SetPortPresent(2, false);
    window.Link().SetCommPort(7); // the window's port has no device now
    SaveSetting("Connection", "Port", "Com 3 (/dev/fake3)");
    const auto form = Open();
    QComboBox* ports = Control<QComboBox>(*form, "CommPort_Box");
    QStringList items;
    for (int i = 0; i < ports->count(); ++i)
        items << ports->itemText(i);
    EXPECT_EQ(items, (QStringList{"Com 1 (/dev/fake1)", "Com 3 (/dev/fake3)", "Com 4 (/dev/fake4)"}));
    EXPECT_EQ(ports->currentText(), "Com 3 (/dev/fake3)");
    EXPECT_TRUE(ports->isEnabled());
    EXPECT_EQ(Control<QLabel>(*form, "PortLabel")->text(), "Port to Reset:");
    EXPECT_EQ(Control<QLineEdit>(*form, "TimeBox")->text(), " 90");
    EXPECT_TRUE(Control<QPushButton>(*form, "Command2")->isDefault());
}

TEST_F(ResetFormTest, AnOpenWindowPortIsShownAndCannotBeChanged)
{
    // The stored port differs from the open one on purpose: the open port 4 must win over the
    // stored port 1.
    SaveSetting("Connection", "Port", "Com 1 (/dev/fake1)");
    window.Link().SetCommPort(4);
    window.Link().SetPortOpen(true);
    const auto form = Open();
    QComboBox* ports = Control<QComboBox>(*form, "CommPort_Box");
    EXPECT_EQ(ports->currentText(), "Com 4 (/dev/fake4)");
    EXPECT_FALSE(ports->isEnabled());
    EXPECT_EQ(Control<QLabel>(*form, "PortLabel")->text(), "Open Port:");
}

TEST_F(ResetFormTest, AFullResetOnTheChosenPortOffersToConnect)
{
    window.Link().SetCommPort(7);
    const auto form = Open();
    Control<QComboBox>(*form, "CommPort_Box")->setCurrentText("Com 2 (/dev/fake2)");
    user.QueueAnswers({AnswerYes});
    Press(*form, "0");
    EXPECT_EQ(Link().CommPort(), 2);
    // The break is switched on once and off once, on the port picked in the box and not on the
    // window's earlier port 7.
    EXPECT_EQ(Link().BreakChanges(), (QList<bool>{true, false}));
    // The port was opened only for the reset and must be closed again, leaving it free for a later
    // connect.
    EXPECT_FALSE(window.Link().PortOpen());
    EXPECT_EQ(user.progressCalls().front().caption, "Resetting Lumivane-2");
    ASSERT_EQ(user.questions().size(), 1u);
    const FakeUserServices::Question& question = user.questions().front();
    EXPECT_EQ(question.text, ConnectQuestion);
    // The empty third caption means that the question has two buttons only.
    EXPECT_EQ(question.captions, (QStringList{"Connect", "No", ""}));
    EXPECT_EQ(question.defaultAnswer, AnswerYes);
    EXPECT_TRUE(question.centreOnOwner);
    EXPECT_EQ(connectShown, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(ResetFormTest, NoToTheQuestionConnectsNothing)
{
    const auto form = Open();
    user.QueueAnswers({AnswerNo});
    Press(*form, "0");
    EXPECT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(connectShown, 0);
}

TEST_F(ResetFormTest, StopSkipsTheQuestion)
{
    const auto form = Open();
    // The stop comes while the reset is still in progress. The break must still be taken off
    // again, or the line would stay held, and the dialog closes without offering to connect.
    user.PressStopAtProgressStep(2);
    Press(*form, " 90");
    EXPECT_EQ(Link().BreakChanges(), (QList<bool>{true, false}));
    EXPECT_TRUE(user.questions().empty());
    EXPECT_EQ(connectShown, 0);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ResetFormTest, APortThatCannotBeOpenedIsReportedAndTheDialogStays)
{
    const auto form = Open();
    Control<QComboBox>(*form, "CommPort_Box")->setCurrentText("Com 3 (/dev/fake3)");
    // Only the next open fails, and its text is carried into the message. The break is never
    // touched, and the dialog stays open so that another port can be tried.
    AsFake(window.Link()).FailNextOpen(SerialErrorHardwareUnavailable, "Permission denied");
    Press(*form, "0");
    EXPECT_EQ(user.messages(), QStringList{"Could not open port; Permission denied."});
    EXPECT_TRUE(Link().BreakChanges().isEmpty());
    EXPECT_TRUE(user.questions().empty());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ResetFormTest, EnteringTheTimeBoxSelectsItsWholeText)
{
    const auto form = Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QLineEdit* time = Control<QLineEdit>(*form, "TimeBox");
    QTest::mouseClick(time, Qt::LeftButton);
    // A mouse click sets the cursor and so clears a selection made earlier; the full selection has
    // to come after the click, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([time] { return time->selectedText() == QStringLiteral(" 90"); }, 30000));
}

} // namespace
