#include "datafiles/DataLineText.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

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

namespace {

// The single-precision text is built by hand for speed; it must be the text
// the general format of the standard library gives, for every single.
TEST(DataLineText, SinglesMatchTheStandardGeneralFormat)
{
    auto standard = [](float value) {
        char buffer[32];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
        return QByteArray(buffer, result.ptr - buffer);
    };
    std::vector<float> values;
    for (int e = -12; e <= 8; ++e) {
        const float power = std::pow(10.0f, float(e));
        for (float step : {1.0f, 9.9999995f, 9.999999f, 1.0000001f, 5.0f, 1.2345675f, 8.388608f, 3.1415927f})
            for (float v = power * step, i = 0; i < 4; ++i, v = std::nextafter(v, 1e30f))
                values.push_back(v);
    }
    for (float tie : {1234567.5f, 0.5f, 2.5f, 8388607.5f, 1.25e-7f, 123.45675f})
        values.push_back(tie);
    // The singles just below each power of ten, whose decade is the one below.
    for (int e = -10; e <= 7; ++e)
        values.push_back(std::nextafter(std::pow(10.0f, float(e)), 0.0f));
    uint32_t bits = 12345;
    for (int i = 0; i < 200000; ++i) {
        bits = bits * 1664525u + 1013904223u; // a fixed pseudo-random walk over all singles
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            values.push_back(value);
    }
    // As many again from 1E-11 to 1E+8, where a column's values lie and the
    // digits are worked out by hand: every digit count, form and rounding.
    const uint32_t from = std::bit_cast<uint32_t>(1e-11f);
    const uint32_t span = std::bit_cast<uint32_t>(1e8f) - from;
    for (int i = 0; i < 200000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        values.push_back(std::bit_cast<float>((from + bits % span) | (bits & 0x80000000u)));
    }
    int mismatches = 0;
    for (float value : values) {
        QByteArray text;
        AppendSingle(text, value);
        if (text != standard(value) && ++mismatches < 10)
            ADD_FAILURE() << std::hexfloat << value << ": " << text.toStdString() << " vs "
                          << standard(value).toStdString();
    }
    EXPECT_EQ(mismatches, 0);
}

// The shortest text that reads back as the same single is not the file's
// text: it may need 8 or 9 digits where the file keeps 7, and where the
// singles lie further apart than the seventh digit (just below 1E-9, 1E-6 and
// 1E-3) a shorter text can read back as the single while the single rounded
// to 7 digits is another number.
TEST(DataLineText, SinglesAreRoundedNotWrittenInTheirShortestForm)
{
    const std::pair<float, const char*> cases[] = {
        {0x1.99999cp-4f, "0.1"},             // shortest 0.10000001
        {0x1.0262ap-34f, "5.875e-11"},       // shortest 5.8750005e-11
        {0x1.003d1p-34f, "5.82619e-11"},     // shortest 5.8261895e-11
        {0x1.000614p-30f, "9.314089e-10"},   // shortest 9.31409e-10
        {0x1.000626p-30f, "9.314099e-10"},   // shortest 9.3141e-10
        {0x1.000138p-20f, "9.536921e-07"},   // shortest 9.53692e-07
        {0x1.00002ap-10f, "0.0009765649"},   // shortest 0.000976565
        {-0x1.0000fap-10f, "-0.0009765771"}, // shortest -0.000976577
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Single(value), text) << std::hexfloat << value;
}

// The same for the doubles of the time column, with 15 digits.
TEST(DataLineText, DoublesMatchTheStandardGeneralFormat)
{
    auto standard = [](double value) {
        char buffer[40];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
        return QByteArray(buffer, result.ptr - buffer);
    };
    std::vector<double> values{0.5,
                               1e14 + 0.5,
                               1e14 + 1.5,
                               999999999999999.5,
                               0.000123456789012345,
                               1e-8,
                               9.9999999999999995e-5,
                               42230.5,
                               42230.5000231481};
    for (int i = 0; i < 100000; ++i) {
        values.push_back(42230.5 + i * 1.1574074074074073E-05); // a sample every second
        values.push_back(std::ldexp(double(i), -3) + 1e13);     // exact halves and quarters
    }
    uint64_t bits = 99;
    for (int i = 0; i < 100000; ++i) {
        bits = bits * 6364136223846793005u + 1442695040888963407u;
        const double scale = std::pow(10.0, double(bits % 25) - 9);
        values.push_back(scale * double(bits >> 11) / double(uint64_t(1) << 53));
    }
    int mismatches = 0;
    for (double value : values) {
        QByteArray text;
        AppendDouble(text, value);
        if (text != standard(value) && ++mismatches < 10)
            ADD_FAILURE() << std::hexfloat << value << ": " << text.toStdString() << " vs "
                          << standard(value).toStdString();
    }
    EXPECT_EQ(mismatches, 0);
}

// The lines are written straight into the end of the output: text already
// there stays, a copy of the output keeps its own text, and a line longer
// than the room made at a time (or one continued after a Flush) comes out
// whole, as the numbers written one by one.
TEST(DataLineText, ALineIsAppendedWholeToTheOutputWhateverItsLength)
{
    for (const int count : {0, 1, 30, 400}) {
        QByteArray output("[Data]\r\n");
        const QByteArray before = output; // shares the output's text
        QByteArray expected = output;
        {
            DataLineBuffer text(output);
            for (int i = 0; i < count; ++i) {
                const double value = -1.2345678e-5 * std::pow(3.0, i % 20);
                text.SingleField(value);
                AppendSingleField(expected, value);
                if (i == count / 2) {
                    text.Flush();
                    EXPECT_EQ(output, expected);
                }
            }
            text.Text("end");
            text.LineEnd();
        }
        expected += "end\r\n";
        EXPECT_EQ(output, expected) << count;
        EXPECT_EQ(before, "[Data]\r\n");
    }
}

// A run of columns written at once gives the text of the columns written one
// by one, for values of every path (zeros, the marker, the very small and
// large, a single that rounds up to the next decade) and for runs longer than
// the room made at a time, also when text is already waiting in that room.
TEST(DataLineText, ARunOfSinglesIsTheSingleFieldsOneByOne)
{
    const double kinds[] = {
        0.0053040419, -8.62839e-05, 0.0,          -0.0,      std::numeric_limits<double>::quiet_NaN(),
        1e39,         -1e-20,       9.9999999e-5, 5123456.5, std::numeric_limits<double>::infinity(),
        0x1.99999cp-4};
    for (const int count : {0, 1, 8, 13, 16, 17, 400}) {
        for (const int lead : {0, 1000}) {
            std::vector<double> values;
            for (int i = 0; i < count; ++i)
                values.push_back(kinds[size_t(i) % std::size(kinds)] * (1 + i / 16));
            const QByteArray leading(lead, 'x');
            QByteArray output;
            QByteArray expected = leading;
            {
                DataLineBuffer text(output);
                for (const char c : leading)
                    text.Text(QByteArray(1, c).constData());
                text.SingleFields(values);
                text.LineEnd();
            }
            for (const double value : values)
                AppendSingleField(expected, value);
            AppendLineEnd(expected);
            EXPECT_EQ(output, expected) << count << " values after " << lead << " characters";
        }
    }
}

} // namespace
