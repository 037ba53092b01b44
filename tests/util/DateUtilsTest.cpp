/*
 * Checks the conversions between calendar dates, day numbers and the date texts that sensors send.
 * A day number is a double that counts days from 30 December 1899, with the time of day as its
 * fraction; most checks turn it into a UTC QDateTime to compare it. ParseInstrumentDateTime also
 * takes the device type, because a bare count of seconds starts in 1970 for some models and in
 * 1980 for others.
 */
#include "util/DateUtils.h"
#include "util/InstUtils.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// UTC keeps the expected values independent of the time zone and daylight saving of the machine
// that runs the tests.
QDateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

TEST(DayNumbers, EpochsAndCalendarCarry)
{
    EXPECT_DOUBLE_EQ(DateSerial(1970, 1, 1), 25569);
    EXPECT_DOUBLE_EQ(DateSerial(1980, 1, 1), 29221);
    EXPECT_DOUBLE_EQ(DateSerial(1899, 12, 30), 0);
    EXPECT_DOUBLE_EQ(DateSerial(2015, 13, 1), DateSerial(2016, 1, 1));
    // Day 0 is the day before the first of the month, which in the leap year 2016 is 29 February.
    EXPECT_DOUBLE_EQ(DateSerial(2016, 3, 0), DateSerial(2016, 2, 29));
    EXPECT_DOUBLE_EQ(DateSerial(2016, 0, 1), DateSerial(2015, 12, 1));
    EXPECT_DOUBLE_EQ(TimeSerial(0, 60, 0), TimeSerial(1, 0, 0));
    EXPECT_THROW(DateSerial(10000, 1, 1), std::exception);
    // The fraction for 23:59:59 has no exact double, so the conversion has to round to reach the
    // full second.
    EXPECT_EQ(DayNumberToDateTime(DateSerial(2015, 12, 31) + TimeSerial(23, 59, 59)),
              Utc(2015, 12, 31, 23, 59, 59));
    EXPECT_DOUBLE_EQ(DateTimeToDayNumber(Utc(1980, 1, 1)), 29221);
    // A damaged file's day number gives no date rather than an overflow.
    EXPECT_FALSE(DayNumberToDateTime(2.4e14).isValid());
    EXPECT_FALSE(DayNumberToDateTime(-2.4e14).isValid());
    EXPECT_FALSE(DayNumberToDateTime(std::nan("")).isValid());
}

TEST(DayNumbers, YearSeconds)
{
    // Seconds count from the start of 1 January, so one full day, 86400, is already 2 January.
    EXPECT_DOUBLE_EQ(YearSecondsToDate(86400, 1998), DateSerial(1998, 1, 2));
    EXPECT_EQ(DateToYearSeconds(DateSerial(1998, 1, 2) + TimeSerial(0, 0, 1), 1998), 86401);
    // The 130 years make about 4.1 billion seconds, more than a signed 32-bit integer holds.
    EXPECT_THROW(DateToYearSeconds(DateSerial(2100, 1, 1), 1970), std::exception);
}

TEST(InstrumentDates, ParsesSensorTexts)
{
    // Two-digit years from 70 on belong to the 1900s and lower ones to the 2000s; 115 counts from
    // 1900 and gives 2015, while 199 stays as it is. A date needs two slashes, so "5/" is read as
    // 5 seconds. Text without digits gives the start of the model's own count.
    const struct {
        const char* text;
        DeviceType type;
        QDateTime expected;
    } cases[] = {
        {"12/31/15 23:59:59", DeviceLumivane6, Utc(2015, 12, 31, 23, 59, 59)},
        {"12/31/15 23:59:59", DeviceNerio4, Utc(2015, 12, 31, 23, 59, 59)},
        {"1/2/99 3:04", DeviceACorvo, Utc(1999, 1, 2, 3, 4)},
        {"1/2/69", DeviceUnknown, Utc(2069, 1, 2)},
        {"1/2/70", DeviceUnknown, Utc(1970, 1, 2)},
        {"1/2/115", DeviceUnknown, Utc(2015, 1, 2)},
        {"1/2/199", DeviceUnknown, Utc(199, 1, 2)},
        {"1/2/2024 10:20:30 extra", DeviceUnknown, Utc(2024, 1, 2, 10, 20, 30)},
        {"On 13/1/15", DeviceUnknown, Utc(2016, 1, 1)}, // month 13 carries

        {"3600", DeviceLumivane2, Utc(1970, 1, 1, 1)},
        {"3600", DeviceCCorvo, Utc(1980, 1, 1, 1)},
        {"3600", DeviceFathra2, Utc(1980, 1, 1, 1)},
        {"3600", DeviceUnmatched, Utc(1980, 1, 1, 1)},
        {"t=86400.5", DeviceLumivane4, Utc(1970, 1, 2, 0, 0, 0, 500)},
        {"5/", DeviceLumivane6, Utc(1970, 1, 1, 0, 0, 5)},
        {"12/31/15", DeviceUnknown, Utc(2015, 12, 31)},
        {"no date here", DeviceLumivane6, Utc(1970, 1, 1)},
        {"no date here", DeviceXCorvo, Utc(1980, 1, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayNumberToDateTime(ParseInstrumentDateTime(QString::fromLatin1(c.text), c.type)),
                  c.expected)
            << c.text;
    }
}

// DateSerial throws for a year past the calendar, but the parser must not, since its text comes
// from a device. 99 hours are 4 days and 3 hours, which moves 2 January to 03:30 on 6 January.
TEST(InstrumentDates, BadPartsNeverFail)
{
    // An overflowing year is skipped (0, which the century rule makes 2000);
    // a year beyond the calendar leaves the whole result at 0.
    EXPECT_EQ(DayNumberToDateTime(ParseInstrumentDateTime("1/1/9999999", DeviceUnknown)), Utc(2000, 1, 1));
    EXPECT_DOUBLE_EQ(ParseInstrumentDateTime("1/1/32767", DeviceUnknown), 0);
    // The hour is read from two characters before the colon; 99 hours carry.
    EXPECT_EQ(DayNumberToDateTime(ParseInstrumentDateTime("1/2/15 99999:30", DeviceUnknown)),
              Utc(2015, 1, 6, 3, 30));
    // A colon at the start: no hour.
    EXPECT_EQ(DayNumberToDateTime(ParseInstrumentDateTime(":5 1/2/15", DeviceUnknown)),
              Utc(2015, 1, 2, 0, 5));
}

} // namespace
