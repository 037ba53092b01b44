// The main windows' life: six slots and no seventh, a closed slot reused with
// its stored place, closing questions that keep a window or stop the Exit,
// and the program ending with its settings saved.

#include "MainWindowFixture.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {

using MainWindowLifeTest = MainWindowFixture;

TEST_F(MainWindowLifeTest, SixWindowsOpenAndASeventhIsRefused)
{
    for (int expected = 0; expected < MainWindowSlotCount; ++expected)
        EXPECT_EQ(OpenWindow(), expected);
    EXPECT_EQ(CountOpenWindows(), 6);
    EXPECT_EQ(AllocateWindow(), NoWindowSlot);
    Choose(3, "NewWindow_Menu");
    EXPECT_EQ(user.messages(), QStringList{"Can not open more data windows."});
    EXPECT_EQ(CountOpenWindows(), 6);
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_EQ(
        std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return qobject_cast<MainForm*>(w); }),
        6);
}

TEST_F(MainWindowLifeTest, ANewWindowTakesTheLowestFreeSlotAndItsStoredPlace)
{
    for (int i = 0; i < 3; ++i)
        OpenWindow();
    Form(1).resize(500, 400);
    Form(1).move(150, 120);
    QApplication::processEvents();
    ASSERT_TRUE(Form(1).close());
    EXPECT_FALSE(WindowInUse(1));
    EXPECT_EQ(GetSetting("App", "Left 1"), " 150");
    EXPECT_EQ(GetSetting("App", "Top 1"), " 120");
    EXPECT_EQ(programEnds, 0);

    Choose(0, "NewWindow_Menu");
    ASSERT_TRUE(WindowInUse(1));
    EXPECT_EQ(Form(1).pos(), QPoint(150, 120));
    EXPECT_EQ(Form(1).size(), QSize(500, 400));
}

TEST_F(MainWindowLifeTest, AWindowStoredOffTheScreenOpensOnIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    SaveSetting("App", "Top 0", QString::number(screen.height()));
    SaveSetting("App", "Left 0", "-500");
    OpenWindow();
    EXPECT_EQ(Form(0).x(), 0);
    EXPECT_EQ(Form(0).y(), screen.height() * 9 / 10);
}

TEST_F(MainWindowLifeTest, ANewWindowStartsCleanInAReusedSlot)
{
    OpenWindow();
    OpenWindow();
    WindowContext& window = Window(1);
    window.Link().SetCommPort(2);
    window.Link().SetPortOpen(true);
    window.OutgoingText = "STOP\r";
    window.Record.Instrument.DeviceType = DeviceCCorvo;
    window.Record.Connected = true;
    Window(1).Plot.VsTime = true;
    ASSERT_TRUE(Form(1).close());
    EXPECT_FALSE(links.IsPortOpen(2)) << "the window's port closes with it";

    OpenWindow();
    EXPECT_TRUE(window.OutgoingText.isEmpty());
    EXPECT_EQ(window.Record.Instrument.DeviceType, DeviceUnknown);
    EXPECT_FALSE(window.Record.Connected);
    EXPECT_EQ(window.Record.State, StateNoConnection);
    EXPECT_FALSE(Window(1).Plot.VsTime);
    EXPECT_TRUE(Window(1).Plot.DepthInMeters);
}

TEST_F(MainWindowLifeTest, AWindowIsItsWindowObjectsViewWhileItLives)
{
    OpenWindow();
    OpenWindow();
    EXPECT_EQ(Window(0).View().DialogOwner(), &Form(0));
    EXPECT_EQ(Window(1).View().DialogOwner(), &Form(1));
    SetActiveMainForm(1);
    EXPECT_TRUE(Window(1).View().IsInFront());
    EXPECT_FALSE(Window(0).View().IsInFront());
    ASSERT_TRUE(Form(1).close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window(1).View().DialogOwner(), nullptr) << "the window took its view with it";
    EXPECT_FALSE(Window(1).View().IsInFront());
    OpenWindow();
    EXPECT_EQ(Window(1).View().DialogOwner(), &Form(1));
}

// Closing questions as the log-file code asks them: whether to keep unsaved
// data, Cancel keeping the window open.
MainWindowHooks AskingAboutUnsavedData(QStringList& prepared)
{
    MainWindowHooks hooks;
    hooks.closeDataFiles = [&prepared](int slot, bool) {
        if (InstInfo(slot).UnsavedData &&
            AskYesNoCancel(QStringLiteral("Save the data of window %1?").arg(slot), "Yes", "No", "Cancel") ==
                AnswerCancel)
            return -1;
        InstInfo(slot).UnsavedData = false;
        prepared << QStringLiteral("files %1").arg(slot);
        return 0;
    };
    hooks.disconnectCommand = [&prepared](int slot) {
        DialogAnswer = AnswerYes;
        Window(slot).Link().SetPortOpen(false);
        prepared << QStringLiteral("disconnected %1").arg(slot);
    };
    return hooks;
}

TEST_F(MainWindowLifeTest, ExitStopsAtTheSecondWindowWhoseQuestionIsCancelled)
{
    QStringList prepared;
    InstallMainWindowHooks(AskingAboutUnsavedData(prepared));
    for (int slot = 0; slot < 2; ++slot) {
        OpenWindow();
        InstInfo(slot).UnsavedData = true;
        Window(slot).Link().SetCommPort(int16_t(slot + 1));
        Window(slot).Link().SetPortOpen(true);
    }
    user.QueueAnswers({AnswerYes, AnswerCancel});
    Choose(0, "Exit_Menu");

    EXPECT_EQ(user.questionTexts(),
              (QStringList{"Save the data of window 0?", "Save the data of window 1?"}));
    EXPECT_EQ(prepared, (QStringList{"files 0", "disconnected 0"}));
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(WindowInUse(0));
    EXPECT_TRUE(WindowInUse(1));
    EXPECT_FALSE(Window(0).Link().PortOpen()) << "the first window was prepared";
    EXPECT_TRUE(Window(1).Link().PortOpen());
    EXPECT_TRUE(InstInfo(1).UnsavedData);
    EXPECT_FALSE(HasSetting("App", "Version")) << "settings are saved only when the program ends";
}

TEST_F(MainWindowLifeTest, ExitPreparesEveryWindowInSlotOrderThenSavesAndEnds)
{
    QStringList prepared;
    InstallMainWindowHooks(AskingAboutUnsavedData(prepared));
    for (int i = 0; i < 3; ++i)
        OpenWindow();
    Choose(1, "Exit_Menu");
    EXPECT_EQ(prepared, (QStringList{"files 1", "disconnected 1", "files 0", "disconnected 0", "files 2",
                                     "disconnected 2"}));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(GetSetting("App", "Version"), "2.95");
    for (const char* key : {"Top 0", "Top 1", "Top 2"})
        EXPECT_TRUE(HasSetting("App", key)) << key;
    EXPECT_EQ(CountOpenWindows(), 3) << "the windows go with the program, not one by one";
}

TEST_F(MainWindowLifeTest, ACancelledClosingQuestionKeepsTheWindow)
{
    QStringList prepared;
    InstallMainWindowHooks(AskingAboutUnsavedData(prepared));
    OpenWindow();
    InstInfo(0).UnsavedData = true;
    user.QueueAnswers({AnswerCancel});
    Choose(0, "CloseWindowMenu");
    EXPECT_TRUE(WindowInUse(0));
    EXPECT_TRUE(Form(0).isVisible());
    EXPECT_EQ(programEnds, 0);
}

TEST_F(MainWindowLifeTest, TheLastWindowClosingSavesTheSettingsAndEnds)
{
    OpenWindow();
    OpenWindow();
    Window(1).Plot.VsTime = true;
    Window(1).Plot.NoSigma = false;
    SetActiveMainForm(1);
    ASSERT_TRUE(Form(0).close());
    EXPECT_EQ(programEnds, 0);
    ASSERT_TRUE(Form(1).close());
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(GetSetting("GraphDefaults", "VsTime"), "True");
    EXPECT_EQ(GetSetting("GraphDefaults", "Sigma"), "False");
    EXPECT_TRUE(HasSetting("App", "Width 1"));
}

TEST_F(MainWindowLifeTest, AMaximisedWindowKeepsThePlaceStoredBefore)
{
    SaveSetting("App", "Top 0", " 40");
    SaveSetting("App", "Width 0", " 640");
    OpenWindow();
    Form(0).showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(Form(0).close());
    EXPECT_EQ(GetSetting("App", "Top 0"), " 40");
    EXPECT_EQ(GetSetting("App", "Width 0"), " 640");
    EXPECT_FALSE(HasSetting("App", "Left 0"));
}

TEST_F(MainWindowLifeTest, TheStoredPlotChoicesOfTheLastWindowReachANewOne)
{
    SaveSetting("GraphDefaults", "VsTime", "TRUE");
    SaveSetting("GraphDefaults", "Sigma", "True");
    OpenWindow();
    EXPECT_TRUE(Window(0).Plot.VsTime);
    EXPECT_FALSE(Window(0).Plot.VsDepth);
    EXPECT_TRUE(Form(0).MenuItem("Vs_Time_menu")->isChecked());
    EXPECT_FALSE(Form(0).MenuItem("Vs_Depth_menu")->isChecked());
    EXPECT_TRUE(Window(0).Plot.NoSigma);
    EXPECT_TRUE(Form(0).MenuItem("SigmaOffItem")->isChecked());
    ASSERT_TRUE(Form(0).close());

    SaveSetting("GraphDefaults", "VsTime", "False");
    SaveSetting("GraphDefaults", "Sigma", "neither");
    OpenWindow();
    EXPECT_TRUE(Window(0).Plot.VsDepth);
    EXPECT_TRUE(Window(0).Plot.NoSigma) << "a flag that is no flag keeps its default";
}

} // namespace
