/*
 * Turns sensor date texts, calendar parts and QDateTime values into day numbers and back.
 * DateSerial is the common base: it carries months and days, checks the range and takes the day
 * count from DaysFromCivil, while TimeSerial supplies the fraction of a day. Sensor texts take two
 * routes: ParseInstrumentDateTime is lenient and falls back to a count of seconds,
 * ParseSensorClockText is strict and accepts only whole, valid tokens. No state is kept and no
 * zone is applied: a day number holds wall time.
 */
#include "util/DateUtils.h"

#include "util/ConversionUtils.h"
#include "util/InstUtils.h"

#include <cmath>
#include <optional>

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Years are counted from March, so the leap day comes last and the month lengths follow one
    // formula. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
    // 135080 - 719468 is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// C++ division cuts toward zero, but a month before January must borrow a year: -1 / 12 is 0,
// while FloorDiv(-1, 12) is -1.
int64_t FloorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// IntegerFromText of the text from a 1-based position; nullopt where the
// position is before the text or the number overflows.
std::optional<int> IntegerAt(const QString& text, qsizetype position)
{
    if (position < 1)
        return std::nullopt;
    try {
        return IntegerFromText(QStringView(text).mid(position - 1));
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// 69 gives 2069, 70 gives 1970 and 105 gives 2005; from 199 on the year is taken as written.
int CenturyRule(int year)
{
    if (year < 70)
        return year + 2000;
    if (year < 199)
        return year + 1900;
    return year;
}

// The parts of "a/b/c" or "a:b[:c]": digits only, each at most four.
std::optional<QList<int>> NumberParts(QStringView token, QChar separator, int minParts, int maxParts)
{
    const QList<QStringView> parts = token.split(separator);
    if (parts.size() < minParts || parts.size() > maxParts)
        return std::nullopt;
    QList<int> numbers;
    for (const QStringView part : parts) {
        if (part.isEmpty() || part.size() > 4)
            return std::nullopt;
        int value = 0;
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
        }
        numbers << value;
    }
    return numbers;
}

std::optional<double> ClockDate(QStringView token)
{
    const auto parts = NumberParts(token, u'/', 3, 3);
    if (!parts)
        return std::nullopt;
    const int month = (*parts)[0];
    const int day = (*parts)[1];
    // The count of digits decides, not the value: "05" is 2005, while "0005" stays 5 and is
    // refused below.
    const int year = token.split(u'/').last().size() <= 2 ? CenturyRule((*parts)[2]) : (*parts)[2];
    const QDate date(year, month, day);
    // DateSerial would carry 02/30 into March and throws for a year under 100, so both are refused
    // first.
    if (!date.isValid() || year < 100)
        return std::nullopt;
    return DateSerial(year, month, day);
}

std::optional<double> ClockTime(QStringView token)
{
    const auto parts = NumberParts(token, u':', 2, 3);
    if (!parts)
        return std::nullopt;
    const int hour = (*parts)[0];
    const int minute = (*parts)[1];
    const int second = parts->size() > 2 ? (*parts)[2] : 0;
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return TimeSerial(hour, minute, second);
}

} // namespace

double DateSerial(int year, int month, int day)
{
    // Month 0 of 2016 has index -1, which gives y 2015 and m 12.
    const int64_t monthIndex = static_cast<int64_t>(month) - 1;
    const int64_t y = year + FloorDiv(monthIndex, 12);
    const int64_t m = monthIndex - FloorDiv(monthIndex, 12) * 12 + 1;
    if (y < 100 || y > 9999)
        throw ConversionError(ConversionError::InvalidArgument, "invalid date");
    // The day is added as an offset, so day 0 is the last day of the month before; the range is
    // checked again because days can carry past either end.
    const int64_t days = DaysFromCivil(y, m, 1) + (day - 1);
    if (days < DaysFromCivil(100, 1, 1) || days > DaysFromCivil(9999, 12, 31))
        throw ConversionError(ConversionError::InvalidArgument, "invalid date");
    return static_cast<double>(days) + DayNumber1970;
}

double TimeSerial(int hour, int minute, int second)
{
    const double seconds = hour * 3600.0 + minute * 60.0 + second;
    return seconds / SecondsPerDay;
}

QDateTime DayNumberToDateTime(double dayNumber)
{
    const double msSince1970 = std::round((dayNumber - DayNumber1970) * SecondsPerDay * 1000.0);
    // A day number from a damaged file may lie beyond every date: no date then.
    constexpr double Limit = 9.0e18;
    // The limit lies below 2^63, about 9.22e18, so the cast below stays within qint64.
    if (!std::isfinite(msSince1970) || std::fabs(msSince1970) > Limit)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msSince1970), Qt::UTC);
}

double DateTimeToDayNumber(const QDateTime& dateTime)
{
    QDateTime utc = dateTime;
    utc.setTimeSpec(Qt::UTC); // day numbers carry no zone: keep the wall time
    return static_cast<double>(utc.toMSecsSinceEpoch()) / (SecondsPerDay * 1000.0) + DayNumber1970;
}

double YearSecondsToDate(double seconds, int year)
{
    return DateSerial(year, 1, 1) + seconds / SecondsPerDay;
}

int32_t DateToYearSeconds(double date, int year)
{
    return RoundToInt32((date - DateSerial(year, 1, 1)) * SecondsPerDay);
}

double ParseInstrumentDateTime(const QString& text, DeviceType deviceType)
{
    // Positions are 1-based as the sensors' texts are described; 0 = absent.
    const qsizetype p1 = text.indexOf(u'/') + 1;
    const qsizetype p2 = p1 > 0 ? text.indexOf(u'/', p1) + 1 : 0;

    if (p1 > 1 && p2 > p1 + 1) {
        int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
        // The month starts at most two characters before the slash; in "1/2/99" p1 is 2, and p1 -
        // 2 would lie before the text.
        if (auto v = IntegerAt(text, p1 == 2 ? 1 : p1 - 2))
            month = *v;
        if (auto v = IntegerAt(text, p1 + 1))
            day = *v;
        if (auto v = IntegerAt(text, p2 + 1))
            year = *v;
        // A year that could not be read is still 0 here and so becomes 2000.
        year = CenturyRule(year);

        const qsizetype t1 = text.indexOf(u':') + 1;
        if (t1 > 0) {
            const qsizetype t2 = text.indexOf(u':', t1) + 1;
            if (auto v = IntegerAt(text, t1 - 2))
                hour = *v;
            if (auto v = IntegerAt(text, t1 + 1))
                minute = *v;
            if (t2 > 0) {
                if (auto v = IntegerAt(text, t2 + 1))
                    second = *v;
            }
        }
        try {
            return DateSerial(year, month, day) + TimeSerial(hour, minute, second);
        } catch (const ConversionError&) {
            return 0;
        }
    }

    const double seconds = NumberFromFirstDigit(text);
    // A count of 86400 is day 25570 for a Lumivane type and 29222 for the others.
    const double epoch = IsLumivane(deviceType) ? DayNumber1970 : DayNumber1980;
    return seconds / SecondsPerDay + epoch;
}

double NowDayNumber()
{
    return DateTimeToDayNumber(QDateTime::currentDateTime());
}

bool ParseSensorClockText(const QString& text, double& dayNumber)
{
    const QList<QStringView> tokens = QStringView(text).trimmed().split(u' ', Qt::SkipEmptyParts);
    if (tokens.size() != 2)
        return false;
    const bool dateFirst = tokens[0].contains(u'/');
    const auto date = ClockDate(dateFirst ? tokens[0] : tokens[1]);
    const auto time = ClockTime(dateFirst ? tokens[1] : tokens[0]);
    if (!date || !time)
        return false;
    dayNumber = *date + *time;
    return true;
}
