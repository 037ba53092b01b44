/*
 * Pins down how text from sensors and users becomes numbers and how numbers become text, mostly
 * with tables of input and expected result. The invariant conversions use "." whatever the locale,
 * while the regional ones follow the default QLocale, which ScopedLocale switches for a test.
 * Overflow has two outcomes: the floating-point readers give 0, whereas the rounding conversions,
 * IntegerFromText and the sensor word encoder throw ConversionError. Further tests cover rounding,
 * the 16-bit decimal words and the helpers that pick numbers out of a reply.
 */
#include "util/ConversionUtils.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The text is UTF-8, so a row can hold digits of another script.
struct LeadingCase {
    const char* text;
    double expected;
};

TEST(InvariantNumbers, LeadingNumberFollowsOneRule)
{
    // Blanks, tabs and line breaks are skipped even inside a number, so "12 34" reads as 1234. D
    // marks an exponent just as E does, and an exponent without digits is dropped. &H starts a
    // hexadecimal and &O an octal number: &O17 is 8 + 7 = 15. A comma ends the number, and text
    // without one gives 0.
    const LeadingCase cases[] = {
        {"12.5abc", 12.5}, {"  -3.25", -3.25}, {"12 34", 1234}, {"1\t2\n3", 123}, {".5", 0.5},
        {"-.25", -0.25},   {"+7", 7},          {"5.", 5},       {"1.5E3", 1500},  {"1.5e-3", 0.0015},
        {"2D2", 200},      {"2d+1", 20},       {"3e", 3},       {"3e+", 3},       {"&HFF", 255},
        {"&h1a", 26},      {"&O17", 15},       {"&X1", 0},      {"abc", 0},       {"", 0},
        {"-", 0},          {".", 0},           {"1,5", 1},      {"1e999", 0},     {"0.000123", 0.000123},
        {"١٢", 0}, // digits of other scripts are no digits
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(InvariantNumbers, DoubleToInvariantTextDropsLeadingZero)
{
    // A lone 0 keeps its digit. The sum 0.1 + 0.2 is really 0.30000000000000004, so ".3" shows
    // that the text has fewer digits than the double could give, while the 15-digit integer still
    // comes out whole.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.5, ".5"},       {-0.25, "-.25"},        {12, "12"},
        {0, "0"},          {1.08, "1.08"},         {123456789012345.0, "123456789012345"},
        {0.1 + 0.2, ".3"}, {-1500.75, "-1500.75"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoubleToInvariantText(c.value), QString::fromLatin1(c.text)) << c.value;
    // Exponent forms still read back through the leading-number rule.
    for (double v : {1e-7, 2.5e20, -3.75e-12})
        EXPECT_DOUBLE_EQ(LeadingNumber(DoubleToInvariantText(v)), v);
}

TEST(InvariantNumbers, RoundToSignificant)
{
    // The count starts at the first digit that is not zero: 1234.5678 to 2 digits keeps 12 and
    // gives 1200, and -0.0456789 gives -0.046. Ties go to the even digit, so 2.5 becomes 2 and 3.5
    // becomes 4. Zero has no leading digit and has to come back as 0.
    const struct {
        double value;
        int count;
        double expected;
    } cases[] = {
        {0.123456, 3, 0.123},
        {0.5, 1, 0.5},
        {123, 5, 123},
        {0, 4, 0},
        {1234.5678, 2, 1200},
        {-0.0456789, 2, -0.046},
        {2.5, 1, 2},
        {3.5, 1, 4},
        {987654.321, 6, 987654},
        {0.00012345678, 6, 0.000123457},
        {1, 3, 1},
        {-45.678, 3, -45.7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundToSignificant(c.value, c.count), c.expected) << c.value << " " << c.count;
    EXPECT_THROW(RoundToSignificant(1.0, -1), ConversionError);
}

// The range is checked after rounding. 32767.4 rounds to 32767 and fits; 32767.5 is a tie that
// goes to the even 32768 and throws. In the same way -0.6 becomes -1, which no unsigned byte
// holds. NaN lies in no range and throws as well.
TEST(InvariantNumbers, IntegerConversionsRoundHalfToEvenAndCheckRange)
{
    EXPECT_EQ(RoundToInt16(2.5), 2);
    EXPECT_EQ(RoundToInt16(3.5), 4);
    EXPECT_EQ(RoundToInt16(-2.5), -2);
    EXPECT_EQ(RoundToInt16(32767.4), 32767);
    EXPECT_THROW(RoundToInt16(32767.5), ConversionError);
    EXPECT_THROW(RoundToInt16(-32768.6), ConversionError);
    EXPECT_THROW(RoundToInt32(NAN), ConversionError);
    EXPECT_EQ(RoundToUInt8(255.4), 255);
    EXPECT_THROW(RoundToUInt8(-0.6), ConversionError);
}

TEST(DecimalFloat16, EncodesTheSensorsExamples)
{
    // The top four bits are e, the low twelve are m, and the value is m * 10^(3 - e). The encoder
    // picks the power that leaves m as large as fits in 4095: 1.08 is 1080 * 10^-3, hence e = 6, m
    // = 0x438 and the word 0x6438. 409.6 would need 4096, so it drops to 410 with e = 3. Zero gets
    // the highest e, 15.
    const struct {
        float value;
        uint16_t word;
    } cases[] = {
        {1.08f, 0x6438},  {0.0f, 0xF000},       {409.5f, 0x4FFF},  {4.83f, 0x51E3},
        {980.0f, 0x33D4}, {4095000.0f, 0x0FFF}, {1234.5f, 0x34D2}, {409.6f, 0x319A},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<uint16_t>(EncodeDecimalFloat16(c.value)), c.word) << c.value;
    // The largest power is 10^3, so 4096000 would need m = 4096, one more than twelve bits hold.
    // The word has no sign, so negative values are refused.
    EXPECT_THROW(EncodeDecimalFloat16(4096000.0f), ConversionError);
    EXPECT_THROW(EncodeDecimalFloat16(-1.0f), ConversionError);
}

TEST(DecimalFloat16, DecodesWords)
{
    EXPECT_FLOAT_EQ(DecodeDecimalFloat16(0x6438), 1.08f);
    // A word with its top bit set is negative as int16_t, yet e has to come out as 15 and not as a
    // negative number. The 0xF001 case below shows it: 1 * 10^(3 - 15) is 1e-12.
    EXPECT_FLOAT_EQ(DecodeDecimalFloat16(static_cast<int16_t>(0xF000)), 0.0f);
    EXPECT_FLOAT_EQ(DecodeDecimalFloat16(0x0000), 0.0f);
    EXPECT_FLOAT_EQ(DecodeDecimalFloat16(0x0FFF), 4095000.0f);
    EXPECT_FLOAT_EQ(DecodeDecimalFloat16(0x51E3), 4.83f);
    EXPECT_FLOAT_EQ(DecodeDecimalFloat16(0x34D2), 1234.0f);
    EXPECT_FLOAT_EQ(DecodeDecimalFloat16(static_cast<int16_t>(0xF001)), 1e-12f);
    // Every word the encoder makes decodes to within its four digits.
    for (float v : {0.001234f, 0.5f, 7.77f, 12345.0f, 3999999.0f}) {
        const float back = DecodeDecimalFloat16(EncodeDecimalFloat16(v));
        // m is about 410 or more here, so rounding it by half a unit changes the value by at most
        // 0.5 / 409.6, about 1.22e-3, just inside the tolerance.
        EXPECT_NEAR(back, v, std::fabs(v) * 1.3e-3) << v;
    }
}

TEST(InvariantNumbers, BytesAndWords)
{
    // Values outside -128 to 127 are first held to that range, then negative ones are given as
    // their unsigned byte: -300 becomes -128 and then 256 - 128 = 128.
    EXPECT_EQ(ToSignedByte(200), 127);
    EXPECT_EQ(ToSignedByte(-1), 255);
    EXPECT_EQ(ToSignedByte(-300), 128);
    EXPECT_EQ(ToSignedByte(5), 5);
    // Negative words gain 65536, so -1 gives 65535.
    EXPECT_EQ(WordToUnsigned(-1), 65535);
    EXPECT_EQ(WordToUnsigned(1234), 1234);
    EXPECT_EQ(WordToUnsigned(-32768), 32768);
}

TEST(ReplyText, NumberExtraction)
{
    // A sign or point is kept when it leads straight into the first digit. In "-x5" a letter
    // stands between them, so the minus is dropped.
    EXPECT_EQ(TextFromFirstDigit("abc-.5x"), "-.5x");
    EXPECT_EQ(TextFromFirstDigit("-x5"), "5");
    EXPECT_EQ(TextFromFirstDigit("abc"), "");
    EXPECT_EQ(TextFromFirstDigit("v.7"), ".7");

    // The first run of digits counts and a blank ends it, so "  7 8" is 7, where LeadingNumber
    // would read on. The limit is that of a signed 16-bit integer.
    EXPECT_EQ(IntegerFromText(u"xy12zw34"), 12);
    EXPECT_EQ(IntegerFromText(u"  7 8"), 7);
    EXPECT_EQ(IntegerFromText(u"xyz"), 0);
    EXPECT_EQ(IntegerFromText(u"a32767"), 32767);
    EXPECT_THROW(IntegerFromText(u"a32768"), ConversionError);
    EXPECT_THROW(IntegerFromText(u"99999999999999999999999"), ConversionError);

    EXPECT_TRUE(StartsWithNumber("-.5"));
    EXPECT_FALSE(StartsWithNumber("+x"));
    // Leading blanks are not skipped, and signs and points need a digit after them.
    EXPECT_FALSE(StartsWithNumber(" 5"));
    EXPECT_FALSE(StartsWithNumber(""));
    EXPECT_FALSE(StartsWithNumber("+-."));

    EXPECT_DOUBLE_EQ(FirstNumberInText("Ver 2.95 (build 3)"), 2.95);
    EXPECT_DOUBLE_EQ(FirstNumberInText("none"), 0);
    // A blank ends the number here, in contrast to NumberFromFirstDigit, which makes 15 of the
    // same text below.
    EXPECT_DOUBLE_EQ(FirstNumberInText("period: 1 5"), 1);
    EXPECT_DOUBLE_EQ(NumberFromFirstDigit("starting in 30 seconds"), 30);
    EXPECT_DOUBLE_EQ(NumberFromFirstDigit("period: .5 s"), 0.5);
    EXPECT_DOUBLE_EQ(NumberFromFirstDigit("offset x-2.5"), -2.5);
    EXPECT_DOUBLE_EQ(NumberFromFirstDigit("period: 1 5"), 15); // read across the blank
    EXPECT_DOUBLE_EQ(NumberFromFirstDigit("none"), 0);
    EXPECT_DOUBLE_EQ(NumberAfterLastSpace("Version 1.52"), 1.52);
    // A trailing blank does not leave an empty number behind, and text without a blank is read
    // whole.
    EXPECT_DOUBLE_EQ(NumberAfterLastSpace("12 "), 12);
    EXPECT_DOUBLE_EQ(NumberAfterLastSpace(" 12"), 12);
    EXPECT_DOUBLE_EQ(NumberAfterLastSpace("1.5"), 1.5);
}

TEST(ReplyText, Classification)
{
    // This looks at the characters and not at the form: empty text and " +-e. " pass, so true does
    // not mean that a number can be read. Blanks are accepted around the text but not inside it.
    EXPECT_TRUE(IsNumericText(""));
    EXPECT_TRUE(IsNumericText("   "));
    EXPECT_TRUE(IsNumericText("1.5e-3"));
    EXPECT_TRUE(IsNumericText(" +-e. "));
    EXPECT_FALSE(IsNumericText("1,5"));
    EXPECT_FALSE(IsNumericText("1 5"));

    EXPECT_TRUE(IsDigitChar("7x"));
    EXPECT_FALSE(IsDigitChar(""));
    // An Arabic digit is a digit to Unicode, but only 0 to 9 count here.
    EXPECT_FALSE(IsDigitChar(QString::fromUtf8("٣")));

    EXPECT_EQ(TextInLastParens("Depth (m)"), "m");
    EXPECT_EQ(TextInLastParens("x (y) (z)"), "z");
    EXPECT_EQ(TextInLastParens("()"), "");
    // The closing parenthesis comes before the opening one, so there is no pair and the result is
    // empty.
    EXPECT_EQ(TextInLastParens(")("), "");
    EXPECT_EQ(TextInLastParens("no parens"), "");
}

TEST(NullBuffers, TrimmingEndsTheTextAtItsFirstNul)
{
    // The NUL is added as a QChar because a plain string literal would end at it and the rest
    // would never reach the function.
    EXPECT_EQ(TrimAtNull(QString("ab") + QChar(0) + "cd"), "ab");
    EXPECT_EQ(TrimAtNull("abc"), "abc");
}

// The regional conversions under a "." and under a "," decimal locale.
TEST(RegionalNumbers, TextRoundTripsInTheRegionalFormat)
{
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), DecimalCommaLocale()}) {
        SCOPED_TRACE(locale.name().toStdString());
        ScopedLocale scoped(locale);
        // Read after ScopedLocale has taken effect, so the texts built below carry the decimal
        // sign under test.
        const QString point = QLocale().decimalPoint();
        EXPECT_DOUBLE_EQ(TextToDouble("1" + point + "12"), 1.12);
        EXPECT_DOUBLE_EQ(TextToDouble(" -0" + point + "125 "), -0.125);
        EXPECT_DOUBLE_EQ(TextToDouble("not a number"), 0);
        EXPECT_DOUBLE_EQ(TextToDouble(""), 0);
        EXPECT_DOUBLE_EQ(TextToDouble("1e999"), 0);

        EXPECT_EQ(DoubleToText(2.5), "2" + point + "5");
        EXPECT_EQ(DoubleToText(1234567), "1234567"); // no digit grouping
        for (double v : {0.1, -42.0625, 1e-9, 6.02e23, 123456789.123})
            EXPECT_DOUBLE_EQ(TextToDouble(DoubleToText(v)), v) << v;

        // A number typed regionally goes to the sensor with ".".
        EXPECT_EQ(NormalizeNumberText("0" + point + "5"), ".5");
        // Invariant conversions ignore the regional format.
        EXPECT_EQ(DoubleToInvariantText(1.5), "1.5");
        EXPECT_DOUBLE_EQ(LeadingNumber(u"1.5"), 1.5);
    }
}

TEST(RegionalNumbers, TypedNumbersAndSingles)
{
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), DecimalCommaLocale()}) {
        SCOPED_TRACE(locale.name().toStdString());
        ScopedLocale scoped(locale);
        const QString point = QLocale().decimalPoint();
        // Starts at 7, so the 0.2 below must come from the first reading; the refusals after it
        // must then leave 0.2 alone. The whole text has to be a number apart from blanks around
        // it, so a unit such as "m" is refused.
        double value = 7;
        EXPECT_TRUE(ReadRegionalNumber(" 0" + point + "2 ", value));
        EXPECT_DOUBLE_EQ(value, 0.2);
        for (const QString& bad :
             {QString("0" + point + "2 m"), QString(""), QString("abc"), QString("1e999")})
            EXPECT_FALSE(ReadRegionalNumber(bad, value)) << bad.toStdString();
        EXPECT_DOUBLE_EQ(value, 0.2); // unchanged by a refusal

        EXPECT_DOUBLE_EQ(RegionalLeadingNumber("0" + point + "2 m"), 0.2);
        EXPECT_DOUBLE_EQ(RegionalLeadingNumber("-3"), -3);
        EXPECT_DOUBLE_EQ(RegionalLeadingNumber("deg"), 0);
        // Reading starts at the front of the text and does not search for a number further on.
        EXPECT_DOUBLE_EQ(RegionalLeadingNumber(QString(5000, u'x') + "1"), 0);

        // As a double, 0.2f is 0.20000000298, so the text has to be made with the precision of a
        // float to read 0.2.
        EXPECT_EQ(SingleToRegionalText(0.2f), "0" + point + "2");
        EXPECT_EQ(SingleToRegionalText(2.7f), "2" + point + "7");
        EXPECT_EQ(SingleToRegionalText(-1.0f), "-1");
    }
    // The other format's decimal sign ends the number.
    ScopedLocale scoped(DecimalCommaLocale());
    EXPECT_DOUBLE_EQ(RegionalLeadingNumber("0,2"), 0.2);
    EXPECT_DOUBLE_EQ(RegionalLeadingNumber("1.5"), 1);
}

// Under the process's own locale (the suite also runs with LC_ALL=de_DE.UTF-8).
TEST(RegionalSystemLocale, InvariantFormsStayInvariant)
{
    EXPECT_EQ(DoubleToInvariantText(-0.25), "-.25");
    EXPECT_DOUBLE_EQ(LeadingNumber(u"3.75e1"), 37.5);
    // No locale is set in this test, so the decimal sign is unknown here; the two regional
    // functions just have to agree with each other.
    EXPECT_DOUBLE_EQ(TextToDouble(DoubleToText(3.75)), 3.75);
}

} // namespace
