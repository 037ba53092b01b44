// The main window's instrument commands: the state display on the window's
// controls, the disconnect from the menu and on closing, the baud and reset
// dialogs for the window whose menu was chosen, and the calibration reminder
// the window shows.

#include "MainWindowFixture.h"
#include "calibration/CalibrationDataClass.h"
#include "instdialogs/forms/BaudRateForm.h"
#include "instdialogs/forms/ResetForm.h"
#include "instrument/commands/InstrumentStatus.h"
#include "instrument/connection/CalReminder.h"
#include "support/ModalDriver.h"
#include "util/SteadyClock.h"
#include "util/WaitUtils.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

using InstrumentCommandsTest = MainWindowFixture;

// The second of two windows gives the commands, so a dialog that fell back on slot 0 would fail
// the slot checks. Each modal handler notes the dialog's object name and slot, then rejects it so
// that the command can return to the test.
TEST_F(InstrumentCommandsTest, TheBaudAndResetDialogsWorkOnTheWindowWhoseMenuWasChosen)
{
    OpenWindow();
    const int slot = OpenWindow();
    ASSERT_EQ(slot, 1);
    QString shown;
    // No window has slot -1, so a dialog of another class, for which the cast gives null, leaves a
    // value that cannot equal the expected slot.
    int dialogSlot = -1;
    // The handler has to be in place before the menu is chosen, since the modal dialog comes up
    // while Choose is still running.
    const ModalStep resetDialog = OnNextModal([&](QDialog* dialog) {
        shown = dialog->objectName();
        if (auto* reset = qobject_cast<ResetForm*>(dialog))
            dialogSlot = reset->Slot();
        dialog->reject();
    });
    Choose(slot, "Reset_menu");
    EXPECT_EQ(shown, "ResetForm");
    EXPECT_EQ(dialogSlot, slot);

    // The state display enables the baud item once a port is open.
    Form(slot).SetCommandEnabled(QStringLiteral("Baud_menu"), true);
    const ModalStep baudDialog = OnNextModal([&](QDialog* dialog) {
        shown = dialog->objectName();
        if (auto* baud = qobject_cast<BaudRateForm*>(dialog))
            dialogSlot = baud->Slot();
        dialog->reject();
    });
    // Clears the 1 left by the reset dialog; without this a baud dialog that failed the cast would
    // still pass the slot check.
    dialogSlot = -1;
    Choose(slot, "Baud_menu");
    EXPECT_EQ(shown, "BaudRateForm");
    EXPECT_EQ(dialogSlot, slot);
}

TEST_F(InstrumentCommandsTest, AnOldCalibrationShowsTheReminder)
{
    const int slot = OpenWindow();
    CalibrationDataClass calibration;
    calibration.SerialNum = "LV6-0456";
    // One reading of the day number serves both the calibration's age and the check, so the age is
    // exactly 400 days even if the clock moves on between the two.
    const double now = CurrentDayNumber();
    calibration.CalTime = now - 400;
    QString shown;
    const ModalStep modal = OnNextModal([&](QDialog* dialog) {
        shown = dialog->objectName();
        dialog->accept();
    });
    // The handler accepts the dialog during this call; the name it recorded then proves that the
    // true result came with a reminder on screen.
    EXPECT_TRUE(CheckCalReminder(Window(slot).View(), calibration, now));
    EXPECT_EQ(shown, "CalReminderForm");
}

// A window connected to a sensor on its (fake) port.
void ConnectWindow(int slot, DeviceType type, InstState state)
{
    WindowContext& window = Window(slot);
    // Ports count from 1 and slots from 0, so slot 0 gets port 1. The link and the record must
    // carry the same number.
    window.Link().SetCommPort(static_cast<int16_t>(slot + 1));
    window.Link().SetPortOpen(true);
    window.Record.CommPort = static_cast<int16_t>(slot + 1);
    window.OnPort.SensorBecameOwn(window.Record.Instrument);
    window.Record.Instrument.DeviceType = type;
    window.Record.Instrument.Model = DeviceTypeName(type);
    window.Record.State = state;
    window.Record.LastActivityClockMs = SteadyClockMs();
}

// Looks among the menu items first and takes the name for a control only when none matches. The
// name must belong to one or the other, as the control's pointer is used unchecked.
bool Enabled(MainForm& form, const char* name)
{
    if (QAction* item = form.MenuItem(QString::fromLatin1(name)))
        return item->isEnabled();
    return form.Control(QString::fromLatin1(name))->isEnabled();
}

bool MenuEnabled(MainForm& form, const char* name)
{
    // The entry that opens a menu is the menu's own action, so that is where its enabled state is
    // read.
    return form.findChild<QMenu*>(QString::fromLatin1(name))->menuAction()->isEnabled();
}

// Takes one window through unconnected, sampling, sleeping, downloading and stopped. Setting the
// record changes nothing on the form by itself, so each new state is followed by an update before
// the controls are read.
TEST_F(InstrumentCommandsTest, TheStateShowsOnTheWindowsControls)
{
    const int slot = OpenWindow();
    MainForm& form = Form(slot);
    // The first tick shows an unconnected window.
    UpdateInstrumentStatus(Window(slot), false);
    EXPECT_EQ(qobject_cast<QLineEdit*>(form.Control("Status_Box"))->text(), "No Connection");
    EXPECT_FALSE(Enabled(form, "Baud_menu"));
    EXPECT_FALSE(Enabled(form, "Disconnect_menu"));
    EXPECT_FALSE(Enabled(form, "Start_Stop_menu"));

    ConnectWindow(slot, DeviceLumivane6, StateSampling);
    // The count has to be set before the update, which turns the 12 into the panel's "12 lines
    // dropped".
    Window(slot).InputCounters.DroppedDataLines = 12;
    UpdateInstrumentStatus(Window(slot), false);
    EXPECT_EQ(qobject_cast<QLineEdit*>(form.Control("Status_Box"))->text(), "Sampling");
    EXPECT_EQ(form.findChild<QLabel*>("StatusPanel_1")->text(), "Sampling");
    // isVisibleTo asks whether the button would show if the form did, so the result does not
    // depend on the form being on screen.
    EXPECT_TRUE(form.Control("Stop_Button")->isVisibleTo(&form));
    EXPECT_FALSE(form.Control("Start_Button")->isVisibleTo(&form));
    EXPECT_TRUE(Enabled(form, "Stop_Button"));
    EXPECT_EQ(form.MenuItem("Start_Stop_menu")->text(), "Stop");
    for (const char* name : {"Start_Stop_menu", "Baud_menu", "Sleep_menu", "Disconnect_menu"})
        EXPECT_TRUE(Enabled(form, name)) << name;
    EXPECT_TRUE(form.findChild<QLabel*>("StatusPanel_2")->isEnabled());
    EXPECT_EQ(form.findChild<QLabel*>("DroppedLinesPanel")->text(), "12 lines dropped");
    EXPECT_TRUE(form.findChild<QLabel*>("DroppedLinesPanel")->isVisibleTo(&form));

    Window(slot).Record.State = StateSleeping;
    UpdateInstrumentStatus(Window(slot), false);
    EXPECT_EQ(form.MenuItem("Sleep_menu")->text(), "Wake");
    // The port is still open here: sleeping alone is enough to disable the baud item that sampling
    // had enabled.
    EXPECT_FALSE(Enabled(form, "Baud_menu"));
    EXPECT_FALSE(Enabled(form, "Start_Button"));

    Window(slot).Record.State = StateDownloading;
    UpdateInstrumentStatus(Window(slot), false);
    for (const char* name : {"File_menu", "Help_Menu", "Inst_menu", "Graph_menu"})
        EXPECT_FALSE(MenuEnabled(form, name)) << name;
    EXPECT_FALSE(Enabled(form, "Start_Button"));
    // Leaving the download state must give the menus back; without this step a menu disabled for
    // good would go unnoticed.
    Window(slot).Record.State = StateStopped;
    UpdateInstrumentStatus(Window(slot), false);
    EXPECT_TRUE(MenuEnabled(form, "File_menu"));
}

// Nothing here calls UpdateInstrumentStatus: the text can change only through the window's own
// tick, which gets 2000 ms to do it. The wait is asserted because the menu checks after it would
// otherwise read a display not yet refreshed.
TEST_F(InstrumentCommandsTest, TheTickRefreshesTheDisplay)
{
    const int slot = OpenWindow();
    ConnectWindow(slot, DeviceCCorvo, StateStopped);
    ASSERT_EQ(
        WaitUntil(
            [&] { return qobject_cast<QLineEdit*>(Form(slot).Control("Status_Box"))->text() == "Stopped"; },
            2000),
        WaitResult::Condition);
    EXPECT_EQ(Form(slot).MenuItem("Start_Stop_menu")->text(), "Start");
    EXPECT_TRUE(Form(slot).MenuItem("Start_Stop_menu")->isEnabled());
}

TEST_F(InstrumentCommandsTest, DisconnectFromTheMenuAndWhenTheWindowCloses)
{
    const int slot = OpenWindow();
    ConnectWindow(slot, DeviceLumivane4, StateStopped);
    // Brings the menu in line with the new connection at once, as the Disconnect item is disabled
    // while a window is unconnected.
    UpdateInstrumentStatus(Window(slot), true);
    // The answer is queued first because the question comes up inside Choose. No declines the
    // sleep, yet the port must still be closed.
    user.QueueAnswers({AnswerNo});
    Choose(slot, "Disconnect_menu");
    EXPECT_EQ(user.questionTexts(), QStringList{"Put the Lumivane-4 to sleep before disconnecting?"});
    EXPECT_FALSE(Window(slot).Link().PortOpen());
    // The next tick shows it.
    EXPECT_EQ(WaitUntil(
                  [&] {
                      return qobject_cast<QLineEdit*>(Form(slot).Control("Status_Box"))->text() ==
                             "No Connection";
                  },
                  2000),
              WaitResult::Condition);
    // Relies on the wait above: the item is disabled by the same refresh that writes "No
    // Connection".
    EXPECT_FALSE(Enabled(Form(slot), "Disconnect_menu"));

    // Closing the window asks the same; Cancel keeps it open and connected.
    ConnectWindow(slot, DeviceLumivane4, StateStopped);
    // The first half closed the port, so the window was connected again for this question to
    // arise.
    user.QueueAnswers({AnswerCancel});
    // close() returns false when the form refuses the close event, which is how Cancel shows here.
    EXPECT_FALSE(Form(slot).close());
    EXPECT_TRUE(MainFormOf(slot));
    EXPECT_TRUE(Window(slot).Link().PortOpen());
}

} // namespace
