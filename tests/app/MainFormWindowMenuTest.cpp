// Titles, Window menus and the arrangement of the main windows as the user
// sees them.

#include "MainWindowFixture.h"
#include "mainwindows/WindowArrangement.h"
#include "mainwindows/WindowTitles.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace {

// Adds a reader for the Window menu to the shared fixture, so that a test can compare a whole
// menu, marks included, with one list of strings.
class MainFormWindowMenuTest : public MainWindowFixture {
protected:
    // The visible entries of a window's Window menu, the checked one marked.
    static QStringList Entries(int slot)
    {
        QStringList entries;
        // The entries are numbered from 0, and the first number without an action ends the walk. A
        // gap in the numbering would therefore cut the list short.
        for (int i = 0;; ++i) {
            QAction* action = Form(slot).MenuItem(QStringLiteral("AddWindows_menu_%1").arg(i));
            if (!action)
                break;
            // A hidden entry is left out but does not end the walk. The mark and its blank
            // counterpart are both two characters wide, so a caller can drop either with mid(2).
            if (action->isVisible())
                entries << (action->isChecked() ? "* " : "  ") + action->text();
        }
        return entries;
    }
};

TEST_F(MainFormWindowMenuTest, EveryWindowListsEveryWindowAndMarksItsOwn)
{
    for (int i = 0; i < 3; ++i)
        OpenWindow();
    EXPECT_EQ(Form(1).windowTitle(), "No connection - Keldavine");
    EXPECT_EQ(Entries(0), (QStringList{"* No connection", "  No connection", "  No connection"}));
    EXPECT_EQ(Entries(2), (QStringList{"  No connection", "  No connection", "* No connection"}));

    // The path is only a string here and no file is opened. The title takes its last part:
    // "/data/cast2.dat" gives "cast2.dat - Keldavine".
    Window(1).Record.Files.LoadedDatFile = "/data/cast2.dat";
    UpdateWindowTitles(Window(1));
    EXPECT_EQ(Form(1).windowTitle(), "cast2.dat - Keldavine");
    // The new name has to reach the menus of all three windows. Entry 1 carries "* " in window 1's
    // own menu and two blanks in the others, hence mid(2) before comparing.
    for (const int slot : {0, 1, 2})
        EXPECT_EQ(Entries(slot)[1].mid(2), "cast2.dat") << slot;

    // With slot 1 gone the visible list closes up: slot 2's own entry moves from third to second
    // place. A position in the list is thus not a slot number.
    ASSERT_TRUE(Form(1).close());
    EXPECT_EQ(Entries(0), (QStringList{"* No connection", "  No connection"}));
    EXPECT_EQ(Entries(2), (QStringList{"  No connection", "* No connection"}));
}

TEST_F(MainFormWindowMenuTest, ChoosingAnEntryBringsItsWindowForward)
{
    OpenWindow();
    OpenWindow();
    // Minimized first, so that coming forward has to restore the window and not merely raise it.
    Form(1).showMinimized();
    QApplication::processEvents();
    Choose(0, "AddWindows_menu_1");
    EXPECT_FALSE(Form(1).isMinimized());
    EXPECT_TRUE(Form(1).isVisible());
    // The mark tells whose menu this is, not which entry was picked last. Triggering a checkable
    // QAction toggles it, so the marks are checked again after the choice.
    EXPECT_TRUE(Form(0).MenuItem("AddWindows_menu_0")->isChecked());
    EXPECT_FALSE(Form(0).MenuItem("AddWindows_menu_1")->isChecked());
}

TEST_F(MainFormWindowMenuTest, TheArrangeItemsLayTheWindowsOutOnTheScreen)
{
    for (int i = 0; i < 3; ++i)
        OpenWindow();
    // The expected places come from ArrangementPlaces with this same area. The test therefore
    // checks that the menu items pass on the right mode, area and window order, not the arithmetic
    // of the layouts.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const int mode : {ArrangeGrid, ArrangeCascade, ArrangeSideBySide, ArrangeTopToBottom}) {
        SCOPED_TRACE(mode);
        // The mode's number is also the ending of the item's name. The temporary byte array lives
        // until the whole statement ends, so the pointer stays valid throughout Choose.
        Choose(2, QStringLiteral("Arrange_menu_%1").arg(mode).toLatin1().constData());
        const std::vector<QRect> places = ArrangementPlaces(mode, 3, screen);
        // Slots 0 to 2 are filled without a gap, so a slot number serves directly as an index into
        // the places. The frame is compared, title bar and borders included.
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(Form(slot).frameGeometry(), places[size_t(slot)]) << slot;
    }
}

TEST_F(MainFormWindowMenuTest, ItemsWithoutTheirCommandAreShownButCannotBeChosen)
{
    OpenWindow();
    MainForm& form = Form(0);
    for (const char* ready :
         {"NewWindow_Menu",    "CloseWindowMenu", "Exit_Menu",        "Arrange_menu_0", "Arrange_menu_3",
          "AddWindows_menu_0", "New_File_Menu",   "Preferences_menu", "Reset_menu",     "QuickStart_menu",
          "ReleaseNotesMenu",  "UsersManualItem", "VarkonWebItem",    "About_menu",     "SelectCalItem",
          "Connect_menu",      "Vs_Depth_menu",   "Vs_Time_menu",     "SigmaOffItem",   "SigmaOnItem",
          "ProcessFilesItem",  "Open_File_menu",  "Terminal_menu",    "CompareCalItem", "Vs_Channel_menu"}) {
        // Stops at a missing item, naming it, before the next lines use the pointer.
        ASSERT_TRUE(form.MenuItem(ready)) << ready;
        EXPECT_TRUE(form.MenuItem(ready)->isEnabled()) << ready;
        EXPECT_TRUE(form.MenuItem(ready)->isVisible()) << ready;
    }
    for (const char* waiting :
         {"CloseFile_menu",  "SaveFileItem",     "SaveAsItem",    "FileHeaderMenu",      "Baud_menu",
          "Disconnect_menu", "Start_Stop_menu",  "Sleep_menu",    "SamplingOptionsMenu", "Date_Time_menu",
          "Transfer_menu",   "Inst_Status_menu", "ViewCalItem",   "SaveCalFileItem",     "DoCalMenu",
          "View_All_menu",   "Zoom_In_menu",     "Zoom_Out_menu", "Previous_menu",       "ApplyDefaults_menu",
          "Print_menu",      "ExportGraph_menu"}) {
        ASSERT_TRUE(form.MenuItem(waiting)) << waiting;
        EXPECT_FALSE(form.MenuItem(waiting)->isEnabled()) << waiting;
        EXPECT_TRUE(form.MenuItem(waiting)->isVisible()) << waiting;
    }
    for (const char* hidden : {"CopyToClipboard_menu", "OpenTuromenu", "Turo_menu"})
        EXPECT_FALSE(form.MenuItem(hidden)->isVisible()) << hidden;
    EXPECT_TRUE(form.MenuItem("Vs_Depth_menu")->isChecked());
    EXPECT_EQ(form.MenuItem("Sleep_menu")->shortcut(), QKeySequence(Qt::Key_F6));
    // The state display shows "No Connection" with its Start button.
    EXPECT_TRUE(form.Control("Start_Button")->isVisible());
    // A child widget counts as visible only while its window is shown. OpenWindow has shown the
    // form, so a false here is about the control and not about the window.
    for (const char* control : {"Stop_Button", "CloseFileButton", "Chart2D1", "CalSourceBox"})
        EXPECT_FALSE(form.Control(control)->isVisible()) << control;
    for (const char* control : {"Save_Button", "Print_Button", "Full_Button", "Z_In_Button"})
        EXPECT_FALSE(form.Control(control)->isEnabled()) << control;
    EXPECT_TRUE(form.Control("Termulator_Button")->isEnabled());
    EXPECT_TRUE(form.Control("Load_Button")->isEnabled()) << "Open a File works from the start";
}

TEST_F(MainFormWindowMenuTest, ActivatingAWindowMakesItTheOneTheDialogsActOn)
{
    OpenWindow();
    OpenWindow();
    // Window 1 was opened last, so window 0 is activated first and window 1 after it: the indexes
    // have to follow in both directions.
    Form(0).activateWindow();
    QApplication::processEvents();
    // Without real activation neither index has anything to follow, so the test is reported as
    // skipped instead of failed.
    if (!Form(0).isActiveWindow())
        GTEST_SKIP() << "this platform does not activate windows";
    EXPECT_EQ(ActiveMainFormIndex(), 0);
    EXPECT_EQ(CurrentWindowIndex, 0);
    Form(1).activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(ActiveMainFormIndex(), 1);
    EXPECT_EQ(CurrentWindowIndex, 1);
}

} // namespace
