/*
 * Turns day numbers into date and time text with the user's QLocale, read anew on each call;
 * CalTimeText checks the range first, while the other two convert whatever they are given.
 */
#include "calview/CalendarTexts.h"

#include "datafiles/DatFileHeader.h"
#include "util/DateUtils.h"

#include <QLocale>

namespace {

constexpr double FirstCalendarDay = -657434; // January 1 of the year 100
constexpr double EndOfCalendar = 2958466;    // January 1 of the year 10000

// The regional long time format without its zone ("t"), outside quoted text.
QString LongTimeFormatWithoutZone()
{
    const QString format = QLocale().timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        // In "HH:mm 'at' t" the quoted t stays and the last one goes, leaving a blank for
        // trimmed(). A doubled quote flips the state twice and so changes nothing.
        if (quoted || c != u't')
            kept += c;
    }
    return kept.trimmed();
}

} // namespace

bool IsCalendarDay(double dayNumber)
{
    return dayNumber >= FirstCalendarDay && dayNumber < EndOfCalendar;
}

QString RegionalDateText(double dayNumber)
{
    return QLocale().toString(DayNumberToDateTime(dayNumber).date(), QLocale::ShortFormat);
}

QString RegionalLongTimeText(double dayNumber)
{
    return QLocale().toString(DayNumberToDateTime(dayNumber).time(), LongTimeFormatWithoutZone());
}

QString CalTimeText(double dayNumber)
{
    return IsCalendarDay(dayNumber) ? CreationDateText(DayNumberToDateTime(dayNumber)) : QString();
}
