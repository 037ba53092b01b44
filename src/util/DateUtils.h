#pragma once
// Dates as day numbers: days counted from 1899-12-30 00:00, the time of day as
// the fraction (25569 is 1970-01-01, 29221 is 1980-01-01).

#include <QDateTime>
#include <QString>
#include <cstdint>

enum class DeviceType : int32_t;

constexpr double DayNumber1970 = 25569.0;
constexpr double DayNumber1980 = 29221.0;
constexpr double SecondsPerDay = 86400.0;

// Calendar date plus time of day; parts out of their range carry into the next
// larger unit (month 13 is January of the next year, minute 60 the next hour).
// Throws ConversionError::InvalidArgument for a year outside 100..9999.
double DateSerial(int year, int month, int day);
double TimeSerial(int hour, int minute, int second);

// Conversions between day numbers and QDateTime (UTC, millisecond resolution).
// A day number that is not finite or lies beyond every date gives an invalid
// QDateTime.
QDateTime DayNumberToDateTime(double dayNumber);
double DateTimeToDayNumber(const QDateTime& dateTime);

// January 1 (00:00) of the year plus seconds / 86400 days.
double YearSecondsToDate(double seconds, int year);
// (date - January 1 of the year) * 86400 rounded to a whole second; throws
// ConversionError::Overflow beyond the 32-bit range.
int32_t DateToYearSeconds(double date, int year);

// A sensor's date text ("12/31/15 23:59:59", "1/2/99 3:04") or a bare count of
// seconds from 1970-01-01 (Lumivane types) or 1980-01-01 (every other type).
// Never fails: a part that cannot be read keeps its value, 0 at worst.
double ParseInstrumentDateTime(const QString& text, DeviceType deviceType);

// The present local date and time as a day number.
double NowDayNumber();

// A sensor's clock, as it answers a clock query: "06/15/05 10:20:30". The
// sensors write month/day/year whatever the regional date order of the PC,
// the year with two digits (or four), the time in 24 hours, the seconds
// possibly left out; date and time may come in either order. False, with the
// day number unchanged, when the text is not exactly a valid date and time.
bool ParseSensorClockText(const QString& text, double& dayNumber);
