// Reading a calibrated file's data lines back.

#include "datafiles/DatFileReader.h"

#include <gtest/gtest.h>

#include <QString>
#include <cmath>

namespace {

// Every field reads as QStringView::toDouble reads it: the same value, and
// missing exactly where it finds no number.
TEST(DatFileReaderTest, AFieldReadsAsTheLocaleFreeNumberReaderReadsIt)
{
    // Besides plain numbers the list holds overflow, underflow, unfinished exponents and stray
    // signs. The last entry is split into two literals because a hex escape takes in every hex
    // digit that follows it, so the 5 would otherwise become part of the escape.
    const char* fields[] = {"0",
                            "-0",
                            "12",
                            "-12.5",
                            "+3.25",
                            "1E+308",
                            "-1E+308",
                            "1e-5",
                            "2.5E3",
                            ".5",
                            "5.",
                            "-.5",
                            "0001.5",
                            "1e400",
                            "1e-400",
                            "1.7976931348623157e308",
                            "45678.123456789012345",
                            "+-1",
                            "--1",
                            "1e",
                            "1e+",
                            "e5",
                            ".",
                            "-",
                            "+",
                            "1.2.3",
                            "1;5",
                            "0x10",
                            "nan",
                            "inf",
                            "-inf",
                            "1 2",
                            "abc",
                            "12abc",
                            "1E+3e",
                            "\xc2\xb5"
                            "5"};
    for (const char* text : fields) {
        const QString field = QString::fromUtf8(text);
        bool expectedOk = false;
        // The expected value comes from Qt at run time, so borderline texts such as 1e400 need no
        // result fixed here.
        const double expected = QStringView(field).toDouble(&expectedOk);
        DatLineValues values;
        // The leading 1 and 2 fill time and depth, which puts the field under test at index 2.
        // Nothing follows it, so here the end of the line has to end the number.
        ReadDatLineValues(QStringLiteral("1,2,") + field, values);
        ASSERT_EQ(values.count, 3) << text;
        EXPECT_EQ(values.Has(2), expectedOk) << text;
        if (expectedOk && values.Has(2)) {
            // NaN never equals itself, so EXPECT_EQ would fail even on a correct result.
            if (std::isnan(expected))
                EXPECT_TRUE(std::isnan(values.At(2))) << text;
            else
                EXPECT_EQ(values.At(2), expected) << text;
        }
    }
}

// Blanks around a number, of any kind, and a number in the middle of a line,
// where the next comma ends it.
TEST(DatFileReaderTest, ANumberBetweenBlanksReadsAsTheTrimmedField)
{
    const char16_t* fields[] = {u"12.5",    u" 12.5", u"12.5 ", u"\t-3e2\t",  u" \u00a045678.25",
                                u"1E+308 ", u" 1 2 ", u" ",     u"1.5\u00a0", u"+ 1",
                                u"\u20001", u" -0 ",  u"0.1\r"};
    for (const char16_t* text : fields) {
        const QString field = QString::fromUtf16(text);
        bool expectedOk = false;
        const double expected = QStringView(field).trimmed().toDouble(&expectedOk);
        DatLineValues values;
        ReadDatLineValues(QStringLiteral("1,2,") + field + QStringLiteral(",7"), values);
        ASSERT_EQ(values.count, 4) << field.toStdString();
        EXPECT_EQ(values.Has(2), expectedOk) << field.toStdString();
        if (expectedOk && values.Has(2)) {
            EXPECT_EQ(values.At(2), expected) << field.toStdString();
            // Negative and positive zero compare equal, so the sign lost from " -0 " would go
            // unnoticed without this check.
            EXPECT_EQ(std::signbit(values.At(2)), std::signbit(expected)) << field.toStdString();
        }
        // The next column must read 7 even when the field before it is no number, as with " 1 2 ":
        // a rejected field may not swallow or shift what follows.
        EXPECT_EQ(values.At(3), 7.0) << field.toStdString();
    }
}

TEST(DatFileReaderTest, ALineGivesItsColumnsInOrderAndMarksTheEmptyOnesMissing)
{
    DatLineValues values;
    EXPECT_TRUE(ReadDatLineValues(u"45678.5, 12.25 ,,x, -3e2", values));
    // The empty field and the x still count as columns, which keeps -3e2 at index 4.
    ASSERT_EQ(values.count, 5);
    EXPECT_EQ(values.At(0), 45678.5);
    EXPECT_EQ(values.At(1), 12.25);
    EXPECT_FALSE(values.Has(2));
    EXPECT_FALSE(values.Has(3));
    EXPECT_EQ(values.At(4), -300.0);

    // A line without a number for depth is refused even though later columns hold numbers, so the
    // return value is enough to skip title lines.
    EXPECT_FALSE(ReadDatLineValues(u"45678.5,,1,2", values)) << "no depth";
    EXPECT_FALSE(ReadDatLineValues(u"Time,Depth", values)) << "a title line";
}

// Only the quotes around a whole field come off; a quote anywhere else is
// text, so "[D\"ata]" never reads as "[Data]".
TEST(DatFileReaderTest, OnlyTheQuotesAroundAFieldComeOff)
{
    // A comma inside a quoted field does not split it, but after a quote that is never closed it
    // does. In the fourth case just the outer pair comes off and the quotes around 650 stay. A
    // comma at the end gives one more empty field, and an empty line gives one empty field, not
    // none.
    const struct {
        const char16_t* line;
        QStringList fields;
    } cases[] = {
        {u"a, b ,c", {"a", "b", "c"}},
        {u"\"a,1\",b", {"a,1", "b"}},
        {u" \" x \" ,y", {" x ", "y"}},
        {u"\"bb \"650\"\"", {"bb \"650\""}},
        {u"[D\"ata]", {"[D\"ata]"}},
        {u"\"[Data]", {"\"[Data]"}},
        {u"a\"b\",c", {"a\"b\"", "c"}},
        {u"\"open,b", {"\"open", "b"}},
        {u"\"x\"y,z", {"\"x\"y", "z"}},
        {u"\"\",", {"", ""}},
        {u"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitQuotedFields(c.line), c.fields) << QString::fromUtf16(c.line).toStdString();
}

} // namespace
