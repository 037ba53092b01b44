// The main windows' life: six slots and no seventh, a closed slot reused with
// its stored place, closing questions that keep a window or stop the Exit,
// and the program ending with its settings saved.

#include "MainWindowFixture.h"
#include "datafiles/LogFile.h"
#include "datafiles/LogFileSet.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {

using MainWindowLifeTest = MainWindowFixture;

TEST_F(MainWindowLifeTest, SixWindowsOpenAndASeventhIsRefused)
{
    // The slots are handed out in rising order from 0. The loop runs to the constant, while the
    // counts below pin the number of windows to 6.
    for (int expected = 0; expected < MainWindowSlotCount; ++expected)
        EXPECT_EQ(OpenWindow(), expected);
    EXPECT_EQ(CountOpenWindows(), 6);
    // The refusal itself is silent and only returns NoWindowSlot; the message to the user comes
    // with the menu command.
    EXPECT_EQ(AllocateWindow(), NoWindowSlot);
    Choose(3, "NewWindow_Menu");
    EXPECT_EQ(user.messages(), QStringList{"Can not open more data windows."});
    EXPECT_EQ(CountOpenWindows(), 6);
    // Counts the real top-level widgets besides the slots, so a form made without a slot would be
    // noticed too.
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
    // Lets the new size and position take effect before closing stores them.
    QApplication::processEvents();
    ASSERT_TRUE(Form(1).close());
    EXPECT_FALSE(WindowInUse(1));
    // Numbers are stored with a leading blank, which belongs to the compared text.
    EXPECT_EQ(GetSetting("App", "Left 1"), " 150");
    EXPECT_EQ(GetSetting("App", "Top 1"), " 120");
    EXPECT_EQ(programEnds, 0);

    // Slots 0 and 2 are still in use, so the new window gets slot 1. The place is stored under the
    // slot's number, as in "Left 1", which is why the new window inherits the closed one's
    // position and size.
    Choose(0, "NewWindow_Menu");
    ASSERT_TRUE(WindowInUse(1));
    EXPECT_EQ(Form(1).pos(), QPoint(150, 120));
    EXPECT_EQ(Form(1).size(), QSize(500, 400));
}

TEST_F(MainWindowLifeTest, AWindowStoredOffTheScreenOpensOnIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    // Stored before the window opens, because the place is read at opening. A top equal to the
    // screen's height lies just below the screen and is pulled up to nine tenths of it: on a
    // screen 800 high, 800 becomes 800 * 9 / 10 = 720. The negative left becomes 0.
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
    // This reference is used again after the form has closed and another has opened. The window
    // object belongs to the slot and outlives its forms, so anything not reset would show up in
    // the next window.
    WindowContext& window = Window(1);
    window.Link().SetCommPort(2);
    window.Link().SetPortOpen(true);
    window.OutgoingText = "STOP\r";
    window.Record.Instrument.DeviceType = DeviceCCorvo;
    // Marks the sensor as this window's own. Closing asks the sleep question because of it, and
    // the answer queued below is for that question.
    window.OnPort.SensorBecameOwn(window.Record.Instrument);
    Window(1).Plot.VsTime = true;
    user.QueueAnswers({AnswerNo}); // the sensor is not put to sleep
    ASSERT_TRUE(Form(1).close());
    EXPECT_FALSE(links.IsPortOpen(2)) << "the window's port closes with it";

    OpenWindow();
    EXPECT_TRUE(window.OutgoingText.isEmpty());
    EXPECT_EQ(window.Record.Instrument.DeviceType, DeviceUnknown);
    EXPECT_FALSE(window.OnPort.SensorOnPort());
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
    // Set directly instead of by activating the form, since some platforms do not activate
    // windows.
    SetActiveMainForm(1);
    EXPECT_TRUE(Window(1).View().IsInFront());
    EXPECT_FALSE(Window(0).View().IsInFront());
    ASSERT_TRUE(Form(1).close());
    // Closing only schedules the form's deletion. This carries it out at once, so the checks below
    // see the window object with its form really gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window(1).View().DialogOwner(), nullptr) << "the window took its view with it";
    EXPECT_FALSE(Window(1).View().IsInFront());
    OpenWindow();
    EXPECT_EQ(Window(1).View().DialogOwner(), &Form(1));
}

// The window of the slot holds unsaved data in an open calibrated log, and
// its port is open to a sensor of the type with the serial number: closing
// asks about the data, then whether to put the sensor to sleep.
void HoldUnsavedData(int slot, DeviceType type, const QString& serial, const QString& folder)
{
    WindowContext& window = Window(slot);
    // The slot number in the name keeps several windows from sharing one log in the same folder.
    auto log = std::make_shared<LogFile>(folder + QStringLiteral("/window%1.dat").arg(slot));
    ASSERT_TRUE(log->Open(QIODevice::Truncate));
    AttachDatLog(window.Record.Files, log);
    window.Record.UnsavedData = true;
    window.Record.Instrument.DeviceType = type;
    window.Record.Instrument.Serial = serial;
    // Ports count from 1 and slots from 0, so slot 2 gets port 3. Each window has a port of its
    // own among the six fake links.
    window.Link().SetCommPort(int16_t(slot + 1));
    window.Link().SetPortOpen(true);
    window.OnPort.SensorBecameOwn(window.Record.Instrument); // the sensor said who it is
}

QString UnsavedDataQuestion(const QString& model, const QString& serial)
{
    // The two blanks after the full stop are part of the text compared.
    return "The graph contains unsaved data from " + model + ' ' + serial +
           ".  Save the data before proceeding?";
}

QString SleepQuestion(const QString& model)
{
    return "Put the " + model + " to sleep before disconnecting?";
}

TEST_F(MainWindowLifeTest, ExitStopsAtTheSecondWindowWhoseQuestionIsCancelled)
{
    OpenWindow();
    OpenWindow();
    HoldUnsavedData(0, DeviceLumivane6, "LV1", temp.path());
    HoldUnsavedData(1, DeviceLumivane6, "LV2", temp.path());
    // Answers are used up in the order of the questions: No to saving window 0's data, No to
    // putting its sensor to sleep, Cancel at window 1's data. Window 1's sleep question is never
    // reached.
    user.QueueAnswers({AnswerNo, AnswerNo, AnswerCancel});
    Choose(0, "Exit_Menu");

    EXPECT_EQ(user.questionTexts(),
              (QStringList{UnsavedDataQuestion("Lumivane-6", "LV1"), SleepQuestion("Lumivane-6"),
                           UnsavedDataQuestion("Lumivane-6", "LV2")}));
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(WindowInUse(0));
    EXPECT_TRUE(WindowInUse(1));
    EXPECT_EQ(InstInfo(0).Files.DatFileNum, 0) << "the first window was prepared: its log closed";
    EXPECT_FALSE(Window(0).Link().PortOpen());
    EXPECT_NE(InstInfo(1).Files.DatFileNum, 0);
    EXPECT_TRUE(Window(1).Link().PortOpen());
    EXPECT_TRUE(InstInfo(1).UnsavedData);
    // The fixture clears all settings before each test, so this key could only come from a save
    // made during this one.
    EXPECT_FALSE(HasSetting("App", "Version")) << "settings are saved only when the program ends";
}

TEST_F(MainWindowLifeTest, ExitPreparesEveryWindowInSlotOrderThenSavesAndEnds)
{
    // Three different models, so that the question texts show which window is being asked about.
    const DeviceType types[] = {DeviceLumivane6, DeviceLumivane2, DeviceCCorvo};
    for (int slot = 0; slot < 3; ++slot) {
        OpenWindow();
        HoldUnsavedData(slot, types[slot], QStringLiteral("S%1").arg(slot), temp.path());
    }
    // Two questions for each of three windows, the data first and then the sleep, make six
    // answers.
    user.QueueAnswers({AnswerNo, AnswerNo, AnswerNo, AnswerNo, AnswerNo, AnswerNo});
    Choose(1, "Exit_Menu");
    // Each window's files are closed before its sensor is disconnected, the
    // chosen window first, then the others in slot order.
    EXPECT_EQ(user.questionTexts(),
              (QStringList{UnsavedDataQuestion("Lumivane-2", "S1"), SleepQuestion("Lumivane-2"),
                           UnsavedDataQuestion("Lumivane-6", "S0"), SleepQuestion("Lumivane-6"),
                           UnsavedDataQuestion("c-Corvo", "S2"), SleepQuestion("c-Corvo")}));
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(InstInfo(slot).Files.DatFileNum, 0) << slot;
        EXPECT_FALSE(Window(slot).Link().PortOpen()) << slot;
    }
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(GetSetting("App", "Version"), "2.95");
    // Exit stores the place of each open window, though none of them goes through its own closing.
    for (const char* key : {"Top 0", "Top 1", "Top 2"})
        EXPECT_TRUE(HasSetting("App", key)) << key;
    EXPECT_EQ(CountOpenWindows(), 3) << "the windows go with the program, not one by one";
}

TEST_F(MainWindowLifeTest, ACancelledClosingQuestionKeepsTheWindow)
{
    OpenWindow();
    HoldUnsavedData(0, DeviceLumivane6, "LV1", temp.path());
    user.QueueAnswers({AnswerCancel});
    Choose(0, "CloseWindowMenu");
    // Cancel at the first question ends the closing there: the sleep question does not follow, and
    // the port stays open.
    EXPECT_EQ(user.questionTexts(), QStringList{UnsavedDataQuestion("Lumivane-6", "LV1")});
    EXPECT_TRUE(WindowInUse(0));
    EXPECT_TRUE(Form(0).isVisible());
    EXPECT_TRUE(Window(0).Link().PortOpen());
    EXPECT_EQ(programEnds, 0);
}

TEST_F(MainWindowLifeTest, ADeclinedOrCancelledDisconnectDecidesTheClosing)
{
    // No to the sleep question disconnects and closes the window; Cancel
    // keeps it, its port open. The questions are centred on the window.
    OpenWindow();
    WindowContext& window = Window(0);
    window.Record.Instrument.DeviceType = DeviceLumivane6;
    window.Link().SetCommPort(1);
    window.Link().SetPortOpen(true);
    window.OnPort.SensorBecameOwn(window.Record.Instrument);
    // Cancel has to come first, because it leaves the window open for the second round. After No
    // there would be no window left to choose from.
    for (const int answer : {AnswerCancel, AnswerNo}) {
        SCOPED_TRACE(answer);
        // Drops the previous round's question, so that index 0 below is the one asked in this
        // round.
        user.ClearRecords();
        // Taken before the choice, because Form throws once the slot has no window. Afterwards
        // only the address is compared.
        const QObject* owner = &Form(0);
        user.QueueAnswers({answer});
        Choose(0, "CloseWindowMenu");
        ASSERT_EQ(user.questionTexts(), QStringList{SleepQuestion("Lumivane-6")});
        EXPECT_EQ(user.questions()[0].owner, owner);
        EXPECT_EQ(WindowInUse(0), answer == AnswerCancel);
        EXPECT_EQ(window.Link().PortOpen(), answer == AnswerCancel);
    }
    EXPECT_EQ(programEnds, 1) << "the last window closed";
}

// A search that found nobody left the window's port open: the window closes
// without asking anything about whatever is on that port, and sends it
// nothing.
TEST_F(MainWindowLifeTest, AWindowWhosePortNobodyAnsweredOnClosesWithoutAQuestion)
{
    OpenWindow();
    WindowContext& window = Window(0);
    window.Link().SetCommPort(1);
    window.Link().SetPortOpen(true);
    window.OnPort.PortClosed();
    // Even a state that looks like a working sensor must not bring up the sleep question: what
    // counts is that no sensor is known to be this window's own.
    window.Record.State = StateSampling; // what the device there streams
    user.QueueAnswers({AnswerNo});       // a question would be declined, not wait
    Choose(0, "CloseWindowMenu");
    EXPECT_EQ(user.questionTexts(), QStringList());
    EXPECT_TRUE(window.OutgoingText.isEmpty());
    EXPECT_FALSE(WindowInUse(0));
    EXPECT_FALSE(window.Link().PortOpen());
}

TEST_F(MainWindowLifeTest, TheLastWindowClosingSavesTheSettingsAndEnds)
{
    OpenWindow();
    OpenWindow();
    // Window 0 keeps the defaults and window 1 differs from them, so the stored values show whose
    // choices were saved. The "Sigma" key holds the NoSigma flag as it is, not inverted: false is
    // stored as "False".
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
    // Top and width are stored beforehand but left is not. The first two show that closing a
    // maximised window overwrites nothing, the missing one that it adds nothing either.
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
    // The flag is read regardless of case. Time and depth exclude each other, so a stored true for
    // time also turns depth off.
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

    // Written only after the close, since the last window's closing saves its own plot choices and
    // would replace these. The fixture merely counts the program's end, so another window can
    // still be opened.
    SaveSetting("GraphDefaults", "VsTime", "False");
    SaveSetting("GraphDefaults", "Sigma", "neither");
    OpenWindow();
    EXPECT_TRUE(Window(0).Plot.VsDepth);
    EXPECT_TRUE(Window(0).Plot.NoSigma) << "a flag that is no flag keeps its default";
}

} // namespace
