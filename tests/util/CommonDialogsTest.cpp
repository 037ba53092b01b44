/*
 * Exercises the message box, progress window, colour chooser, folder browser and debug window with
 * real Qt widgets. The fixture installs QtUserServices, so free functions such as ShowErrorMessage
 * and SelectColor reach the real forms; other tests build a form directly. A modal call blocks
 * until its dialog closes, so a test first arms OnNextModal with a handler that inspects and
 * closes the dialog, holds the returned ModalStep in a local, and then makes the call. Checks on
 * the outcome follow once the call has returned.
 */
#include "support/FakeUserServices.h"
#include "support/ModalDriver.h"
#include "util/forms/ColorSelectForm.h"
#include "util/forms/DebugForm.h"
#include "util/forms/ErrorForm.h"
#include "util/forms/ProgressForm.h"
#include "util/forms/QtUserServices.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Makes real dialogs the installed user services for one test. InstallUserServices hands back the
// services it replaces, and TearDown reinstalls those before m_services is destroyed, so no
// pointer to a dead object stays installed.
class CommonDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = InstallUserServices(&m_services); }
    void TearDown() override { InstallUserServices(m_previous); }

    QtUserServices m_services;
    UserServices* m_previous = nullptr;
};

TEST_F(CommonDialogsTest, MessageBoxShowsPlainTextAndClosesOnOkEnterAndEsc)
{
    // The button is named Cancel but reads OK, so a click on it and the Return and Escape keys are
    // three ways to dismiss the same message.
    const std::function<void(QDialog*)> closers[] = {
        [](QDialog* box) { box->findChild<QPushButton*>("Cancel")->click(); },
        [](QDialog* box) { QTest::keyClick(box, Qt::Key_Return); },
        [](QDialog* box) { QTest::keyClick(box, Qt::Key_Escape); },
    };
    for (const auto& close : closers) {
        // The handler holds close by reference, which works because the dialog runs and ends
        // within this pass of the loop.
        const ModalStep modal = OnNextModal([&close](QDialog* box) {
            EXPECT_EQ(box->objectName(), "ErrorForm");
            EXPECT_EQ(box->windowTitle(), "Keldavine");
            auto* text = box->findChild<QLabel*>("msgText");
            EXPECT_EQ(text->text(), "Error opening /data/<cast>.raw: Permission denied.");
            // The angle brackets are there on purpose: as rich text, <cast> would be taken for a
            // tag and vanish from the path.
            EXPECT_EQ(text->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->findChild<QPushButton*>("Cancel")->text(), "OK");
            close(box);
        });
        ShowErrorMessage("Error opening /data/<cast>.raw: Permission denied.");
    }
    // The one message box stays loaded, hidden, for the next message.
    ASSERT_NE(m_services.errorForm(), nullptr);
    EXPECT_FALSE(m_services.errorForm()->isVisible());
}

TEST(MessageBoxBeepTest, BeepsEachTimeItComesToTheFront)
{
    FakeUserServices user; // hears the beep
    ErrorForm box;
    // The same box is shown twice and the count has to go 1, 2. A beep tied to the first showing
    // alone would fail in the second pass.
    for (int shown = 1; shown <= 2; ++shown) {
        bool active = false;
        const ModalStep modal = OnNextModal([&active](QDialog* dialog) {
            // The dialog stays open until it is active, since the beep belongs to that moment. The
            // result is checked after the call, because an ASSERT inside the handler would leave
            // the handler and not the test.
            active = QTest::qWaitForWindowActive(dialog);
            dialog->accept();
        });
        box.ShowMessage("No Calibration Data Available");
        ASSERT_TRUE(active);
        EXPECT_EQ(user.beeps(), shown);
    }
}

// The second message is raised from inside the handler of the first, while the first is still
// open. If an open box made the program drop further messages, seen would end up as "first" alone.
TEST_F(CommonDialogsTest, MessageRaisedBehindAnotherMessageIsStillShown)
{
    QStringList seen;
    const ModalStep answerFirst = OnNextModal([&seen](QDialog* first) {
        seen << first->findChild<QLabel*>("msgText")->text();
        const ModalStep answerSecond = OnNextModal([&seen](QDialog* second) {
            seen << second->findChild<QLabel*>("msgText")->text();
            second->accept();
        });
        ShowErrorMessage("second"); // as a window's tick would
        first->accept();
    });
    ShowErrorMessage("first");
    EXPECT_EQ(seen, (QStringList{"first", "second"}));
}

TEST_F(CommonDialogsTest, LongMessageMakesTheBoxTaller)
{
    const ModalStep modal = OnNextModal([](QDialog* box) {
        auto* text = box->findChild<QLabel*>("msgText");
        // heightForWidth is the height the wrapped text needs at the label's actual width. A lower
        // label would cut off the last lines of these 1170 characters, and a button that did not
        // move down would cover them.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        EXPECT_GT(box->findChild<QPushButton*>("Cancel")->y(), text->geometry().bottom());
        box->accept();
    });
    ShowErrorMessage(QString("The sensor did not answer the command. ").repeated(30));
}

// Plays the part of a loading loop that reports each step and polls its token. The window stays up
// through Stop, Esc and its close box, and HideProgress takes it down.
TEST_F(CommonDialogsTest, ProgressStopOnlyCancelsTheLoopsToken)
{
    // Set beforehand so that the check after the loop can tell whether Stop overwrote it.
    DialogAnswer = AnswerYes;
    const CancellationToken token;
    ShowProgress("Loading Data", "cast01.raw", 10, token);
    ProgressForm* form = m_services.progressForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Loading Data");
    auto* bar = form->findChild<QProgressBar*>("Bar");
    auto* stop = form->findChild<QPushButton*>("Cancel_Button");
    EXPECT_EQ(stop->text(), "Stop");
    EXPECT_EQ(bar->maximum(), 10);

    int done = 0;
    for (int i = 1; i <= 10 && !token.IsCancelled(); ++i, ++done) {
        SetProgress(i, QString("cast%1.raw").arg(i));
        // The click is queued after step 4 has been reported, so it is delivered while
        // SetProgress(5) handles events. The loop then counts step 5, finds the token cancelled
        // and ends with done at 5 and cast5.raw on display.
        if (i == 4)
            QTimer::singleShot(0, stop, &QPushButton::click);
    }
    EXPECT_EQ(done, 5);
    EXPECT_EQ(DialogAnswer, AnswerYes); // Stop answers no question
    EXPECT_TRUE(form->isVisible());     // until the loop hides it
    EXPECT_EQ(form->findChild<QLabel*>("msgText")->text(), "cast5.raw");

    QTest::keyClick(form, Qt::Key_Escape);
    form->close();
    EXPECT_TRUE(form->isVisible());
    SetProgress(99); // beyond the end: the bar stays full
    EXPECT_EQ(bar->value(), 10);
    HideProgress();
    EXPECT_FALSE(form->isVisible());
}

// Each case names a way to leave the chooser, the answer expected from SelectColor and the colour
// the caller is left with.
TEST_F(CommonDialogsTest, ColourChooserAnswers)
{
    struct Case {
        const char* how;
        ColorRequest request;
        std::function<void(QDialog*)> act;
        bool expected;
        QColor expectedColor;
    };
    const auto press = [](const char* name) {
        return [name](QDialog* form) { form->findChild<QPushButton*>(name)->click(); };
    };
    ColorRequest plain{QColor(Qt::blue), false, false, false, {}};
    ColorRequest withButtons{QColor(10, 20, 30), true, true, true, {}};
    // Auto answers true with an invalid QColor, which is how the caller tells it from a real
    // colour. The ways of cancelling answer false.
    const Case cases[] = {
        {"a swatch", plain, press("ColorSwatch_21"), true, QColor(255, 0, 0)},
        {"Auto", withButtons, press("AutoButton"), true, QColor()},
        {"the current colour", withButtons, press("CurrentColorButton"), true, QColor(10, 20, 30)},
        {"Cancel", plain, press("ColorCancel"), false, QColor(Qt::green)},
        {"Esc", withButtons, [](QDialog* form) { QTest::keyClick(form, Qt::Key_Escape); }, false,
         QColor(Qt::green)},
        {"the close box", withButtons, [](QDialog* form) { form->close(); }, false, QColor(Qt::green)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const ModalStep modal = OnNextModal([&c](QDialog* form) {
            EXPECT_EQ(form->windowTitle(), "Select Color");
            // isVisible is true only while the form itself is on screen, so the buttons are
            // checked before the action closes it.
            EXPECT_EQ(form->findChild<QPushButton*>("AutoButton")->isVisible(), c.request.showAutoButton);
            EXPECT_EQ(form->findChild<QPushButton*>("CurrentColorButton")->isVisible(),
                      c.request.showCurrentButton);
            c.act(form);
        });
        // Green is the answer of no accepted case, so finding it afterwards shows that a cancelled
        // chooser left the caller's variable alone.
        QColor chosen(Qt::green);
        EXPECT_EQ(SelectColor(c.request, chosen), c.expected);
        EXPECT_EQ(chosen, c.expectedColor);
    }
}

TEST_F(CommonDialogsTest, ColourChooserStartsOnTheCurrentColour)
{
    struct Case {
        const char* how;
        ColorRequest request;
        const char* focused;
    };
    // The focus goes to the swatch of the current colour, else to the current colour button if it
    // is shown, else to Cancel. The last row has white, which has a swatch, and still starts on
    // Auto: the automatic setting comes before the colour.
    const Case cases[] = {
        {"a swatch's colour", {QColor(0xD0, 0xFF, 0xFF), false, true, true, {}}, "ColorSwatch_1"},
        {"white, the first swatch", {QColor(Qt::white), false, false, false, {}}, "ColorSwatch_0"},
        {"a colour of no swatch", {QColor(10, 20, 30), false, true, true, {}}, "CurrentColorButton"},
        {"no swatch and no current button", {QColor(10, 20, 30), false, false, false, {}}, "ColorCancel"},
        {"automatic", {QColor(Qt::white), true, true, true, {}}, "AutoButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QString focused;
        const ModalStep modal = OnNextModal([&focused](QDialog* form) {
            // The name is copied out while the form is open. Without a focused widget it stays
            // empty and the comparison fails, where a null pointer would crash the test.
            focused = form->focusWidget() ? form->focusWidget()->objectName() : QString();
            form->reject();
        });
        QColor chosen;
        SelectColor(c.request, chosen);
        EXPECT_EQ(focused, c.focused);
    }
}

TEST(ColorSelectFormTest, SwatchesLieInFourRowsOfSeven)
{
    ColorSelectForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto at = [&form](int swatch) {
        return form.findChild<QPushButton*>(QStringLiteral("ColorSwatch_%1").arg(swatch))
            ->geometry()
            .center();
    };
    // Row by row: the first four columns count down, the next two carry on,
    // the last one counts up.
    const int rows[4][7] = {
        {0, 1, 2, 3, 16, 17, 27},
        {4, 5, 6, 7, 18, 19, 26},
        {8, 9, 10, 11, 20, 21, 25},
        {12, 13, 14, 15, 22, 23, 24},
    };
    // Within a row the centres share one height and move right; each row's first swatch lies below
    // that of the row before. Together this fixes the whole grid.
    for (int row = 0; row < 4; ++row) {
        for (int column = 1; column < 7; ++column) {
            EXPECT_EQ(at(rows[row][column]).y(), at(rows[row][0]).y());
            EXPECT_GT(at(rows[row][column]).x(), at(rows[row][column - 1]).x());
        }
        if (row > 0) {
            EXPECT_GT(at(rows[row][0]).y(), at(rows[row - 1][0]).y());
        }
    }
    EXPECT_EQ(ColorSelectForm::SwatchColor(9), QColor(0, 0, 255));
    EXPECT_EQ(ColorSelectForm::SwatchColor(22), QColor(0xC0, 0x40, 0));
    EXPECT_EQ(ColorSelectForm::SwatchColor(24), QColor(0x80, 0, 0x80));
    // The buttons under the swatches: Cancel under the sixth column.
    auto* cancel = form.findChild<QPushButton*>("ColorCancel");
    // Swatch 24 lies in the bottom row, and 23 is in its sixth column.
    EXPECT_GT(cancel->y(), at(24).y());
    EXPECT_LE(cancel->geometry().left(), at(23).x());
}

// Cancelling gives empty text, not the folder the browser started in.
TEST_F(CommonDialogsTest, CancelledFolderBrowserGivesNoFolder)
{
    const ModalStep modal = OnNextModal([](QDialog* browser) { browser->reject(); });
    EXPECT_EQ(BrowseForFolder("/"), "");
}

TEST(DebugFormTest, LabelFillsTheWindowAndClears)
{
    DebugForm form;
    EXPECT_EQ(form.windowTitle(), "Form1");
    auto* label = form.findChild<QLabel*>("Label1");
    auto* clear = form.findChild<QPushButton*>("Command1");
    EXPECT_EQ(label->text(), "Label1");
    form.show();
    // The larger size comes last because the check after the long text expects the window to be
    // still 700 by 500.
    for (const QSize size : {QSize(300, 400), QSize(700, 500)}) {
        form.resize(size);
        QCoreApplication::processEvents();
        // QRect counts its right and bottom edges inside the rectangle, so a label that reaches
        // the window's edge ends at width - 1.
        EXPECT_EQ(label->geometry().right(), form.width() - 1);
        EXPECT_EQ(label->geometry().bottom(), form.height() - 1);
        EXPECT_GT(label->y(), clear->geometry().bottom());
    }
    label->setText(QString("A long line of internals. ").repeated(200));
    QCoreApplication::processEvents();
    EXPECT_EQ(form.size(), QSize(700, 500)); // the text never makes the window grow
    form.resize(3, 3); // smaller than the label's corner: the window keeps the button whole
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.rect().contains(clear->geometry()));
    clear->click();
    EXPECT_EQ(label->text(), "");
}

} // namespace
