#include "datafiles/DataLineText.h"

#include "datafiles/SingleTextVector.h"

#include <algorithm>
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

// The singles that take the fast path below lie between 2^-34 (a little
// below 1E-10) and 2^24 (above 1E+7); a single is m x 2^(e-23) with the
// mantissa m (its leading 1 included) in [2^23, 2^24).
constexpr int LowestBinary = -34;
constexpr int HighestBinary = 23;

constexpr uint64_t TenTo(int n)
{
    uint64_t value = 1;
    for (int i = 0; i < n; ++i)
        value *= 10;
    return value;
}

// True when 2^e >= 10^k, decided in integers.
constexpr bool PowerOfTwoReaches(int e, int k)
{
    if (e >= 0)
        return k < 0 || (k <= 19 && (uint64_t(1) << e) >= TenTo(k));
    if (k >= 0)
        return false;
    return -k > 19 || TenTo(-k) >= (uint64_t(1) << -e);
}

// How the seven digits of a single m x 2^(e-23) come out for one decimal
// exponent: m x 10^(6-exponent) x 2^(e-23) rounded to an integer, halves to
// even, exactly. With 10^s = 5^s x 2^s that is the product m x 5^s (below
// 2^62) shifted right by 23 - e - s; the product is doubled so that the shift
// is at least 1 and the half a whole number. Aligned so that picking one
// from the table is a shift.
struct alignas(32) Scaling {
    uint64_t doubledPower = 0; // 2 x 5^s
    uint64_t halfLessOne = 0;  // 2^(shift - 1) - 1
    uint32_t threshold = 0;    // of the binade: kept in the first of its two
    uint32_t exponentText = 0; // "e-XX" for the exponents below -4
    int shift = 1;
    int exponent = 0;

    uint32_t Digits(uint32_t mantissa) const
    {
        const uint64_t product = mantissa * doubledPower;
        const uint64_t odd = (product >> shift) & 1;
        return uint32_t((product + halfLessOne + odd) >> shift);
    }
};

// The singles of one binary exponent e (a binade) take the scaling of
// floor(log10(2^e)) below the binade's threshold and that of the decade above
// from it. The threshold is the smallest mantissa whose single reaches the
// next power of ten (2^24 when none does), decided with no rounding anywhere.
constexpr int BinadeCount = HighestBinary - LowestBinary + 1;

constexpr Scaling ScalingFor(int e, int exponent)
{
    Scaling scaling;
    const int s = 6 - exponent;
    // Outside 0..16 only for decades no single of the fast path is in.
    if (s < 0 || s > 16)
        return scaling;
    uint64_t power = 1;
    for (int i = 0; i < s; ++i)
        power *= 5;
    scaling.doubledPower = 2 * power;
    scaling.shift = 24 - e - s;
    scaling.halfLessOne = (uint64_t(1) << (scaling.shift - 1)) - 1;
    scaling.exponent = exponent;
    if (exponent < -4)
        scaling.exponentText = NegativeExponentText(exponent);
    return scaling;
}

struct BinadeTable {
    Scaling scalings[2 * BinadeCount]; // below and from the threshold, by binade
    constexpr BinadeTable() : scalings()
    {
        constexpr uint64_t None = uint64_t(1) << 24;
        for (int e = LowestBinary; e <= HighestBinary; ++e) {
            int k = -12;
            while (PowerOfTwoReaches(e, k + 1))
                ++k;
            // m x 2^(e-23) >= 10^(k+1)  <=>  m >= 10^(k+1) x 2^(23-e)
            const int shift = 23 - e;
            const int n = k + 1;
            uint64_t threshold = None;
            if (n >= 0 && TenTo(n) <= (None >> (shift < 24 ? shift : 24)))
                threshold = TenTo(n) << shift;
            else if (n < 0)
                threshold = ((uint64_t(1) << shift) + TenTo(-n) - 1) / TenTo(-n);
            const int binade = e - LowestBinary;
            scalings[2 * binade] = ScalingFor(e, k);
            scalings[2 * binade].threshold = uint32_t(threshold < None ? threshold : None);
            scalings[2 * binade + 1] = ScalingFor(e, k + 1);
        }
    }
};
constexpr BinadeTable Binades;

// The singles of the fast path, by the bits of their magnitude: from the
// first single at or above 1E-10 to the last below 1E+7.
constexpr uint32_t FirstSingleFrom(double bound)
{
    const float nearest = float(bound);
    const uint32_t bits = std::bit_cast<uint32_t>(nearest);
    return double(nearest) < bound ? bits + 1 : bits;
}
constexpr uint32_t LowestFastBits = FirstSingleFrom(1e-10);
constexpr uint32_t EndFastBits = FirstSingleFrom(1e7);

// The characters of every number of up to four digits, the first in the
// lowest byte, zeros in front: "0000" to "9999" (40 KB, built at compile time).
struct FourDigitTable {
    uint32_t values[10000];
    constexpr FourDigitTable() : values()
    {
        for (uint32_t n = 0; n < 10000; ++n)
            values[n] = (n / 1000 + '0') | (n / 100 % 10 + '0') << 8 | (n / 10 % 10 + '0') << 16 |
                        (n % 10 + '0') << 24;
    }
};
constexpr FourDigitTable FourDigits;

// The seven digit characters of a number 1000000 to 9999999 in one word,
// the first digit in the lowest byte and the character 0 in the highest: the
// first three digits and the last four, each a table entry.
uint64_t SevenDigitCharacters(uint32_t digits)
{
    const uint32_t high = digits / 10000;
    const uint32_t low = digits - high * 10000;
    return uint64_t(FourDigits.values[high] >> 8) | uint64_t(FourDigits.values[low]) << 24 |
           uint64_t('0') << 56;
}

// How many of the characters of a digit word are left once its trailing zeros
// are dropped; `used` masks the bytes that hold digits, at least one of which
// is not 0.
int SignificantCharacters(uint64_t text, uint64_t used)
{
    const uint64_t notZero = (text ^ 0x3030303030303030u) & used;
    return (63 - __builtin_clzll(notZero)) / 8 + 1; // never 0: no check needed
}

// Eight characters from a word, the lowest byte first.
static_assert(std::endian::native == std::endian::little, "digit words are stored lowest byte first");
void Store(char* out, uint64_t text)
{
    std::memcpy(out, &text, sizeof text);
}

// "e-XX" for a decimal exponent -1 to -99, in one store.
void StoreNegativeExponent(char* out, int exponent)
{
    const uint32_t text = NegativeExponentText(exponent);
    std::memcpy(out, &text, sizeof text);
}

// The text of a single with 7 significant digits, exactly as the general
// format of std::to_chars writes it, but several times faster: a calibrated
// data file has dozens of such values on every line. The digits are worked out
// in integers from the single's bits, rounded exactly. Magnitudes outside
// 1E-10 to 1E+7, and the few singles that round up to the next power of ten,
// give nullptr and are left to the standard library. The work is laid out for
// a short chain of dependent steps rather than for few instructions: a number
// costs the time its longest chain takes.
Q_ALWAYS_INLINE char* WriteSevenDigits(char* out, float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t magnitude = bits & 0x7FFFFFFF;
    if (magnitude - LowestFastBits >= EndFastBits - LowestFastBits)
        return nullptr;
    const uint32_t mantissa = (magnitude & 0x7FFFFF) | 0x800000;
    const Scaling* const binade = Binades.scalings + 2 * ((magnitude >> 23) - (127 + LowestBinary));
    // Written as both scalings worked out and one kept, so that neither waits
    // for a load that depends on the comparison: the compiler reads both
    // before it, and the processor runs ahead on the predicted side (a pick
    // written as arithmetic, doing both multiplications, measured slower).
    const uint32_t below = binade[0].Digits(mantissa);
    const uint32_t from = binade[1].Digits(mantissa);
    const bool reaches = mantissa >= binade->threshold;
    const uint32_t digits = reaches ? from : below;
    const Scaling& scaling = binade[reaches ? 1 : 0];
    if (digits == 10000000) // 9.9999999 rounds up to the next decade: rare
        return nullptr;
    // The seven digits, the first in the lowest byte, the eighth byte 0.
    const uint32_t high = digits / 10000;
    const uint64_t text =
        uint64_t(FourDigits.values[high] >> 8) | uint64_t(FourDigits.values[digits - high * 10000]) << 24;
    const int count = (63 - __builtin_clzll(text ^ 0x0030303030303030u)) / 8 + 1;
    const int exponent = scaling.exponent;

    out[0] = '-';
    out += bits >> 31;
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
    // d.dddddde-XX, or de-XX
    Store(out, (text & 0xFF) | uint64_t('.') << 8 | (text & ~uint64_t(0xFF)) << 8);
    const int n = count > 1 ? count + 1 : 1;
    std::memcpy(out + n, &scaling.exponentText, sizeof scaling.exponentText);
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

    // The first seven digits and the last eight, each from the tables.
    const auto high = uint32_t(uint64_t(digits) / 100000000);
    const auto low = uint32_t(uint64_t(digits) - uint64_t(high) * 100000000);
    const uint32_t middle = low / 10000;
    const uint64_t first = SevenDigitCharacters(high);
    const uint64_t last =
        uint64_t(FourDigits.values[middle]) | uint64_t(FourDigits.values[low - middle * 10000]) << 32;
    char text[32];
    Store(text, first);
    Store(text + 7, last);
    std::memset(text + 15, '0', sizeof text - 15);
    const int count = low != 0 ? 7 + SignificantCharacters(last, ~uint64_t(0))
                               : SignificantCharacters(first, 0x00FFFFFFFFFFFFFFu);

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
    StoreNegativeExponent(out + n, exponent);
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

namespace {

// The singles the fast path leaves: zeros, the very small and large, those
// that round up to the next decade, and values no single holds.
Q_NEVER_INLINE char* WriteSingleSlowly(char* out, double value)
{
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) // also NaN
        return WriteText(out, DatNotComputedText);
    const float single = static_cast<float>(value);
    if (single == 0)
        return WriteText(out, std::signbit(single) ? "-0" : "0");
    return WriteGeneral(out, single, 7);
}

// The column holds the value rounded to single precision; a value that does
// not fit becomes the marker instead of an "inf" that no reader takes. A value
// beyond the single's range converts to an infinity and a NaN stays one: the
// fast path leaves both to the slow one, which tells them apart.
Q_ALWAYS_INLINE char* WriteSingleInline(char* out, double value)
{
    if (char* end = WriteSevenDigits(out, static_cast<float>(value)))
        return end;
    return WriteSingleSlowly(out, value);
}

} // namespace

char* WriteSingle(char* out, double value)
{
    return WriteSingleInline(out, value);
}

void DataLineBuffer::Text(const char* text)
{
    for (; *text; ++text) {
        char* end = Room();
        *end = *text;
        m_end = end + 1;
    }
}

void DataLineBuffer::SingleFields(std::span<const double> values)
{
    const qsizetype room = std::max(qsizetype(values.size()) * (DataNumberRoom + 1) + 2,
                                    qsizetype(VectorSingleFieldsRoom(values.size())));
    if (m_limit - m_end < room)
        Grow(room);
    if (VectorSingleFieldsAvailable()) {
        m_end = WriteSingleFields(m_end, values.data(), values.size());
        return;
    }
    // Locals, not the members: the compiler could not keep a member in a
    // register across the character stores.
    char* end = m_end;
    for (const double value : values) {
        end = WriteSingleInline(end, value);
        *end++ = ',';
    }
    m_end = end;
}

void DataLineBuffer::LineEnd()
{
    char* end = Room();
    end[0] = '\r';
    end[1] = '\n';
    m_end = end + 2;
}

void DataLineBuffer::Grow(qsizetype room)
{
    // A line of a data file takes a few hundred characters: a block of this
    // size takes most lines whole, so the target is resized twice a line.
    constexpr qsizetype Block = 1024;
    const qsizetype written = m_end ? m_end - m_target.constData() : m_target.size();
    m_target.resize(written + std::max(Block, room));
    char* const data = m_target.data();
    m_end = data + written;
    m_limit = data + m_target.size();
}

void DataLineBuffer::Flush()
{
    m_target.resize(m_end - m_target.constData());
    m_limit = m_end;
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
