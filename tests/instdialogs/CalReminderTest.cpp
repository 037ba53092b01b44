// The calibration reminder: when a connection reminds of an old calibration,
// and what the reminder dialog stores for the next time, per serial number.

#include "instrument/connection/CalReminder.h"
#include "calibration/CalibrationDataClass.h"
#include "instdialogs/forms/CalReminderForm.h"
#include "instrument/WindowView.h"
#include "support/ModalDriver.h"
#include "support/TestEnvironment.h"
#include "util/DateUtils.h"
#include "util/SettingsStore.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// 2024-06-15 12:00, a fixed "now" for the rules.
const double Now = DateSerial(2024, 6, 15) + 0.5;
// The serial number is also the settings section that holds "RemindDate", which is what keeps the
// reminders of different sensors apart.
const QString Serial = QStringLiteral("LV6-0123");

// The connecting window as the reminder sees it: it shows the dialog, as the
// main window does, and notes the serial number it was shown for.
class ReminderView : public WindowView {
public:
    void ShowCalReminder(const QString& serial, const QString& message, double now) override
    {
        shown.append(serial);
        ShowCalReminderForm(serial, message, now);
    }

    QStringList shown;
};

class CalReminderTest : public ::testing::Test {
protected:
    void SetUp() override { ClearAllSettings(); }
    void TearDown() override { ClearAllSettings(); }

    static CalibrationDataClass Calibration(double ageDays, const QString& serial = Serial)
    {
        CalibrationDataClass calibration;
        calibration.SerialNum = serial;
        // An age of 0 stands for a calibration without a time and gives CalTime 0. Any positive
        // age counts back from Now, so 200 gives Now - 200.
        calibration.CalTime = ageDays > 0 ? Now - ageDays : 0;
        return calibration;
    }

    // Connects with a calibration of the given age; the reminder, if shown,
    // is answered with the given option (or left with its close box).
    bool Connect(const CalibrationDataClass& calibration, std::optional<int> option)
    {
        // The step is set up before the check because the dialog blocks CheckCalReminder until it
        // is closed. If no reminder is due the step is never used, and Connect just returns false.
        const ModalStep modal = OnNextModal([option](QDialog* dialog) {
            if (!option) {
                dialog->close();
                return;
            }
            dialog->findChild<QRadioButton*>(QStringLiteral("ReminderOption_%1").arg(*option))->click();
            dialog->findChild<QPushButton*>(QStringLiteral("CloseButton"))->click();
        });
        return CheckCalReminder(view, calibration, Now);
    }

    ReminderView view;
    // An alias into view, so it must be declared after it. Clearing it clears the view's own list.
    QStringList& shown = view.shown;
};

// The age limit is exclusive: 180 days is not yet due, 181 is. A stored date holds the reminder
// back down to the time of day, so 18:00 on the same day still postpones it at noon. Text that is
// not an ISO date counts as no date: "2024-07-01" postpones, but the same day written as "7/1/2024
// 12:00:00 PM" leaves the reminder due.
TEST_F(CalReminderTest, RemindsOnlyOfACalibrationOlderThan180DaysWhoseDateHasPassed)
{
    struct Case {
        const char* what;
        double ageDays;     // 0: the calibration has no time
        const char* stored; // "RemindDate" text; nullptr for none
        bool due;
    };
    const Case cases[] = {
        {"young calibration", 100, nullptr, false},
        {"exactly 180 days", 180, nullptr, false},
        {"older, never reminded", 181, nullptr, true},
        {"no calibration time", 0, nullptr, false},
        {"postponed to tomorrow", 400, "2024-06-16T12:00:00", false},
        {"postponed to later today", 400, "2024-06-15T18:00:00", false},
        {"reminder date passed", 400, "2024-06-14T12:00:00", true},
        {"date only", 400, "2024-07-01", false},
        {"regional text is no date", 400, "7/1/2024 12:00:00 PM", true},
        {"day-first text is no date", 400, "01.07.2024 12:00:00", true},
        {"empty", 400, "", true},
        {"garbage", 400, "soon", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a row that stores nothing would still see the date of an earlier row.
        ClearAllSettings();
        // nullptr leaves the setting out altogether, while "" stores an empty one. Both must count
        // as never postponed.
        if (c.stored)
            SaveSetting(Serial, QStringLiteral("RemindDate"), QString::fromLatin1(c.stored));
        EXPECT_EQ(CalReminderDue(c.ageDays > 0 ? Now - c.ageDays : 0, Serial, Now), c.due);
    }
}

// The age is rounded to the nearest day, not cut off: 200.4 days reads as 200 and 365.6 as 366.
TEST_F(CalReminderTest, TheMessageGivesTheAgeInWholeDays)
{
    EXPECT_EQ(
        CalReminderMessage(Now - 200.4, Now),
        "The calibration stored in this instrument is 200 days old.  Varkon Labs recommends calibration "
        "every six months or 200 hours of operation.");
    EXPECT_TRUE(CalReminderMessage(Now - 365.6, Now).contains(" 366 days old."));
}

// Options 0 to 3 postpone by 1, 7, 30 and 90 days. Leaving by the close box stores one day as
// well, because the first option is preset. For option 1 the date is 22 June 2024, 12:00.
TEST_F(CalReminderTest, EachChoiceStoresItsDateAndPutsTheReminderOffUntilThen)
{
    const struct {
        std::optional<int> option; // nullptr: closed with the close box
        double days;
    } choices[] = {{0, 1}, {1, 7}, {2, 30}, {3, 90}, {std::nullopt, 1}};
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.days);
        ClearAllSettings();
        shown.clear();
        ASSERT_TRUE(Connect(Calibration(200), choice.option));
        EXPECT_EQ(shown, QStringList{Serial});
        // The date is stored as text with whole seconds, so it may differ from the computed one by
        // up to a second.
        EXPECT_NEAR(ReadRemindDate(Serial), Now + choice.days, 1.0 / SecondsPerDay);
        // Until that date the same sensor connects without a reminder.
        EXPECT_FALSE(CalReminderDue(Now - 200, Serial, Now + choice.days - 0.01));
        // 0.01 day is a little over 14 minutes. The two checks lie that far before and after the
        // stored date, so they pin down the moment at which the reminder comes back.
        EXPECT_TRUE(CalReminderDue(Now - 200, Serial, Now + choice.days + 0.01));
    }
}

TEST_F(CalReminderTest, APostponedReminderLeavesOtherSerialNumbersDue)
{
    ASSERT_TRUE(Connect(Calibration(300), 3));
    // The second connection happens at the same moment, well inside the 90 days chosen before, so
    // no dialog opens and the option passed here is never clicked.
    EXPECT_FALSE(Connect(Calibration(300), 0));
    EXPECT_TRUE(Connect(Calibration(300, QStringLiteral("LV6-0456")), 0));
    EXPECT_EQ(shown, (QStringList{Serial, QStringLiteral("LV6-0456")}));
}

TEST_F(CalReminderTest, AYoungCalibrationShowsNothingAndStoresNothing)
{
    // Called directly, not through Connect, since no dialog is expected that would need an answer.
    EXPECT_FALSE(CheckCalReminder(view, Calibration(30), Now));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(HasSetting(Serial, QStringLiteral("RemindDate")));
}

TEST_F(CalReminderTest, TheStoredDateReadsBackTheSameUnderEveryRegionalFormat)
{
    const double date = DateSerial(2024, 12, 31) + TimeSerial(23, 59, 30);
    for (const QLocale& locale :
         {QLocale::c(), DecimalCommaLocale(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        // Changes the regional format for one pass only. The stored text must come out the same
        // each time, so that a date saved under one format can be read under another.
        ScopedLocale regional(locale);
        SaveRemindDate(Serial, date);
        EXPECT_EQ(GetSetting(Serial, QStringLiteral("RemindDate")), "2024-12-31T23:59:30");
        EXPECT_NEAR(ReadRemindDate(Serial), date, 1e-9);
    }
}

TEST_F(CalReminderTest, TheDialogShowsTheMessageAndStartsAtOneDay)
{
    CalReminderForm form(Serial, CalReminderMessage(Now - 250, Now), Now);
    EXPECT_EQ(form.windowTitle(), "Calibration Due");
    EXPECT_EQ(form.findChild<QLabel*>("MessageText")->text(), CalReminderMessage(Now - 250, Now));
    EXPECT_TRUE(form.findChild<QRadioButton*>("ReminderOption_0")->isChecked());
    EXPECT_EQ(form.ChosenInterval(), ReminderInterval::OneDay);
    EXPECT_TRUE(form.findChild<QPushButton*>("CloseButton")->isDefault());
    // Esc closes it too, and stores the date.
    form.show();
    // The key press needs a window that is really on screen. Esc takes another way out of the
    // dialog than the Close button, yet it must store the preset one day too.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // The tolerance is far below a second. It holds because Now + 1 falls on a whole second, so
    // the stored text loses nothing.
    EXPECT_NEAR(ReadRemindDate(Serial), Now + 1, 1e-9);
}

} // namespace
