#pragma once
// A calibration's time as the viewer and the comparison show it, in the
// user's regional date and time formats.

#include <QString>

// True for a day number from the year 100 to the end of the year 9999, the
// days a date text can show.
bool IsCalendarDay(double dayNumber);

// The date of a day number in the regional short date format.
QString RegionalDateText(double dayNumber);
// The time of day of a day number in the regional long time format, without
// a time zone: a calibration's time carries none.
QString RegionalLongTimeText(double dayNumber);
// Two-digit month, day and year and the 24-hour time with seconds, with the
// regional date and time separators ("03/05/15 09:07:03"); "" for a day
// number that names no calendar day.
QString CalTimeText(double dayNumber);
