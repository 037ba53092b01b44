/*
 * Checks two small windows: one showing the header of a main window's loaded file, and a notice
 * that a save failed. Each test starts from cleared settings with two fake main windows open.
 * Forms are built directly, driven by key presses and button clicks, and judged by their child
 * widgets, found by object name, and by what the fake user services recorded.
 */
#include "filecommands/forms/FileHeaderForm.h"
#include "filecommands/forms/SaveErrorAlert.h"
#include "instrument/WindowContext.h"
#include "mainwindows/FakeMainWindows.h"
#include "support/ClickButton.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class FileHeaderFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAllSettings();
        windows.Open(0);
        windows.Open(1);
        Window(0).SlotInfo.Caption = "cast7.raw - Keldavine";
        Window(1).SlotInfo.Caption = "Port 2 - Keldavine";
        // The tags would vanish if the box took the text as rich text. The CR LF pairs come back
        // as single LFs from toPlainText.
        Window(0).Record.Files.LoadedHeader = "[Header]\r\nSerial=<b>LV150800123</b>\r\nFileType=raw";
        // This index is global and outlives the fixture, so it is set here and put back in
        // TearDown.
        CurrentWindowIndex = 0;
    }
    void TearDown() override { CurrentWindowIndex = 0; }

    FakeMainWindows windows;
    FakeUserServices user;
};

TEST_F(FileHeaderFormTest, ShowsTheWindowsHeaderAsPlainTextWithTheWindowInItsCaption)
{
    FileHeaderForm form(Window(0));
    form.show();
    auto* text = form.findChild<QPlainTextEdit*>("Text1");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toPlainText(), "[Header]\nSerial=<b>LV150800123</b>\nFileType=raw");
    EXPECT_EQ(form.windowTitle(), "Header-cast7.raw - Keldavine");

    // Activated again once its window shows no file, while another window
    // that shows one is the window the single dialogs act on.
    Window(0).Record.Files.LoadedHeader.clear();
    Window(0).SlotInfo.Caption = "Port 2 - Keldavine";
    Window(1).Record.Files.LoadedHeader = "[Header]\r\nFileType=dat";
    Window(1).SlotInfo.Caption = "cast8.dat - Keldavine";
    CurrentWindowIndex = 1;
    QApplication::setActiveWindow(&form);
    // Sent by hand, so the refresh does not depend on the platform delivering an activation. The
    // form must read window 0 again, although window 1 is now current.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
    EXPECT_EQ(text->toPlainText(), "");
    EXPECT_EQ(form.windowTitle(), "Header-Port 2 - Keldavine");
}

TEST_F(FileHeaderFormTest, EscClosesItAndItReopensWhereItWas)
{
    QPoint place;
    // Both outlive the inner block, whose end destroys the first form before the second is built.
    QSize size;
    {
        FileHeaderForm form(Window(0));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Moved and resized away from the defaults, so a form that merely opens at its default
        // place fails.
        form.move(form.pos() + QPoint(37, 23));
        form.resize(form.size() + QSize(50, 30));
        place = form.pos();
        size = form.size();
        // The key goes to the text box, so Esc has to work from there too.
        QTest::keyClick(form.findChild<QPlainTextEdit*>("Text1"), Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    }
    FileHeaderForm again(Window(0));
    EXPECT_EQ(again.pos(), place);
    EXPECT_EQ(again.size(), size);
}

TEST_F(FileHeaderFormTest, TheSaveNoticeOpensTheTemporaryFolderOnlyWhenItExists)
{
    QTemporaryDir temp;
    const QString message = "The data could not be saved to /media/card/cast7.raw <disk full>.";
    {
        SaveErrorAlert alert(message, temp.path() + "/");
        alert.show();
        EXPECT_EQ(alert.windowTitle(), "Save File Error");
        auto* label = alert.findChild<QLabel*>("MessageLabel");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), message);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        auto* open = alert.findChild<QPushButton*>("OpenDirButton");
        ASSERT_TRUE(open);
        EXPECT_TRUE(open->isVisible());
        ClickButton(open);
        EXPECT_EQ(user.openedTargets(), QStringList{temp.path() + "/"});
        EXPECT_FALSE(alert.isVisible());
    }
    {
        SaveErrorAlert alert(message, temp.path() + "/gone/");
        alert.show();
        // Checked after show(), since a child of a hidden window is never visible.
        EXPECT_FALSE(alert.findChild<QPushButton*>("OpenDirButton")->isVisible());
        ClickButton(alert.findChild<QPushButton*>("OKButton"));
        EXPECT_FALSE(alert.isVisible());
        // Still the one folder from the first notice: OK opened nothing.
        EXPECT_EQ(user.openedTargets().size(), 1);
    }
}

} // namespace
