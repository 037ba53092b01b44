// The instrument message window as the user meets it: messages one after the
// other while it is open, a new text once it was closed, its place kept, and
// messages that arrive under a modal dialog shown once that dialog closes,
// none of them lost and the window's tick never held up.

#include "instdialogs/forms/InstrumentMessageWindow.h"
#include "instdialogs/forms/InstErrorForm.h"
#include "instdialogs/forms/TermulatorForm.h"
#include "instrument/WindowContext.h"
#include "instrument/link/SerialInput.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/FormCheck.h"
#include "support/ModalDriver.h"
#include "support/TestEnvironment.h"
#include "support/instrument/SensorWindows.h"
#include "util/SettingsStore.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs a real InstrumentMessageWindow as the installed message sink and checks what its form
// shows, hides and remembers. Texts enter either by a direct ShowInstrumentMessage call or as
// serial input that ProcessSerialInput turns into messages for the sink. Both end in the one
// InstErrorForm that the helpers read and click. Settings are shared by the whole process, so they
// are emptied before each test. Tests with modal dialogs must set up their steps before exec,
// which does not return until the dialog has ended.
class InstrumentMessageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAllSettings();
        // The sink is a global pointer and messages lives only as long as the fixture, so the
        // previous sink is kept here and put back in TearDown. Otherwise the pointer would outlast
        // its object.
        previous = InstallInstrumentMessageSink(&messages);
    }
    void TearDown() override { InstallInstrumentMessageSink(previous); }

    InstErrorForm* Form() { return messages.Form(); }
    // Before a first message there may be no form; this then gives an empty string, so an empty
    // result alone does not prove that a form exists.
    QString Text() { return Form() ? Form()->Text() : QString(); }
    void Press(const char* button) { Form()->findChild<QPushButton*>(button)->click(); }

    FakeUserServices user;
    InstrumentMessageWindow messages;
    InstrumentMessageSink* previous = nullptr;
};

TEST_F(InstrumentMessageWindowTest, MessagesFollowEachOtherWhileTheWindowIsOpen)
{
    EXPECT_FALSE(messages.MessageWindowShowing());
    messages.ShowInstrumentMessage("AV190342: Battery low");
    ASSERT_NE(Form(), nullptr);
    EXPECT_TRUE(Form()->isVisible());
    EXPECT_FALSE(Form()->isModal());
    EXPECT_EQ(Form()->windowTitle(), "Message from Instrument");
    messages.ShowInstrumentMessage("AV190342: Memory full");
    EXPECT_EQ(Text(), "AV190342: Battery low\nAV190342: Memory full");

    Press("ClearButton");
    EXPECT_EQ(Text(), "");
    // Clear empties the text but leaves the window open, so this message is appended to nothing
    // and must come without a leading line break.
    messages.ShowInstrumentMessage("CV0512: Shutter stuck");
    EXPECT_EQ(Text(), "CV0512: Shutter stuck");

    Press("CloseButton");
    EXPECT_FALSE(Form()->isVisible());
    EXPECT_FALSE(messages.MessageWindowShowing());
    messages.ShowInstrumentMessage("CV0512: Ready");
    EXPECT_TRUE(Form()->isVisible());
    EXPECT_EQ(Text(), "CV0512: Ready") << "a closed window starts a new text";
}

TEST_F(InstrumentMessageWindowTest, TheWindowKeepsItsPlaceAndSize)
{
    messages.ShowInstrumentMessage("AV190342: Battery low");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form()));
    Form()->move(40, 60);
    // Growing the form by 30 and 20 makes its size differ from the default, so the second form
    // below cannot match by chance.
    Form()->resize(Form()->width() + 30, Form()->height() + 20);
    const QSize size = Form()->size();
    Press("CloseButton");
    EXPECT_EQ(GetSetting("App", "InstErrLeft"), "40");
    EXPECT_EQ(GetSetting("App", "InstErrTop"), "60");
    EXPECT_EQ(GetSetting("App", "InstErrWidth"), QString::number(size.width()));

    // Made directly instead of through the sink: the place and size must come from the stored
    // settings, and already in the constructor, before any show.
    InstErrorForm again;
    EXPECT_EQ(again.pos(), QPoint(40, 60));
    EXPECT_EQ(again.size(), size);
}

TEST_F(InstrumentMessageWindowTest, MessagesUnderAModalDialogShowOnceItCloses)
{
    ScopedFakeSerialLinks links;
    WindowContext& window = Window(1);
    ResetWindow(window.Slot());
    window.Record.Instrument.Serial = "AV190342";
    window.Link().SetPortOpen(true);
    window.OnPort.SensorBecameOwn(window.Record.Instrument);
    FakeSerialLink& sensor = AsFake(window.Link());

    QDialog dialog;
    bool hiddenWhileModal = false;
    QString textWhileModal;
    const ModalStep underTheDialog = OnNextModal([&](QDialog* modal) {
        // The window's tick runs under the modal dialog, as every tick does.
        sensor.Receive("!Battery low\r\n");
        ProcessSerialInput(window);
        sensor.Receive("!Memory full\r\n");
        ProcessSerialInput(window);
        // A hidden form with a waiting message counts as showing. That is why the second message
        // joins the first instead of starting a new text, as it would after a close.
        hiddenWhileModal = Form() && !Form()->isVisible() && messages.MessageWindowShowing();
        textWhileModal = Text();
        modal->accept();
    });
    dialog.exec();
    EXPECT_TRUE(hiddenWhileModal);
    EXPECT_EQ(textWhileModal, "AV190342: Battery low\nAV190342: Memory full");
    // Showing the form takes a turn of the event loop after exec returns, so it is waited for;
    // 30000 ms is only the upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form()->isVisible(); }, 30000));
    EXPECT_EQ(Text(), "AV190342: Battery low\nAV190342: Memory full");
    // One beep for each message, although the form was shown once for both.
    EXPECT_EQ(user.beeps(), 2);
    ResetWindow(window.Slot());
}

TEST_F(InstrumentMessageWindowTest, AMessageWaitsForNestedModalDialogsAndForADeletedOne)
{
    // On the heap because the step below ends it with deleteLater; a dialog on the stack would be
    // destroyed twice.
    auto* outer = new QDialog;
    const ModalStep answerOuter = OnNextModal([&](QDialog* first) {
        const ModalStep answerInner = OnNextModal([&](QDialog* second) {
            messages.ShowInstrumentMessage("AV190342: Battery low");
            second->accept();
        });
        // Although a child of the outer dialog, this one is on the stack and gone when the step
        // returns, before the outer dialog's deferred deletion could reach it.
        QDialog inner(first);
        inner.exec();
        // Lets events run for 20 ms, so that a form shown too early, after the inner dialog alone
        // had closed, would be caught by the next check.
        QTest::qWait(20);
        EXPECT_FALSE(Form()->isVisible()) << "the outer dialog is still open";
        first->deleteLater();
    });
    outer->exec();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form() && Form()->isVisible(); }, 30000));
    EXPECT_EQ(Text(), "AV190342: Battery low");
}

// A window's terminal is in front while it is the program's active window,
// and only for its own window.
TEST_F(InstrumentMessageWindowTest, AWindowsTerminalIsInFrontWhileItIsTheActiveWindow)
{
    EXPECT_FALSE(messages.TerminalInFront(Window(2))); // no terminal
    {
        TermulatorForm terminal(Window(2));
        EXPECT_FALSE(messages.TerminalInFront(Window(2))); // not shown
        terminal.show();
        terminal.activateWindow();
        // Activation is granted by the window system some time after the request, so the terminal
        // is asked about only once it is really active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&terminal));
        EXPECT_TRUE(messages.TerminalInFront(Window(2)));
        EXPECT_FALSE(messages.TerminalInFront(Window(3)));
    }
    EXPECT_FALSE(messages.TerminalInFront(Window(2))); // closed
}

TEST_F(InstrumentMessageWindowTest, ScreenshotsAtTwoFontSizes)
{
    QSize normalSize;
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        ScopedFontScale font(scale);
        InstErrorForm form;
        form.StartMessages("AV190342: Battery low, 9.8 V");
        // The tags should appear as typed in the saved picture; no check here compares them.
        form.AddMessage("AV190342: Memory 90% full <b>not bold</b>");
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(LayoutFaults(&form), QStringList());
        EXPECT_FALSE(SaveFormPicture(&form, QStringLiteral("InstErrorForm@%1x").arg(scale)).isEmpty());
        if (scale == 1.0)
            normalSize = form.size();
        else
            EXPECT_GT(form.width(), normalSize.width());
        form.hide();
        // Empties any stored place and size, so the form at 1.5 takes its own size and the width
        // comparison means something.
        ClearAllSettings();
    }
}

} // namespace
