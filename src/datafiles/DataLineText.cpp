#include "datafiles/DataLineText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

char* WriteText(char* out, const char* text)
{
    while (*text)
        *out++ = *text++;
    return out;
}

char* WriteGeneral(char* out, double value, int digits)
{
    const auto [end, ec] =
        std::to_chars(out, out + DataNumberRoom, value, std::chars_format::general, digits);
    return ec == std::errc() ? end : WriteText(out, DatNotComputedText);
}

// Powers of ten from 1E-16 to 1E+22, each exact or the nearest double.
constexpr int LowestPower = -16;
constexpr int HighestPower = 22;
constexpr double PowerOfTen(int exponent)
{
    double value = 1;
    for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i)
        value *= 10;
    return exponent < 0 ? 1 / value : value;
}
struct PowerTable {
    double values[HighestPower - LowestPower + 1];
    constexpr PowerTable() : values()
    {
        for (int e = LowestPower; e <= HighestPower; ++e)
            values[e - LowestPower] = PowerOfTen(e);
    }
    constexpr double operator[](int exponent) const { return values[exponent - LowestPower]; }
};
constexpr PowerTable Powers;

// magnitude x 10^scale (scale 0 to 22, product below 2^50) rounded to an
// integer, halves to even, exactly: the product with an exact power of ten is
// held as the sum of two doubles, so no rounding of it moves it across a half.
int64_t ScaledRound(double magnitude, int scale)
{
    const double factor = Powers[scale];
    const double high = magnitude * factor;
    const auto whole = static_cast<int64_t>(high);
    const double fraction = high - double(whole); // exact
    if (fraction != 0.5)
        return fraction > 0.5 ? whole + 1 : whole;
    // Only a product that rounded onto the half needs its lost part.
    const double low = std::fma(magnitude, factor, -high);
    return low > 0 || (low == 0 && (whole & 1)) ? whole + 1 : whole;
}

// floor(log10(2^e)) for the binary exponents e of the singles that take the
// fast path below (2^-34 to 2^23).
constexpr int LowestBinary = -34;
constexpr int HighestBinary = 23;
struct DecimalExponentTable {
    int values[HighestBinary - LowestBinary + 1];
    constexpr DecimalExponentTable() : values()
    {
        for (int e = LowestBinary; e <= HighestBinary; ++e) {
            double power = 1;
            for (int i = 0; i < (e < 0 ? -e : e); ++i)
                power = e < 0 ? power / 2 : power * 2;
            int k = -11;
            while (k + 1 <= 7 && PowerOfTen(k + 1) <= power)
                ++k;
            values[e - LowestBinary] = k;
        }
    }
};
constexpr DecimalExponentTable DecimalExponents;

constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The two digit characters of 0 to 99, the first in the lower byte.
uint16_t Pair(int value)
{
    uint16_t pair = 0;
    std::memcpy(&pair, DigitPairs + 2 * value, 2);
    return pair;
}

// Eight characters from a word, the lowest byte first.
static_assert(std::endian::native == std::endian::little, "digit words are stored lowest byte first");
void Store(char* out, uint64_t text)
{
    std::memcpy(out, &text, sizeof text);
}

// The text of a single with 7 significant digits, exactly as the general
// format of std::to_chars writes it, but several times faster: a calibrated
// data file has dozens of such values on every line. Magnitudes outside 1E-10
// to 1E+7 (and the rare value whose digits do not come out right first time)
// give nullptr and are left to the standard library.
char* WriteSevenDigits(char* out, float value)
{
    const double magnitude = std::fabs(double(value));
    if (!(magnitude >= 1e-10 && magnitude < 1e7))
        return nullptr;
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int binaryExponent = int((bits >> 23) & 0xFF) - 127; // magnitude in [2^e, 2^(e+1))
    int exponent = DecimalExponents.values[binaryExponent - LowestBinary];
    exponent += magnitude >= Powers[exponent + 1];
    int64_t digits = ScaledRound(magnitude, 6 - exponent);
    if (digits == 10000000) { // 9.9999999 rounds up to 10
        digits = 1000000;
        ++exponent;
    }
    if (digits < 1000000 || digits > 9999999 || exponent > 6)
        return nullptr;

    // The seven digit characters in one word, first digit in the lowest byte,
    // and how many remain without trailing zeros.
    const int high = int(digits / 10000);
    const int low = int(digits % 10000);
    const uint64_t text = uint64_t('0' + high / 100) | uint64_t(Pair(high % 100)) << 8 |
                          uint64_t(Pair(low / 100)) << 24 | uint64_t(Pair(low % 100)) << 40 |
                          uint64_t('0') << 56;
    // Digits left once trailing zeros are dropped: the highest byte among the
    // seven that is not the character 0.
    const uint64_t notZero = (text ^ 0x3030303030303030u) & 0x00FFFFFFFFFFFFFFu;
    const int count = (63 - std::countl_zero(notZero)) / 8 + 1;

    out[0] = '-';
    out += std::signbit(value) ? 1 : 0;
    if (exponent >= 0) { // ddd.dddd, or ddd without fraction
        Store(out, text);
        out[exponent + 1] = '.';
        Store(out + exponent + 2, text >> (8 * (exponent + 1)));
        return out + (count <= exponent + 1 ? exponent + 1 : count + 1);
    }
    if (exponent >= -4) { // 0.000ddddddd
        std::memcpy(out, "0.000000", 8);
        Store(out + 1 - exponent, text);
        return out + 1 - exponent + count;
    }
    out[0] = char(text); // d.dddddde-XX, or de-XX
    out[1] = '.';
    Store(out + 2, text >> 8);
    const int n = count > 1 ? count + 1 : 1;
    out[n] = 'e';
    out[n + 1] = '-';
    std::memcpy(out + n + 2, DigitPairs + 2 * -exponent, 2);
    return out + n + 4;
}

// The text of a double with 15 significant digits, exactly as the general
// format of std::to_chars writes it: the time column of every data line.
// Magnitudes outside 1E-8 to 1E+15 give nullptr.
char* WriteFifteenDigits(char* out, double value)
{
    constexpr int64_t Lowest = 100000000000000; // 10^14
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-8 && magnitude < 1e15))
        return nullptr;
    uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    int exponent = ((int((bits >> 52) & 0x7FF) - 1023) * 1233) >> 12;
    while (exponent < 14 && magnitude >= Powers[exponent + 1])
        ++exponent;
    while (magnitude < Powers[exponent])
        --exponent;
    int64_t digits = ScaledRound(magnitude, 14 - exponent);
    if (digits == 10 * Lowest) {
        digits = Lowest;
        ++exponent;
    }
    if (digits < Lowest || digits >= 10 * Lowest || exponent > 14)
        return nullptr;

    char text[32];
    for (int i = 14; i >= 0; i -= 2) {
        const int pair = int(digits % 100);
        digits /= 100;
        if (i > 0)
            std::memcpy(text + i - 1, DigitPairs + 2 * pair, 2);
        else
            text[0] = DigitPairs[2 * pair + 1];
    }
    std::memset(text + 15, '0', sizeof text - 15);
    int count = 15;
    while (count > 1 && text[count - 1] == '0')
        --count;

    if (value < 0)
        *out++ = '-';
    if (exponent >= 0) {
        std::memcpy(out, text, 16);
        if (count <= exponent + 1)
            return out + exponent + 1;
        out[exponent + 1] = '.';
        std::memcpy(out + exponent + 2, text + exponent + 1, 16);
        return out + count + 1;
    }
    if (exponent >= -4) {
        std::memcpy(out, "0.0000", 6);
        std::memcpy(out + 1 - exponent, text, 16);
        return out + 1 - exponent + count;
    }
    out[0] = text[0];
    int n = 1;
    if (count > 1) {
        out[1] = '.';
        std::memcpy(out + 2, text + 1, 16);
        n = count + 1;
    }
    out[n] = 'e';
    out[n + 1] = '-';
    std::memcpy(out + n + 2, DigitPairs + 2 * -exponent, 2);
    return out + n + 4;
}

} // namespace

char* WriteDouble(char* out, double value)
{
    if (!std::isfinite(value))
        return WriteText(out, DatNotComputedText);
    if (value == 0)
        return WriteText(out, std::signbit(value) ? "-0" : "0");
    if (char* end = WriteFifteenDigits(out, value))
        return end;
    return WriteGeneral(out, value, 15);
}

char* WriteInteger(char* out, int64_t value)
{
    return std::to_chars(out, out + DataNumberRoom, value).ptr;
}

// The column holds the value rounded to single precision; a value that does
// not fit becomes the marker instead of an "inf" that no reader takes.
char* WriteSingle(char* out, double value)
{
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return WriteText(out, DatNotComputedText);
    const float single = static_cast<float>(value);
    if (single == 0)
        return WriteText(out, std::signbit(single) ? "-0" : "0");
    if (char* end = WriteSevenDigits(out, single))
        return end;
    return WriteGeneral(out, single, 7);
}

void DataLineBuffer::Text(const char* text)
{
    for (; *text; ++text) {
        char* end = Room();
        *end = *text;
        m_end = end + 1;
    }
}

void DataLineBuffer::LineEnd()
{
    char* end = Room();
    end[0] = '\r';
    end[1] = '\n';
    m_end = end + 2;
}

void DataLineBuffer::Flush()
{
    m_target.append(m_text, m_end - m_text);
    m_end = m_text;
}

void AppendDouble(QByteArray& line, double value)
{
    DataLineBuffer(line).Double(value);
}

void AppendSingle(QByteArray& line, double value)
{
    DataLineBuffer(line).Single(value);
}

void AppendInteger(QByteArray& line, int64_t value)
{
    DataLineBuffer(line).Integer(value);
}

void AppendDoubleField(QByteArray& line, double value)
{
    DataLineBuffer(line).DoubleField(value);
}

void AppendSingleField(QByteArray& line, double value)
{
    DataLineBuffer(line).SingleField(value);
}

void AppendIntegerField(QByteArray& line, int64_t value)
{
    DataLineBuffer(line).IntegerField(value);
}
