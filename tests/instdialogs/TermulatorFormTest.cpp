// The terminal window through its controls: typing to a simulated sensor,
// the reply in the response box, typing without a connection, the Window
// menu, a Nerio's data display, closing, the wait for the outgoing text, the
// window's instrument state it follows, and how it looks.

#include "instdialogs/forms/TermulatorForm.h"
#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CalTransferWaits.h"
#include "instrument/commands/InstrumentStatus.h"
#include "instrument/connection/ConnectionMenus.h"
#include "instrument/link/LineDispatch.h"
#include "mainwindows/FakeMainWindows.h"
#include "processing/LineTestLines.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/FormCheck.h"
#include "support/instrument/SensorWindows.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Finds the control by its object name. The result is used unchecked, so renaming the control in
// the form breaks these tests.
QLineEdit* CommandBox(TermulatorForm& form)
{
    return form.findChild<QLineEdit*>(QStringLiteral("Command_Box"));
}

// toPlainText gives line ends as a single "\n", which is why the tests expect "\n" where a line
// went to the box with CR LF.
QString BoxText(TermulatorForm& form, const char* name)
{
    return form.findChild<QPlainTextEdit*>(QString::fromLatin1(name))->toPlainText();
}

QString Panel(TermulatorForm& form, int index)
{
    return form.findChild<QLabel*>(QStringLiteral("StatusPanel_%1").arg(index))->text();
}

// Typing and Enter take different paths. A character goes to the port at once, while Enter stores
// the line as PendingCommand, empties the old answer and leaves only a CR in OutgoingText for the
// next tick.
TEST(TermulatorFormTest, TypedCharactersReachTheSensorAtOnceAndEnterSendsTheLineWithTheNextTick)
{
    SensorWindows sensors({DeviceLumivane6});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    // The simulated sensor needs its answer before the command is typed; it replies once the line
    // "abc" is complete.
    sensors.Sim(0).SetReply(QStringLiteral("abc"), {QStringLiteral("abc done")});
    WindowContext& window = Window(0);
    TermulatorForm form(window);
    form.show();
    window.Record.ResponseText = QStringLiteral("an earlier answer");
    window.OutgoingText = QStringLiteral("LOG\r"); // Enter replaces what still waits

    // The keys go to the command box wherever the focus is.
    QTest::keyClicks(form.findChild<QPlainTextEdit*>(QStringLiteral("Data_Box")), QStringLiteral("abc"));
    // The bytes cross the link in their own time, so the test waits for three of them before it
    // looks.
    ASSERT_TRUE(sensors.WaitForReceived(0, 3));
    // Taking the bytes also removes them, so the later checks see only what came after "abc".
    EXPECT_EQ(sensors.TakeReceived(0), QByteArray("abc"));
    EXPECT_EQ(CommandBox(form)->text(), QStringLiteral("abc"));

    QTest::keyClick(CommandBox(form), Qt::Key_Return);
    EXPECT_EQ(window.Record.PendingCommand, QStringLiteral("abc"));
    EXPECT_EQ(window.Record.ResponseText, QString());
    // Only the CR: the letters have already gone out, and sending the whole line would give the
    // sensor "abc" twice.
    EXPECT_EQ(window.OutgoingText, QStringLiteral("\r"));
    EXPECT_EQ(CommandBox(form)->text(), QString());
    EXPECT_EQ(sensors.TakeReceived(0), QByteArray()); // the CR waits for the tick

    TestTick(0);
    ASSERT_TRUE(sensors.WaitForReceived(0, 1));
    EXPECT_EQ(sensors.TakeReceived(0), QByteArray("\r"));
    // The answer may need several ticks to arrive, so the window is ticked until the record holds
    // it.
    ASSERT_TRUE(
        TickUntil({0}, [&] { return window.Record.ResponseText.contains(QStringLiteral("abc done")); }));
    // The ticks fill the record; this refresh carries the text into the response box.
    form.Refresh();
    EXPECT_TRUE(BoxText(form, "Response_Box").contains(QStringLiteral("abc done")));
}

// The window is reset and its port never opened. A key then gives a message and does nothing else:
// no character in the box, no byte on the port and no change to what the window already holds.
TEST(TermulatorFormTest, WithoutAConnectionEveryKeyOnlyTellsTheUser)
{
    ScopedFakeSerialLinks links;
    FakeUserServices user;
    WindowContext& window = Window(1);
    ResetWindow(window.Slot());
    // Values to be found unchanged at the end. An Enter that was carried out would replace both,
    // as the test above shows.
    window.Record.PendingCommand = QStringLiteral("LOG");
    window.OutgoingText = QStringLiteral("LOG\r");
    {
        // The inner block destroys the form before the window is checked and reset.
        TermulatorForm form(window);
        form.show();
        QTest::keyClicks(CommandBox(form), QStringLiteral("ab"));
        QTest::keyClick(CommandBox(form), Qt::Key_Return);
        // Two letters and Enter, one message for each key.
        EXPECT_EQ(user.messages().size(), 3);
        EXPECT_EQ(user.messages().value(0),
                  QStringLiteral("No commands can be sent because no connection is active. Use the Connect "
                                 "command to open a connection"));
        EXPECT_EQ(CommandBox(form)->text(), QString());
    }
    EXPECT_EQ(AsFake(window.Link()).Written(), QByteArray());
    EXPECT_EQ(window.Record.PendingCommand, QStringLiteral("LOG"));
    EXPECT_EQ(window.OutgoingText, QStringLiteral("LOG\r"));
    ResetWindow(window.Slot());
}

// A hidden terminal still works through its queue and hands the panel texts to the main window;
// only its own controls wait until it is shown. Closing the window, unlike its Close Terminal
// item, throws away the waiting lines and the shown text and brings back the first display choice.
TEST(TermulatorFormTest, AHiddenTerminalKeepsRefreshingAndShowsItAllWhenShownAndClosingStartsItAfresh)
{
    ScopedFakeSerialLinks links;
    WindowContext& window = Window(1);
    ResetWindow(window.Slot());
    window.Link().SetPortOpen(true);
    // A Nerio's lines show as received in either display choice, so the expected text is the line
    // itself.
    window.Record.Instrument.DeviceType = DeviceNerio4;
    TermulatorForm form(window);
    QStringList mainPanels;
    QObject::connect(&window, &WindowContext::SensorPanelsChanged, &form,
                     [&](const QString& depth, const QString& voltage, const QString& temp) {
                         mainPanels = {depth, voltage, temp};
                     });
    // Set away from ASCII_Option so that closing has a choice to undo.
    form.findChild<QRadioButton*>(QStringLiteral("Numerical"))->setChecked(true);
    window.TerminalQueue.Add({testlines::Nerio4Long, true});
    window.Record.ResponseText = QStringLiteral("OK");
    form.Refresh();
    EXPECT_EQ(BoxText(form, "Data_Box"), QString()); // hidden: no control touched
    EXPECT_EQ(mainPanels.size(), 3);                 // the main window's panels follow anyway
    EXPECT_EQ(mainPanels.value(1), QStringLiteral("---"));

    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    // No second refresh was needed: showing the form fills its boxes with what the hidden refresh
    // gathered.
    EXPECT_EQ(BoxText(form, "Data_Box"), testlines::Nerio4Long + "\n");
    EXPECT_EQ(BoxText(form, "Response_Box"), QStringLiteral("OK"));
    EXPECT_EQ(Panel(form, 4), QStringLiteral("---"));
    EXPECT_TRUE(form.findChild<QGroupBox*>(QStringLiteral("DataDisplayFrame"))->isHidden()); // a Nerio

    // This line is still waiting when the form closes and must not appear in a terminal opened
    // later.
    window.TerminalQueue.Add({testlines::Nerio4Short, true});
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(window.TerminalQueue.size(), 0);
    EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("ASCII_Option"))->isChecked());
    EXPECT_EQ(BoxText(form, "Data_Box"), QString());
    ResetWindow(window.Slot());
}

// The counterpart of closing: the menu item hides the form and leaves all the rest, so that
// showing it again carries on where the user stopped.
TEST(TermulatorFormTest, CloseTerminalOnlyHidesItKeepingTheQueueTheBoxesAndTheDisplayChoice)
{
    ScopedFakeSerialLinks links;
    WindowContext& window = Window(1);
    ResetWindow(window.Slot());
    window.Link().SetPortOpen(true);
    window.Record.Instrument.DeviceType = DeviceNerio4;
    TermulatorForm form(window);
    form.show();
    form.findChild<QRadioButton*>(QStringLiteral("Numerical"))->setChecked(true);
    window.TerminalQueue.Add({testlines::Nerio4Long, true});
    window.Record.ResponseText = QStringLiteral("OK");
    form.Refresh();
    // A command typed halfway, which has to survive the hiding.
    CommandBox(form)->setText(QStringLiteral("DI"));
    window.TerminalQueue.Add({testlines::Nerio4Short, true}); // not yet shown

    QAction* item = form.MenuItem(QStringLiteral("Close_Termulator_Menu"));
    // A missing item has to end the test here, as the pointer is used right after.
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_FALSE(form.isVisible());
    // The unshown line still waits; a form that was closed would have emptied the queue.
    EXPECT_EQ(window.TerminalQueue.size(), 1);
    EXPECT_EQ(BoxText(form, "Data_Box"), testlines::Nerio4Long + "\n");
    EXPECT_EQ(BoxText(form, "Response_Box"), QStringLiteral("OK"));
    EXPECT_EQ(CommandBox(form)->text(), QStringLiteral("DI"));
    EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("Numerical"))->isChecked());

    form.show();
    form.Refresh();
    // The waiting line follows the one already shown, so hiding has neither lost nor repeated
    // anything.
    EXPECT_EQ(BoxText(form, "Data_Box"), testlines::Nerio4Long + "\n" + testlines::Nerio4Short + "\n");
    ResetWindow(window.Slot());
}

// The menu lists open windows in order, each followed by its companions, indented by three blanks.
// Window 1 is not open and does not appear.
TEST(TermulatorFormTest, WindowMenuListsTheWindowsWithTheirCompanionsAndChecksThisTerminal)
{
    FakeMainWindows windows;
    windows.Open(0);
    windows.Open(2);
    // An entry shows the caption without the application's name after the dash. The two captions
    // spell that name differently to show that upper and lower case do not matter.
    Window(0).SlotInfo.Caption = QStringLiteral("Port 1 (AB-1) - Keldavine");
    Window(2).SlotInfo.Caption = QStringLiteral("Port 3 (CD-2) - KELDAVINE");
    Window(2).SlotInfo.TerminalCaption = QStringLiteral("Port 3 (CD-2) Terminal - Keldavine");
    // A plain object is enough: an entry for the companion appears because the pointer is set.
    QObject spectrum;
    Window(2).Companions.Spectrum = &spectrum;
    windows.visibleTerminals = {2};
    TermulatorForm form(Window(2));
    form.BuildWindowMenu();

    QStringList shown;
    // The entries are numbered without gaps, so the first name that finds no item ends the loop.
    // Items can exist without being visible and are passed over; a star marks the checked ones.
    for (int i = 0;; ++i) {
        QAction* entry = form.MenuItem(QStringLiteral("AddWindows_menu_%1").arg(i));
        if (!entry)
            break;
        if (entry->isVisible())
            shown << entry->text() + (entry->isChecked() ? " *" : "");
    }
    EXPECT_EQ(shown,
              (QStringList{"Port 1 (AB-1)", "Port 3 (CD-2)", "   Spectrum", "   Port 3 (CD-2) Terminal *"}));

    // The numbers count menu entries, not windows: 0 is window 0, 1 is window 2, and 3 is this
    // terminal.
    form.MenuItem(QStringLiteral("AddWindows_menu_0"))->trigger();
    EXPECT_EQ(windows.shown, QList<int>{0});
    // Choosing another window must not take the check mark from this terminal's own entry.
    EXPECT_TRUE(form.MenuItem(QStringLiteral("AddWindows_menu_3"))->isChecked());
    EXPECT_TRUE(form.MenuItem(QStringLiteral("Arrange_menu_0"))->isEnabled());
    // The number in the item's name is the arrangement that is passed on.
    form.MenuItem(QStringLiteral("Arrange_menu_2"))->trigger();
    EXPECT_EQ(windows.arranged, QList<int>{2});
}

// The wait has one good end, when no text is left to go out, and two bad ones tried here: the time
// runs out, or the port disappears.
TEST(TermulatorFormTest, WaitForOutputEndsWhenTheTextLeftAndFailsOnAHangUpOrWhenTheTimeRunsOut)
{
    ScopedFakeSerialLinks links;
    WindowContext& window = Window(1);
    ResetWindow(window.Slot());
    window.Link().SetPortOpen(true);
    FakeSerialLink& port = AsFake(window.Link());
    {
        TermulatorForm form(window);
        EXPECT_TRUE(form.WaitForOutput()); // nothing waits
    }
    // The fake port now keeps what it is given, so the text counts as not yet sent.
    port.HoldOutput(true);
    port.Output(QStringLiteral("LOG\r"));
    // Nothing lets the text go, so the wait gives up after its limit of 100 ms.
    EXPECT_FALSE(WaitForOutput(window, CancellationToken(), 100)); // still in the port
    // The timer fires only when events are processed, so the port vanishes inside the wait below.
    // That wait must therefore keep the event loop running, and it must end because the port is
    // gone.
    QTimer::singleShot(0, [&] { port.Vanish(); });                 // while the wait runs
    EXPECT_FALSE(WaitForOutput(window, CancellationToken()));
    ResetWindow(window.Slot());
}

// The panel, buttons and menu texts change only when the state is redrawn, and the return value of
// RefreshInstrumentStatus tells whether that happened. The Save item follows every refresh,
// redrawn or not.
TEST(TermulatorFormTest, ShowsItsWindowsStateAsRedrawnAndItsSaveItemFollowsEveryRefresh)
{
    ScopedFakeSerialLinks links;
    WindowContext& window = Window(1);
    ResetWindow(window.Slot());
    window.Link().SetPortOpen(true);
    window.OnPort.SensorBecameOwn(window.Record.Instrument);
    // The record's own last activity serves as the present time, so no idle time has passed in any
    // of the refreshes.
    const int64_t now = window.Record.LastActivityClockMs;
    TermulatorForm form(window);
    form.WireCommand(QStringLiteral("SaveFileItem"), [] {}); // as the main window hands it over
    // The form is never shown here, so isVisible would be false for every control. isHidden tells
    // whether the control itself was hidden.
    const auto hidden = [&](const char* name) { return form.findChild<QWidget*>(name)->isHidden(); };

    window.Record.State = StateSampling;
    window.Record.UnsavedData = true;
    ASSERT_TRUE(RefreshInstrumentStatus(window, true, true, now));
    EXPECT_EQ(Panel(form, 1), QStringLiteral("Sampling"));
    // While sampling, Stop takes the place of Start, on the buttons as in the menu.
    EXPECT_TRUE(hidden("Start_Button"));
    EXPECT_FALSE(hidden("Stop_Button"));
    EXPECT_FALSE(hidden("StatusPanel_3")); // the sensor's panels while connected
    EXPECT_EQ(form.MenuItem(QStringLiteral("Start_Stop_menu"))->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(form.MenuItem(QStringLiteral("Start_Stop_menu"))->isEnabled());
    EXPECT_TRUE(form.MenuItem(QStringLiteral("Disconnect_menu"))->isEnabled());
    EXPECT_TRUE(form.MenuItem(QStringLiteral("SaveFileItem"))->isEnabled());

    // A search shows its text where the state stands; a refresh that does
    // not redraw keeps it, and only the Save item follows.
    window.Record.UnsavedData = false;
    emit window.ConnectStatusShown(QStringLiteral(" Searching"));
    EXPECT_EQ(Panel(form, 1), QStringLiteral(" Searching"));
    // The state is still Sampling, so nothing is redrawn and the search text stays, although the
    // data no longer needs saving.
    ASSERT_FALSE(RefreshInstrumentStatus(window, true, false, now));
    EXPECT_FALSE(form.MenuItem(QStringLiteral("SaveFileItem"))->isEnabled());
    EXPECT_EQ(Panel(form, 1), QStringLiteral(" Searching"));

    window.Record.State = StateSleeping;
    // The changed state alone is enough for a redraw, and that replaces the search text.
    ASSERT_TRUE(RefreshInstrumentStatus(window, true, false, now));
    EXPECT_EQ(Panel(form, 1), QStringLiteral("Sleeping"));
    EXPECT_FALSE(hidden("Start_Button"));
    EXPECT_EQ(form.MenuItem(QStringLiteral("Sleep_menu"))->text(), QStringLiteral("Wake"));
    // A sleeping sensor can be woken from the menu, but starting is not offered there although the
    // Start button is back.
    EXPECT_FALSE(form.MenuItem(QStringLiteral("Start_Stop_menu"))->isEnabled());
    ResetWindow(window.Slot());
}

// The Instrument menu is named after the connected model and Calibrate needs
// a connection, in the terminal as in its main window; another window's
// connection leaves it alone, and a terminal opened later shows the name at once.
TEST(TermulatorFormTest, ItsInstrumentMenuAndCalibrateItemFollowItsWindowsConnection)
{
    ScopedFakeSerialLinks links;
    WindowContext& window = Window(1);
    WindowContext& other = Window(2);
    ResetWindow(window.Slot());
    ResetWindow(other.Slot());
    TermulatorForm form(window);
    form.WireCommand(QStringLiteral("DoCalMenu"), [] {}); // as the main window hands it over
    // Takes the terminal as an argument because a second form is asked further down.
    auto caption = [](TermulatorForm& terminal) {
        return terminal.findChild<QMenu*>(QStringLiteral("Inst_menu"))->title();
    };
    auto calibrate = [&] { return form.MenuItem(QStringLiteral("DoCalMenu"))->isEnabled(); };

    // Connection and model are both set before the menus are updated, since the update reads them.
    window.OnPort.SensorBecameOwn(window.Record.Instrument);
    window.Record.Instrument.DeviceType = DeviceLumivane6;
    UpdateConnectionMenus(window);
    EXPECT_EQ(caption(form), QStringLiteral("&Lumivane-6"));
    EXPECT_TRUE(calibrate());

    // A closed port in window 2 would turn the caption back to "&Instrument" here if the form
    // listened to more than its own window.
    other.OnPort.PortClosed();
    UpdateConnectionMenus(other);
    EXPECT_EQ(caption(form), QStringLiteral("&Lumivane-6"));
    EXPECT_TRUE(calibrate());

    // No update follows its construction, so the form has to take the caption from the window's
    // present state.
    TermulatorForm later(window);
    EXPECT_EQ(caption(later), QStringLiteral("&Lumivane-6"));

    window.OnPort.PortClosed();
    UpdateConnectionMenus(window);
    // The test does not touch the device type, so it is the lost connection that brings the
    // general name back.
    EXPECT_EQ(caption(form), QStringLiteral("&Instrument"));
    EXPECT_FALSE(calibrate());
    ResetWindow(window.Slot());
    ResetWindow(other.Slot());
}

// Fills the form with typical content, saves a picture at each font size and checks the layout. A
// larger font is where texts would first outgrow their controls.
TEST(TermulatorFormScreenshotTest, ShowsItsControlsAtTwoFontSizes)
{
    ScopedFakeSerialLinks links;
    WindowContext& window = Window(1);
    ResetWindow(window.Slot());
    window.Link().SetPortOpen(true);
    window.Record.Instrument.DeviceType = DeviceLumivane6;
    for (const double scale : {1.0, 1.5}) {
        // Set before the form is built, so its controls are laid out with this font; it ends with
        // the loop pass.
        ScopedFontScale font(scale);
        TermulatorForm form(window);
        // The state is written straight into the window's controls and announced by the signal, so
        // no instrument status has to be worked out for the picture.
        InstrumentStatusControls& shown = window.StatusControls;
        shown.statusText = QStringLiteral("Sampling");
        shown.stopVisible = true;
        shown.terminalPanelsVisible = true;
        emit window.InstrumentStateChanged();
        form.SetElapsedTime(QStringLiteral("00:12:34"));
        // The leading CR LF is taken off by the refresh, so the box begins with the text.
        window.Record.ResponseText = QStringLiteral("\r\nLumivane-6 S/N 1234 Ver 1.81\r\n");
        // The "*D" line gives the data box something to show, and the "*H" line after it brings
        // the voltage.
        DispatchInstrumentLine(window, testlines::StarD);
        DispatchInstrumentLine(window, testlines::StarH);
        form.show();
        form.Refresh();
        // A name for each size, or the second picture would replace the first.
        const QString name = QStringLiteral("TermulatorForm_%1").arg(scale == 1.0 ? "normal" : "large");
        EXPECT_FALSE(SaveFormPicture(&form, name).isEmpty());
        // Compared with an empty list instead of testing for emptiness, so that a failure prints
        // the faults found.
        EXPECT_EQ(LayoutFaults(&form), QStringList());
    }
    ResetWindow(window.Slot());
}

} // namespace
