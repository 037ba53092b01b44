// The quick reading of short decimals: where it reads a number at all, the
// number std::from_chars reads, to the bit; every common number of the data
// files taken on the quick path.

#include "datafiles/ShortDecimalReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>

namespace {

struct Reading {
    bool read = false;
    std::size_t length = 0; // characters the number took
    uint64_t bits = 0;
};

// What from_chars makes of the text, with a leading "+" dropped as the data
// file reader drops it.
Reading ReadByFromChars(const std::string& text)
{
    const char* begin = text.data();
    const char* const end = begin + text.size();
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        ++begin;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc())
        return {};
    return {true, std::size_t(stop - text.data()), std::bit_cast<uint64_t>(value)};
}

// The quick reader on the text as the loader holds it (UTF-16).
Reading ReadQuickly(const std::string& text)
{
    const std::u16string wide(text.begin(), text.end());
    double value = 0;
    const char16_t* stop = ReadShortDecimal(wide.data(), wide.data() + wide.size(), value);
    if (!stop)
        return {};
    return {true, std::size_t(stop - wide.data()), std::bit_cast<uint64_t>(value)};
}

// Where the quick reader reads a number, from_chars reads the same number
// from the same characters.
void ExpectSameAsFromChars(const std::string& text)
{
    const Reading quick = ReadQuickly(text);
    if (!quick.read)
        return;
    const Reading reference = ReadByFromChars(text);
    ASSERT_TRUE(reference.read) << text;
    EXPECT_EQ(quick.length, reference.length) << text;
    EXPECT_EQ(quick.bits, reference.bits) << text << ": " << std::bit_cast<double>(quick.bits) << " against "
                                          << std::bit_cast<double>(reference.bits);
}

TEST(ShortDecimalReaderTest, TrickyTextsReadAsFromCharsReadsThemOrGoToTheGeneralReader)
{
    const struct {
        const char* text;
        bool quick; // taken on the quick path
    } cases[] = {
        // What the files hold: times of 15 digits, singles of 7, the marker.
        {"45678.1234567891", true},
        {"-12.5", true},
        {"3.25e-05", true},
        {"1.234567e-10", true},
        {"9.999999e+20", true},
        {"0.1", true},
        {"0.3", true},
        {"-0", true},
        {"-0.0", true},
        {"0", true},
        {"+3.25", true},
        {".5", true},
        {"5.", true},
        {"-.5", true},
        {"0001.5", true},
        {"0.000000000000000001", true},
        {"1e22", true},
        {"1e-22", true},
        {"123456789012345e-22", true},
        {"9007199254740992", true},         // 2^53
        {"9007199254740.992", true},        // 2^53 scaled
        {".0000000000000000001e3", true},   // 19 digits
        {"0.0000000000000000001e3", false}, // 20
        {"2.2250738585072014e-308", false},
        {"1E+308", false},
        {"1e23", false},
        {"1e-23", false},
        {"9007199254740993", false}, // above 2^53
        {"12345678901234567890", false},
        {"7.038531e-26", false},
        {"1e99999999999", false},
        {"1e", false},
        {"1e+", false},
        {"1e-", false},
        {"e5", false},
        {".", false},
        {"-", false},
        {"+", false},
        {"+-1", false},
        {"--1", false},
        {"", false},
        {"nan", false},
        {"inf", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadQuickly(c.text).read, c.quick) << c.text;
        ExpectSameAsFromChars(c.text);
    }
}

// The reader stops where the number stops; what follows is the caller's.
TEST(ShortDecimalReaderTest, ANumberEndsAtTheFirstCharacterThatCannotContinueIt)
{
    const struct {
        const char* text;
        std::size_t length;
    } cases[] = {
        {"12.5,7", 4}, {"1.5 ", 3}, {"1.2.3", 3}, {"12abc", 2}, {"1E+3e", 4}, {"1;5", 1}, {"0x10", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadQuickly(c.text).length, c.length) << c.text;
        ExpectSameAsFromChars(c.text);
    }
}

// Random decimals of every length and scale: a read is bit for bit from_chars,
// and every number of up to 15 digits with a power of ten within 1E+-22 (all
// the files write) is read.
TEST(ShortDecimalReaderTest, RandomDecimalsReadAsFromCharsReadsThem)
{
    std::mt19937_64 random(71);
    std::uniform_int_distribution<int> digitCount(1, 20);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponentDraw(-30, 30);
    std::uniform_int_distribution<int> form(0, 3);
    int quick = 0;
    constexpr int Count = 400000;
    for (int n = 0; n < Count; ++n) {
        const int count = digitCount(random);
        std::string digits;
        for (int i = 0; i < count; ++i)
            digits += char('0' + digit(random));
        const int point = std::uniform_int_distribution<int>(0, count)(random);
        const int shape = form(random);
        std::string text = shape == 0 ? "-" : "";
        text += digits.substr(0, std::size_t(point)) + "." + digits.substr(std::size_t(point));
        int exponent = 0;
        if (shape >= 2) {
            exponent = exponentDraw(random);
            text += (shape == 2 ? "e" : "E") + std::to_string(exponent);
        }
        ExpectSameAsFromChars(text);
        if (HasFailure())
            return;
        const int power = exponent - (count - point);
        const bool mustBeQuick = count <= 15 && power >= -22 && power <= 22;
        const bool read = ReadQuickly(text).read;
        if (mustBeQuick) {
            ASSERT_TRUE(read) << text;
        }
        quick += read;
    }
    EXPECT_GT(quick, Count / 2) << "the quick path reads most of them";
}

} // namespace
