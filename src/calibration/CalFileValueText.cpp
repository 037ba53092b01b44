/*
 * Formats calibration values as text. The number forms differ only in rounding and digit count,
 * while the two date forms first turn a day number into a UTC instant and then share one bracket
 * layout. Nothing here keeps state, so the calls can come in any order.
 */
#include "calibration/CalFileValueText.h"

#include "util/ConversionUtils.h"
#include "util/DateUtils.h"

#include <QDateTime>
#include <cmath>

namespace {

QString WithoutLeadingZero(QString text)
{
    // "0.25" becomes ".25" and "-0.25" becomes "-.25"; a plain "0" has no point after it and
    // stays.
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

// month/day/year hours:minutes:seconds; the year within its century.
QString BracketDateText(const QDateTime& instant, bool twoDigitDay)
{
    const QDate date = instant.date();
    const QTime time = instant.time();
    // The remainder of a negative year is negative in C++, so 100 is added: -1 gives 99.
    const int year = ((date.year() % 100) + 100) % 100;
    return TwoDigits(date.month()) + u'/' +
           (twoDigitDay ? TwoDigits(date.day()) : QString::number(date.day())) + u'/' + TwoDigits(year) +
           u' ' + TwoDigits(time.hour()) + u':' + TwoDigits(time.minute()) + u':' + TwoDigits(time.second());
}

QDateTime InstantOfDayNumber(double dayNumber)
{
    // Day 25569 is 1970-01-01, so 25569.5 is noon of that day.
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    if (!std::isfinite(dayNumber))
        return epoch;
    // Whole seconds, so that the text shows the instant the seconds count names.
    const double seconds = std::nearbyint(dayNumber * SecondsPerDay);
    constexpr double limit = 3.0e11; // beyond the years any date type can show
    // Clamped before the cast, because converting a double outside the range of qint64 is
    // undefined.
    return epoch.addSecs(static_cast<qint64>(std::fmax(-limit, std::fmin(limit, seconds))));
}

} // namespace

QString R6Text(double value)
{
    return DoubleToInvariantText(RoundToSignificant(value, 6));
}

QString DText(double value)
{
    return DoubleToInvariantText(value);
}

QString PText(float value)
{
    return WithoutLeadingZero(QString::number(static_cast<double>(value), 'g', 7));
}

QString PText(double value)
{
    return DoubleToInvariantText(value);
}

QString PText(int32_t value)
{
    return QString::number(value);
}

QString CalTimeText(double calTime, bool corvoLayout)
{
    const QDateTime instant = InstantOfDayNumber(calTime);
    const QDateTime epoch(corvoLayout ? QDate(1980, 1, 1) : QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
    // Day 25569.5 gives "43200 (01/1/70 12:00:00)" in the layout with the 1970 epoch.
    return QString::number(epoch.secsTo(instant)) + u' ' + u'(' + BracketDateText(instant, corvoLayout) +
           u')';
}

QString ModificationTimeText(double dayNumber)
{
    return BracketDateText(InstantOfDayNumber(dayNumber), true);
}
