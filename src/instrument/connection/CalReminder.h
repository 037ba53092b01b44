#pragma once
// The calibration reminder: a sensor whose stored calibration is more than
// 180 days old makes the connection show a reminder, and the user chooses
// when to be reminded again. The next date is kept per serial number, as the
// setting "RemindDate" of a section named after the serial number.
//
// Dates are day numbers (DateUtils.h) of the local wall-clock time. The stored
// date is written as an ISO date and time ("2024-03-01T14:05:00"), which
// reads back the same whatever the regional format; a stored text in any other
// form counts as no reminder date, so the reminder is due rather than put off
// by a misread date.

#include <QString>

class CalibrationDataClass;
class WindowView;

inline constexpr double CalibrationAgeLimitDays = 180;

// The choices of the reminder dialog, in its order.
enum class ReminderInterval { OneDay = 0, OneWeek = 1, OneMonth = 2, ThreeMonths = 3 };

// Now, as a day number of the local wall-clock time.
double CurrentDayNumber();

// The stored next reminder date of a serial number; 0 (1899-12-30) when none
// is stored or the stored text is not an ISO date and time.
double ReadRemindDate(const QString& serial);
void SaveRemindDate(const QString& serial, double date);

// now plus 1, 7, 30 or 90 days.
double NextRemindDate(double now, ReminderInterval interval);

// Whether a calibration made at calTime reminds now: it has a time, is more
// than 180 days old, and the stored reminder date of its serial number has
// passed.
bool CalReminderDue(double calTime, const QString& serial, double now);

// The reminder's text, with the age in whole days.
QString CalReminderMessage(double calTime, double now);

// The check a connection makes once the calibration has been read out of the
// sensor: shows the reminder on the connecting window's view when it is due
// (WindowView::ShowCalReminder, which returns when it has closed) and returns
// whether it did.
bool CheckCalReminder(WindowView& view, const CalibrationDataClass& calibration,
                      double now = CurrentDayNumber());
