/*
 * Opens the real question box through AskYesNoCancel and AskYesNoCancelOrClose and checks both
 * what the user sees and what the caller gets back. An ask call returns only once its box is gone,
 * so each test first arms OnNextModal with a callback that works on the box while the call is
 * waiting. The callback inspects the widgets by object name and then answers or closes the box,
 * except in the timer test, where a timer does that. The answer arrives twice, as the return value
 * and in DialogAnswer.
 */
#include "support/ModalDriver.h"
#include "util/forms/QtUserServices.h"
#include "util/forms/YesNoCancelForm.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class QuestionBoxTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = InstallUserServices(&m_services); }
    void TearDown() override { InstallUserServices(m_previous); }

    QtUserServices m_services;
    // What InstallUserServices handed back in SetUp. TearDown reinstalls it, because m_services is
    // destroyed with the fixture and must not stay installed beyond it.
    UserServices* m_previous = nullptr;
};

// The names are the object names set in the form. findChild gives null for a name it does not
// know, so a button renamed in the form has to be renamed in these tests too.
QPushButton* Button(QDialog* box, const char* name)
{
    return box->findChild<QPushButton*>(name);
}

TEST_F(QuestionBoxTest, ShowsThreeButtonsInOrderWithTheDefaultFocused)
{
    const ModalStep modal = OnNextModal([](QDialog* box) {
        EXPECT_EQ(box->objectName(), "YesNoCancelForm");
        EXPECT_EQ(box->windowTitle(), "Keldavine");
        QPushButton* yes = Button(box, "YesButton");
        QPushButton* no = Button(box, "NoButton");
        QPushButton* cancel = Button(box, "Cancel_Button");
        // The captions are passed in without access keys; the box marks the first letter itself,
        // so "Save As..." becomes "&Save As...".
        EXPECT_EQ(yes->text(), "&Save As...");
        EXPECT_EQ(no->text(), "&Don't Save");
        EXPECT_EQ(cancel->text(), "&Cancel");
        EXPECT_TRUE(yes->isVisible() && no->isVisible() && cancel->isVisible());
        // right() is the last pixel column inside the button, so a strict comparison is enough to
        // rule out overlap: a button at 10 that is 97 wide has right() 106, and the next may start
        // at 107.
        EXPECT_LT(yes->geometry().right(), no->x());
        EXPECT_LT(no->geometry().right(), cancel->x());
        EXPECT_LE(cancel->geometry().right(), box->width());
        EXPECT_EQ(box->focusWidget(), cancel);
        EXPECT_TRUE(box->findChild<QLabel*>("QuestionIcon")->isVisible());
        EXPECT_FALSE(box->findChild<QLabel*>("InfoIcon")->isVisible());
        auto* text = box->findChild<QLabel*>("Question_text");
        EXPECT_EQ(text->text(), "Save <b>changes</b> to cast01.cal?");
        // Plain text keeps the tags in the question visible as typed; with automatic detection Qt
        // could show "changes" in bold and drop the tags.
        EXPECT_EQ(text->textFormat(), Qt::PlainText);
        QTest::keyClick(box->focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(AskYesNoCancel("Save <b>changes</b> to cast01.cal?", "Save As...", "Don't Save", "Cancel",
                             AnswerCancel),
              AnswerCancel);
}

TEST_F(QuestionBoxTest, EveryWayOfAnsweringGivesItsValue)
{
    struct Case {
        const char* how;
        int defaultAnswer;
        std::function<void(QDialog*)> act;
        int expected;
    };
    // The key goes to whatever has the focus and without Alt, so a bare letter must work as an
    // access key and Enter must act on the focused default button.
    auto key = [](Qt::Key k) { return [k](QDialog* box) { QTest::keyClick(box->focusWidget(), k); }; };
    auto click = [](const char* name) { return [name](QDialog* box) { Button(box, name)->click(); }; };
    const Case cases[] = {
        {"access key of the first button", AnswerCancel, key(Qt::Key_S), AnswerYes},
        {"access key of the second button", AnswerCancel, key(Qt::Key_D), AnswerNo},
        {"access key of the third button", AnswerYes, key(Qt::Key_C), AnswerCancel},
        {"Enter on the default first button", AnswerYes, key(Qt::Key_Return), AnswerYes},
        {"Enter on the default second button", AnswerNo, key(Qt::Key_Return), AnswerNo},
        {"Esc", AnswerYes, key(Qt::Key_Escape), AnswerCancel},
        {"close box", AnswerYes, [](QDialog* box) { box->close(); }, AnswerCancel},
        {"a letter that is no access key", AnswerCancel,
         [](QDialog* box) {
             // The stray letter must leave the box open. The click that follows gives AnswerNo,
             // which differs from the default, so a box that took the letter for its default
             // answer would fail the case.
             QTest::keyClick(box->focusWidget(), Qt::Key_X);
             EXPECT_TRUE(box->isVisible());
             Button(box, "NoButton")->click();
         },
         AnswerNo},
        {"click on the first button", AnswerNo, click("YesButton"), AnswerYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Overwrites the answer left by the previous case; otherwise a call that failed to set
        // DialogAnswer could still pass when two neighbouring cases expect the same value.
        DialogAnswer = 99;
        const ModalStep modal = OnNextModal(c.act);
        EXPECT_EQ(AskYesNoCancel("Save changes?", "Save As...", "Don't Save", "Cancel", c.defaultAnswer),
                  c.expected);
        EXPECT_EQ(DialogAnswer, c.expected);
    }
}

// A question whose third button is an answer of its own tells a close from
// that button; an ordinary question does not.
TEST_F(QuestionBoxTest, AQuestionCanTellACloseFromItsThirdButton)
{
    struct Case {
        const char* how;
        std::function<void(QDialog*)> act;
        int expected;
    };
    const Case cases[] = {
        {"Esc", [](QDialog* box) { QTest::keyClick(box->focusWidget(), Qt::Key_Escape); }, AnswerClosed},
        {"close box", [](QDialog* box) { box->close(); }, AnswerClosed},
        {"third button", [](QDialog* box) { Button(box, "Cancel_Button")->click(); }, AnswerCancel},
        {"Enter on the default first button",
         [](QDialog* box) { QTest::keyClick(box->focusWidget(), Qt::Key_Return); }, AnswerYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const ModalStep modal = OnNextModal(c.act);
        // The default is the first button in all the cases, so neither AnswerClosed nor
        // AnswerCancel can come about by falling back to the default.
        EXPECT_EQ(AskYesNoCancelOrClose("Keep sampling?", "Continue", "Start Over", "Accept", AnswerYes),
                  c.expected);
        EXPECT_EQ(DialogAnswer, c.expected);
    }
    // The same box for an ordinary question: a close is its third button.
    const ModalStep modal = OnNextModal([](QDialog* box) { box->close(); });
    EXPECT_EQ(AskYesNoCancel("Keep sampling?", "Continue", "Start Over", "Accept", AnswerYes), AnswerCancel);
}

TEST_F(QuestionBoxTest, OneButtonMakesAnInformationBox)
{
    const ModalStep modal = OnNextModal([](QDialog* box) {
        QPushButton* yes = Button(box, "YesButton");
        QPushButton* no = Button(box, "NoButton");
        QPushButton* cancel = Button(box, "Cancel_Button");
        EXPECT_TRUE(yes->isVisible());
        EXPECT_FALSE(no->isVisible());
        EXPECT_FALSE(cancel->isVisible());
        // An empty caption hides its button and gets no access key mark either; a lone "&" would
        // show up here.
        EXPECT_EQ(cancel->text(), "");
        // The one button stands where it stands in a full row: the hidden
        // second button keeps its room to the right of it.
        EXPECT_GT(no->x(), yes->geometry().right());
        EXPECT_LE(no->geometry().right(), box->width());
        EXPECT_GE(box->width() - yes->geometry().right(), no->width());
        EXPECT_TRUE(box->findChild<QLabel*>("InfoIcon")->isVisible());
        EXPECT_FALSE(box->findChild<QLabel*>("QuestionIcon")->isVisible());
        yes->click();
    });
    EXPECT_EQ(AskYesNoCancel("The calibration was stored.", "OK", "", "", AnswerYes), AnswerYes);
}

TEST_F(QuestionBoxTest, LongQuestionGrowsTheBoxUpToAWidestText)
{
    struct Shape {
        QSize box, label;
    };
    // Asks one question, measures the box while it is up and closes it again. The callback fills
    // shape by reference during the AskYesNoCancel call, so the sizes are ready when shape is
    // returned.
    auto shapeFor = [](const QString& text) {
        Shape shape;
        const ModalStep modal = OnNextModal([&shape](QDialog* box) {
            auto* label = box->findChild<QLabel*>("Question_text");
            // The label must be at least as high as its wrapped text needs at this width, or the
            // last lines would be cut off.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            EXPECT_LT(label->geometry().bottom(), Button(box, "YesButton")->y());
            shape = {box->size(), label->size()};
            box->reject();
        });
        AskYesNoCancel(text, "Yes", "No", "");
        return shape;
    };
    const Shape shortQuestion = shapeFor("Connect?");
    const Shape tall = shapeFor(QString("The sensor did not answer. ").repeated(25));
    const Shape longer = shapeFor(QString("The sensor did not answer. ").repeated(80));
    const Shape longest = shapeFor(QString("The sensor did not answer. ").repeated(160));
    // A text that would stand taller than half its width is widened...
    EXPECT_GT(tall.label.width(), shortQuestion.label.width());
    // Width should be about twice the height, with a tenth allowed as slack: a label 200 high must
    // be at least 400 - 40 = 360 wide.
    EXPECT_GE(tall.label.width(), 2 * tall.label.height() - 2 * tall.label.height() / 10);
    // ...up to a widest width, beyond which the box only grows taller.
    EXPECT_EQ(longest.label.width(), longer.label.width());
    EXPECT_GT(longest.box.height(), longer.box.height());
    EXPECT_GT(longer.box.height(), shortQuestion.box.height());
}

TEST_F(QuestionBoxTest, CentredOnAnOwnerNearTheScreenEdgeStaysOnScreen)
{
    QWidget owner;
    const QRect screen = owner.screen()->geometry();
    // Starting 100 pixels before the right edge and 200 wide, the owner has its centre at the edge
    // itself. A box centred there would hang half outside, so it has to be moved left until it
    // just fits.
    owner.setGeometry(screen.right() - 100, screen.top() + 100, 200, 200);
    owner.show();
    const ModalStep modal = OnNextModal([screen](QDialog* box) {
        // Compares the frame, not the client area, so that the window border stays on the screen
        // as well.
        EXPECT_EQ(box->frameGeometry().right(), screen.right());
        box->reject();
    });
    AskYesNoCancel("Connect?", "Yes", "No", "Cancel", AnswerYes, true, &owner);
}

TEST_F(QuestionBoxTest, WindowTimersKeepRunningBehindTheQuestion)
{
    // The fifth tick behind the question closes it; when the ticks stood
    // still, the driver's own time-out would close it instead.
    int ticks = 0;
    bool closedByTick = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The count goes up last in the condition, so ticks that come before the box is visible
        // are not counted. At 10 ms a tick, the box closes after roughly 50 ms.
        if (box && box->isVisible() && ++ticks == 5) {
            closedByTick = true;
            box->reject();
        }
    });
    tick.start(10);
    // The empty step leaves the closing to the timer but still puts the call under the driver's
    // time-out, so stopped ticks fail the test instead of hanging it.
    const ModalStep modal = OnNextModal([](QDialog*) {});
    AskYesNoCancel("Waiting?", "Yes", "No", "Cancel");
    EXPECT_TRUE(closedByTick);
}

} // namespace
