/*
 * Decides whether a sensor's calibration is old enough to remind the user. CheckCalReminder tests
 * the age first, then the date stored under the serial number, and hands the view the text
 * together with the same now. The check itself stores no new date: NextRemindDate works one out
 * and SaveRemindDate keeps it.
 */
#include "instrument/connection/CalReminder.h"

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowView.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"
#include "util/SettingsStore.h"

#include <QDateTime>
#include <cmath>

namespace {

const QString RemindDateKey = QStringLiteral("RemindDate");
const QString StoredFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

} // namespace

double CurrentDayNumber()
{
    return DateTimeToDayNumber(QDateTime::currentDateTime());
}

double ReadRemindDate(const QString& serial)
{
    const QString text = GetSetting(serial, RemindDateKey).trimmed();
    const QDateTime stored = QDateTime::fromString(text, Qt::ISODate);
    if (!stored.isValid())
        return 0;
    // The wall-clock time as written, whatever zone the text may name.
    return DateTimeToDayNumber(QDateTime(stored.date(), stored.time(), Qt::UTC));
}

void SaveRemindDate(const QString& serial, double date)
{
    // The format has no fraction of a second, so a saved date can read back slightly earlier.
    SaveSetting(serial, RemindDateKey, DayNumberToDateTime(date).toString(StoredFormat));
}

double NextRemindDate(double now, ReminderInterval interval)
{
    switch (interval) {
    case ReminderInterval::OneWeek:
        return now + 7;
    case ReminderInterval::OneMonth:
        return now + 30;
    case ReminderInterval::ThreeMonths:
        return now + 90;
    case ReminderInterval::OneDay:
        break;
    }
    // OneDay ends here, as does a value outside the enum.
    return now + 1;
}

bool CalReminderDue(double calTime, const QString& serial, double now)
{
    // The negated comparisons make a NaN time count as not due; an age of exactly 180 days does
    // not remind yet.
    if (!(calTime > 0) || !(now - calTime > CalibrationAgeLimitDays))
        return false;
    return now > ReadRemindDate(serial);
}

QString CalReminderMessage(double calTime, double now)
{
    // An age of 200.5 days gives 200, 201.5 gives 202; 180.3 is due but reads as 180.
    const double days = std::nearbyint(now - calTime); // halves to even
    return QStringLiteral("The calibration stored in this instrument is ") + DoubleToText(days) +
           QStringLiteral(" days old.  Varkon Labs recommends calibration every six months or 200 hours of "
                          "operation.");
}

bool CheckCalReminder(WindowView& view, const CalibrationDataClass& calibration, double now)
{
    if (!CalReminderDue(calibration.CalTime, calibration.SerialNum, now))
        return false;
    view.ShowCalReminder(calibration.SerialNum, CalReminderMessage(calibration.CalTime, now), now);
    return true;
}
