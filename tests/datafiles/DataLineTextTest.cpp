#include "datafiles/DataLineText.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

QByteArray Double(double value)
{
    QByteArray text;
    AppendDouble(text, value);
    return text;
}

QByteArray Single(double value)
{
    QByteArray text;
    AppendSingle(text, value);
    return text;
}

TEST(DataLineText, DoublesKeepFifteenDigits)
{
    const std::pair<double, const char*> cases[] = {
        {42230.5, "42230.5"},
        {42230.5 + 2 * 1.1574074074074073E-05, "42230.5000231481"},
        {0, "0"},
        {-0.25, "-0.25"},
        {1e-7, "1e-07"},
        {123456789012345678.0, "1.23456789012346e+17"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Double(value), text) << value;
}

TEST(DataLineText, SinglesAreRoundedToSevenDigits)
{
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333"},
        {8.74, "8.74"},
        {-1.4767821e-06, "-1.476782e-06"},
        {1234567.89, "1234568"},
        {3.4e38, "3.4e+38"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Single(value), text) << value;
}

// A value that cannot be computed, or that a single-precision column cannot
// hold, still gives a number, so the line keeps all its columns.
TEST(DataLineText, ValuesThatCannotBeWrittenBecomeTheMarker)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double value : {1e308, -1e308, inf, -inf, nan, 3.5e38, 1.75e305})
        EXPECT_EQ(Single(value), DatNotComputedText) << value;
    for (double value : {inf, nan})
        EXPECT_EQ(Double(value), DatNotComputedText) << value;
    EXPECT_EQ(Double(1e308), "1e+308");
}

TEST(DataLineText, NumbersUseAPointWhateverTheRegionalFormat)
{
    ScopedLocale comma(DecimalCommaLocale());
    QByteArray text;
    AppendDoubleField(text, 0.5);
    AppendSingleField(text, 2.25);
    AppendIntegerField(text, -12);
    AppendSingle(text, 1000000);
    AppendLineEnd(text);
    EXPECT_EQ(text, "0.5,2.25,-12,1000000\r\n");
}

} // namespace
