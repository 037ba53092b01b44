// The clock and status dialogs through their controls, on simulated sensors:
// the sensor's clock read and set, a picked time, a silent sensor, the other
// windows' ticks while the clock waits for its second, and the status boxes.

#include "calibration/CalibrationDataClass.h"
#include "instdialogs/forms/InstStatusForm.h"
#include "instdialogs/forms/SetTimeDateForm.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowSlots.h"
#include "support/FormCheck.h"
#include "support/instrument/SensorWindows.h"
#include "support/instrument/TransferTicks.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr int Tick = 50;

// Looks the box up by object name and reads it without a null check, so the name must match the
// form's exactly, including odd ones such as "MaxDepth_box".
QString BoxText(QWidget& form, const char* name)
{
    return form.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
}

// The time in the "TIME," text waiting for the window, once it is there.
QDateTime WaitForSetDate(WindowContext& window)
{
    // The wait runs the event loop, which the form needs to reach the start of the next second.
    // After 30 seconds without the text the result is an invalid time, which the caller checks
    // for.
    if (!QTest::qWaitFor([&] { return window.OutgoingText.startsWith(QStringLiteral("TIME,")); }, 30000))
        return {};
    // "TIME," takes the first five characters and the time the next 17. Qt reads a two-digit year
    // as 19xx, so "24" becomes 1924 and the added hundred years make it 2024.
    return QDateTime::fromString(window.OutgoingText.mid(5, 17), QStringLiteral("MM/dd/yy HH:mm:ss"))
        .addYears(100);
}

// Runs the same round for a Lumivane in slot 0 and a Corvo in slot 1: the form asks for the clock,
// shows it once it arrives, sets it, and reads it again. Ticks run only inside TickUntil, which
// lets the test look at the outgoing text before it is sent.
TEST(SetTimeDateFormTest, ShowsLoadingThenTheSensorsClockAndSetsItToTheComputerWithTheFamilysAllowance)
{
    SensorWindows sensors({DeviceLumivane6, DeviceCCorvo});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        WindowContext& window = Window(slot);
        sensors.Sim(slot).WithConversation([](SensorConversation& sensor) {
            sensor.Answer(QStringLiteral("TIME,01/02/21 03:04:05")); // a clock far off
        });
        SetTimeDateForm form(window, Tick);
        EXPECT_EQ(window.OutgoingText, QStringLiteral("TIME\r"));
        // The test refreshes the display itself instead of waiting for it. No tick has run yet, so
        // the clock cannot have arrived and the box must still say that it is loading.
        form.RefreshDisplay();
        EXPECT_EQ(BoxText(form, "InstTimeBox"), QStringLiteral(" loading..."));
        ASSERT_TRUE(TickUntil({slot}, [&] { return window.Record.ClockReceived; }));
        form.RefreshDisplay();
        // Only the year is looked for, so the check does not depend on how the date is written
        // out.
        EXPECT_TRUE(BoxText(form, "InstDateBox").contains(QStringLiteral("21")))
            << BoxText(form, "InstDateBox").toStdString();
        // The sensor's clock runs on after it was set to 03:04:05. Leaving the last digit of the
        // minutes open allows for the time the answer takes.
        EXPECT_TRUE(BoxText(form, "InstTimeBox").startsWith(QStringLiteral("03:0")));

        const qint64 pressed = QDateTime::currentSecsSinceEpoch();
        form.findChild<QPushButton*>(QStringLiteral("SetPCButton"))->click();
        const QDateTime sent = WaitForSetDate(window);
        ASSERT_TRUE(sent.isValid()) << window.OutgoingText.toStdString();
        // Taken at the start of the second after the press; a Corvo's time is
        // 1.15 s ahead, which shows as the next second.
        const qint64 startOfSecond = QDateTime::currentSecsSinceEpoch();
        EXPECT_GT(startOfSecond, pressed);
        // The text carries whole seconds. A Lumivane gets the second that has just begun; for a
        // Corvo 1.15 s is added, so 10:00:00 is sent as 10:00:01 and the difference is 1.
        EXPECT_EQ(sent.toSecsSinceEpoch() - startOfSecond, slot == 0 ? 0 : 1);
        // Sending a new time drops the old reading, so the flag that comes back afterwards belongs
        // to a fresh answer from the sensor.
        EXPECT_FALSE(window.Record.ClockReceived);
        ASSERT_TRUE(TickUntil({slot}, [&] { return window.Record.ClockReceived; }));
        double offset = 0;
        sensors.Sim(slot).WithConversation(
            [&](SensorConversation& sensor) { offset = sensor.ClockOffsetSeconds(); });
        // A positive offset means that the sensor is ahead of the computer. The Lumivane's time
        // was right when it was taken and ages on its way, so the clock ends up level or slightly
        // behind. The Corvo's was sent ahead, so it must still be ahead on arrival.
        if (slot == 0) {
            EXPECT_LE(offset, 0.05);
            EXPECT_GT(offset, -0.6);
        } else {
            EXPECT_GT(offset, 0.3);
            EXPECT_LT(offset, 1.2);
        }
    }
}

TEST(SetTimeDateFormTest, AClickInAPickersTextFieldChoosesSetManuallyAndTypedDigitsAreSent)
{
    SensorWindows sensors({DeviceLumivane6});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    WindowContext& window = Window(0);
    SetTimeDateForm form(window, Tick);
    form.show();
    // Key presses reach a picker only in the active window, which a test run does not get by
    // itself.
    QApplication::setActiveWindow(&form);
    auto* manual = form.findChild<QRadioButton*>(QStringLiteral("ManualOption"));
    form.RefreshDisplay(); // following the computer changes no choice
    EXPECT_FALSE(manual->isChecked());
    auto* date = form.findChild<QDateTimeEdit*>(QStringLiteral("DTPicker1"));
    auto* time = form.findChild<QDateTimeEdit*>(QStringLiteral("DTPicker2"));

    // A click lands on the picker's text field; here on its hours.
    QLineEdit* field = time->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    // Three pixels from the left edge lies on the first section of the field, the hours.
    const QPoint hours(3, field->height() / 2);
    QTest::mouseClick(field, Qt::LeftButton, {}, hours);
    EXPECT_TRUE(manual->isChecked());

    // An hour other than the computer's, typed over the hours with a
    // refresh between its two digits.
    const QString hour = QStringLiteral("%1").arg((QTime::currentTime().hour() + 5) % 24, 2, 10, QChar(u'0'));
    // The double click selects the hours, so that the typed digits replace them. With the computer
    // at 22:00 the hour typed is (22 + 5) % 24 = 3, entered as "0" and "3".
    QTest::mouseDClick(field, Qt::LeftButton, {}, hours);
    QTest::keyClick(time, hour.at(0).toLatin1());
    // The refresh that follows the computer must leave the pickers alone once the manual choice is
    // made. Otherwise it would overwrite the hour after its first digit.
    form.RefreshDisplay();
    QTest::keyClick(time, hour.at(1).toLatin1());
    form.RefreshDisplay();
    EXPECT_EQ(time->time().hour(), hour.toInt()) << field->text().toStdString();
    date->setDate(QDate(2024, 3, 15));
    form.SetTimeClicked();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.OutgoingText.startsWith(QStringLiteral("TIME,")); }, 30000));
    // The 17 characters are "TIME,", the date with its blank, the two digits of the hour and the
    // colon. The minutes are left out, as the test did not set them.
    EXPECT_EQ(window.OutgoingText.left(17), QStringLiteral("TIME,03/15/24 ") + hour + u':');
}

TEST(SetTimeDateFormTest, TypingIntoTheDatePickerChoosesSetManuallyButMovingOnDoesNot)
{
    WindowContext& window = Window(4);
    ResetWindow(window.Slot());
    SetTimeDateForm form(window, Tick);
    form.show();
    QApplication::setActiveWindow(&form);
    auto* manual = form.findChild<QRadioButton*>(QStringLiteral("ManualOption"));
    auto* date = form.findChild<QDateTimeEdit*>(QStringLiteral("DTPicker1"));
    // Focus and the Tab key are what a user produces when passing through the dialog, and they
    // must not switch to the manual time. The digit typed afterwards changes the date and does.
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_FALSE(manual->isChecked());
    date->setFocus();
    QTest::keyClick(date, Qt::Key_1);
    EXPECT_TRUE(manual->isChecked());
}

TEST(SetTimeDateFormTest, ASilentSensorKeepsLoadingAndCloseWorksWhileOtherWindowsKeepSending)
{
    SensorWindows sensors({DeviceLumivane6, DeviceLumivane6});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    // The sensor goes silent only after the windows have started, so the connection itself is in
    // place and just the answers stay away.
    sensors.Sim(0).SetSilent(true);
    TransferTicks ticks({0, 1});
    WindowContext& window = Window(0);
    SetTimeDateForm form(window, Tick);
    form.show();
    Window(1).OutgoingText = QStringLiteral("LOG\r");
    form.SetTimeClicked(); // waits for its second without holding the ticks
    // The text of the other window can only disappear if its ticks go on while the form waits for
    // its second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Window(1).OutgoingText.isEmpty(); }, 30000));
    // Four bytes are the length of "LOG" with its carriage return, so the command has arrived at
    // the second sensor in full.
    ASSERT_TRUE(sensors.WaitForReceived(1, 4));
    // Longer than a second, so the start of the next second has passed and the time could go out.
    // Without an answer both boxes must still say that they are loading.
    QTest::qWait(1500);
    form.RefreshDisplay();
    EXPECT_EQ(BoxText(form, "InstTimeBox"), QStringLiteral(" loading..."));
    EXPECT_EQ(BoxText(form, "InstDateBox"), QStringLiteral(" loading..."));
    form.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(SetTimeDateFormTest, AnUnconnectedWindowSendsNothing)
{
    WindowContext& window = Window(4);
    ResetWindow(window.Slot());
    SetTimeDateForm form(window, Tick);
    EXPECT_EQ(window.OutgoingText, QString());
    form.SetTimeClicked();
    // The time would go out once the computer's clock starts its next second.
    const QList<QTimer*> timers = form.findChildren<QTimer*>();
    // The form delays the send with a single-shot timer. Waiting until none is active makes sure
    // that this step has run; checked earlier, the outgoing text would be empty in any case.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::none_of(timers.begin(), timers.end(),
                                [](QTimer* t) { return t->isSingleShot() && t->isActive(); });
        },
        30000));
    EXPECT_EQ(window.OutgoingText, QString());
    form.RefreshDisplay();
    EXPECT_EQ(BoxText(form, "InstTimeBox"), QStringLiteral(" loading..."));
}

// Follows one dialog through three stages: shown for a window, it takes that window's values and
// status; closed, it stays hidden; and while hidden it moves to whichever window identifies a
// sensor, without opening again.
TEST(InstStatusFormTest, ShowsTheWindowsSensorFollowsItsStatusAndTakesAConnectionWhileHidden)
{
    WindowContext& second = Window(1);
    ResetWindow(second.Slot());
    second.Record.Instrument.DeviceType = DeviceLumivane6;
    second.Record.Instrument.Serial = QStringLiteral("LV6-0042");
    second.Record.Instrument.Config = QStringLiteral("T3");
    second.Record.BaudRate = 19200;
    second.Record.CommPort = 2;
    second.StatusControls.statusText = QStringLiteral("Stopped");
    // A depth of 0 means that none is known, so the box must say "unknown" and not show the
    // number.
    EnsureCalibration(second.Record).MaxDepth = 0;
    CurrentWindowIndex = 1;
    InstStatusForm form;
    form.ShowFor(second);
    EXPECT_EQ(BoxText(form, "Status_Box"), QStringLiteral("Stopped"));
    EXPECT_EQ(BoxText(form, "Serial_Box"), QStringLiteral("LV6-0042"));
    EXPECT_EQ(BoxText(form, "ShutterBox"), QStringLiteral("Yes"));
    EXPECT_EQ(BoxText(form, "MaxDepth_box"), QStringLiteral("unknown"));
    EXPECT_EQ(BoxText(form, "Com_Port_Box"), QStringLiteral("2"));
    form.StatusChanged(Window(0), QStringLiteral("Sampling")); // another window's status
    EXPECT_EQ(BoxText(form, "Status_Box"), QStringLiteral("Stopped"));
    form.StatusChanged(second, QStringLiteral("Sampling"));
    EXPECT_EQ(BoxText(form, "Status_Box"), QStringLiteral("Sampling"));

    form.findChild<QPushButton*>(QStringLiteral("CloseButton"))->click();
    EXPECT_FALSE(form.isVisible());
    InstrumentIdentity sensor;
    sensor.DeviceType = DeviceCCorvo;
    sensor.Serial = QStringLiteral("CC-7");
    sensor.Firmware = QStringLiteral("2.10b");
    // The window's record is left as it is, so the type, serial number and firmware checked below
    // can only come from the identity carried by the signal. The status reads "Detected", as the
    // identity brings no status of its own.
    emit Window(3).SensorIdentified(sensor);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.WindowIndex(), 3);
    EXPECT_EQ(BoxText(form, "Device_Box"), DeviceTypeName(DeviceCCorvo));
    EXPECT_EQ(BoxText(form, "Serial_Box"), QStringLiteral("CC-7"));
    EXPECT_EQ(BoxText(form, "Status_Box"), QStringLiteral("Detected"));
    EXPECT_EQ(BoxText(form, "Firmware_Box"), QStringLiteral("2.10b"));
    ResetWindow(second.Slot());
    // The index is global, so it goes back to the first window for the tests that follow.
    CurrentWindowIndex = 0;
}

TEST(InstStatusFormTest, AShownDialogTakesOnlyItsOwnWindowsIdentifiedSensor)
{
    WindowContext& first = Window(0);
    WindowContext& second = Window(1);
    ResetWindow(first.Slot());
    ResetWindow(second.Slot());
    second.Record.Instrument.DeviceType = DeviceLumivane6;
    second.Record.Instrument.Serial = QStringLiteral("LV6-0042");
    InstStatusForm form;
    form.ShowFor(second);
    ASSERT_EQ(BoxText(form, "Serial_Box"), QStringLiteral("LV6-0042"));

    InstrumentIdentity sensor;
    sensor.DeviceType = DeviceCCorvo;
    sensor.Serial = QStringLiteral("CC-7");
    sensor.Firmware = QStringLiteral("2.10b");
    // While the dialog is on screen, a sensor found in another window must not replace what the
    // user is looking at. The same signal from the window it shows does replace the boxes, and the
    // index stays 1 both times.
    emit first.SensorIdentified(sensor);
    EXPECT_EQ(form.WindowIndex(), 1);
    EXPECT_EQ(BoxText(form, "Serial_Box"), QStringLiteral("LV6-0042"));
    emit second.SensorIdentified(sensor);
    EXPECT_EQ(form.WindowIndex(), 1);
    EXPECT_EQ(BoxText(form, "Device_Box"), DeviceTypeName(DeviceCCorvo));
    EXPECT_EQ(BoxText(form, "Serial_Box"), QStringLiteral("CC-7"));
    EXPECT_EQ(BoxText(form, "Status_Box"), QStringLiteral("Detected"));
    EXPECT_EQ(BoxText(form, "Firmware_Box"), QStringLiteral("2.10b"));
    form.hide();
    ResetWindow(first.Slot());
    ResetWindow(second.Slot());
}

TEST(InstStatusFormTest, FollowsTheStateDisplayOfTheWindowItShowsOnly)
{
    WindowContext& first = Window(0);
    WindowContext& second = Window(1);
    ResetWindow(first.Slot());
    ResetWindow(second.Slot());
    second.StatusControls.statusText = QStringLiteral("Stopped");
    InstStatusForm form;
    form.ShowFor(second);
    ASSERT_EQ(BoxText(form, "Status_Box"), QStringLiteral("Stopped"));

    // The signal carries no text; the dialog reads the window's status text when it arrives. The
    // text is therefore set before the signal is sent.
    first.StatusControls.statusText = QStringLiteral("Sampling");
    emit first.InstrumentStateChanged();
    EXPECT_EQ(BoxText(form, "Status_Box"), QStringLiteral("Stopped"));
    second.StatusControls.statusText = QStringLiteral("Waking");
    emit second.InstrumentStateChanged();
    EXPECT_EQ(BoxText(form, "Status_Box"), QStringLiteral("Waking"));
    // So does a search's text.
    emit first.ConnectStatusShown(QStringLiteral(" Searching"));
    EXPECT_EQ(BoxText(form, "Status_Box"), QStringLiteral("Waking"));
    // This signal brings its text along, so the window's own status text is not touched. The
    // leading blank is shown as it comes.
    emit second.ConnectStatusShown(QStringLiteral(" Searching"));
    EXPECT_EQ(BoxText(form, "Status_Box"), QStringLiteral(" Searching"));

    // Hidden, it keeps following its window.
    form.hide();
    // Hiding does not cut the connection, so the dialog is up to date when it is opened again.
    second.StatusControls.statusText = QStringLiteral("Sleeping");
    emit second.InstrumentStateChanged();
    EXPECT_EQ(BoxText(form, "Status_Box"), QStringLiteral("Sleeping"));
    ResetWindow(first.Slot());
    ResetWindow(second.Slot());
}

TEST(ClockAndStatusScreenshotTest, BothDialogsAtTwoFontSizes)
{
    WindowContext& window = Window(4);
    ResetWindow(window.Slot());
    window.Record.Instrument.DeviceType = DeviceLumivane6;
    window.Record.Instrument.Serial = QStringLiteral("LV6-0042");
    window.Record.Instrument.Firmware = QStringLiteral("1.81");
    window.Record.BaudRate = 19200;
    window.Record.CommPort = 1;
    for (const double scale : {1.0, 1.5}) {
        // The scale is set before the dialogs are built, so that they lay themselves out with it,
        // and it ends with each pass. Both dialogs are built anew for the second size.
        ScopedFontScale font(scale);
        const QString size = scale == 1.0 ? QStringLiteral("normal") : QStringLiteral("large");
        SetTimeDateForm clock(window, Tick);
        clock.show();
        clock.RefreshDisplay();
        EXPECT_FALSE(SaveFormPicture(&clock, QStringLiteral("SetTimeDateForm_") + size).isEmpty());
        EXPECT_EQ(LayoutFaults(&clock), QStringList());
        // The title bar shows the whole caption, with room for its buttons.
        QFont bold = clock.font();
        bold.setBold(true);
        // Title bars often use bold type, so the caption is measured in bold. Four times the
        // font's height is added for the buttons, which makes the reserve grow along with the font
        // scale.
        EXPECT_GE(clock.width(), QFontMetrics(bold).horizontalAdvance(clock.windowTitle()) +
                                     4 * QFontMetrics(clock.font()).height())
            << clock.width();
        InstStatusForm status;
        status.ShowFor(window);
        EXPECT_FALSE(SaveFormPicture(&status, QStringLiteral("InstStatusForm_") + size).isEmpty());
        EXPECT_EQ(LayoutFaults(&status), QStringList());
    }
    ResetWindow(window.Slot());
}

} // namespace
