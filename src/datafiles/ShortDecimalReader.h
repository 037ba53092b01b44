#pragma once
// Reading the short decimals the data files hold ("-12.5", "3.25e-05",
// "45678.1234567891") straight from their characters, with the value
// std::from_chars gives, bit for bit, and without its general machinery,
// which is most of the time it takes to load a long file.
//
// A decimal of up to 19 digits is an integer times a power of ten. When the
// integer is at most 2^53 and the power between 1E-22 and 1E+22, both are
// doubles exactly, and one multiplication or division of exact doubles is
// rounded once, to the nearest: the correctly rounded value that from_chars
// returns. Every other text is left to the general reader.

#include <cfloat>
#include <cstddef>
#include <cstdint>

namespace short_decimal {

inline constexpr int MaxExactPower = 22;
inline constexpr uint64_t MaxExactInteger = uint64_t(1) << 53;
inline constexpr int MaxDigits = 19; // any 19 digits fit in 64 bits

struct PowerTable {
    double values[MaxExactPower + 1];
    constexpr PowerTable() : values()
    {
        double power = 1;
        for (int k = 0; k <= MaxExactPower; ++k) {
            values[k] = power;
            power *= 10;
        }
    }
};
inline constexpr PowerTable Powers;

template <typename Char> constexpr bool IsDigit(Char c)
{
    return c >= Char('0') && c <= Char('9');
}

// Adds the digits from `at` on to `integer`; returns the first character
// that is no digit.
template <typename Char> const Char* ReadDigits(const Char* at, const Char* end, uint64_t& integer)
{
    for (; at < end; ++at) {
        const auto digit = uint32_t(*at) - uint32_t('0');
        if (digit > 9)
            break;
        integer = integer * 10 + digit;
    }
    return at;
}

// Reads the exponent behind an "e" ("-5", "+308", "12"); nullptr when there
// is none or it lies far outside the range of a double.
template <typename Char> const Char* ReadExponent(const Char* at, const Char* end, int& exponent)
{
    bool negative = false;
    if (at < end && (*at == Char('-') || *at == Char('+'))) {
        negative = *at == Char('-');
        ++at;
    }
    if (at == end || !IsDigit(*at))
        return nullptr; // "1e" and "1e+" are no numbers here
    int magnitude = 0;
    for (; at < end && IsDigit(*at); ++at) {
        if (magnitude > 9999)
            return nullptr;
        magnitude = magnitude * 10 + int(*at - Char('0'));
    }
    exponent = negative ? -magnitude : magnitude;
    return at;
}

// integer x 10^power, when one rounding of exact doubles gives it.
inline bool ExactValue(uint64_t integer, int power, double& magnitude)
{
    if (integer == 0) {
        magnitude = 0;
        return true;
    }
    if (integer > MaxExactInteger || power < -MaxExactPower || power > MaxExactPower)
        return false;
    magnitude = double(integer);
    if (power > 0)
        magnitude *= Powers.values[power];
    else if (power < 0)
        magnitude /= Powers.values[-power];
    return true;
}

} // namespace short_decimal

// Reads [+-]digits[.digits][(e|E)[+-]digits] (digits on at least one side of
// the point) at begin; a leading "+" reads as the text without it. Returns
// the end of the number with its value in `value`, or nullptr, leaving
// `value` alone, when the text there is not such a number or is one that this
// reader cannot read exactly. The number ends at the first character that
// cannot continue it, or at end.
template <typename Char> const Char* ReadShortDecimal(const Char* begin, const Char* end, double& value)
{
    using namespace short_decimal;
    // Arithmetic carried out in a wider type (the x87 unit) would round twice.
    if constexpr (FLT_EVAL_METHOD != 0)
        return nullptr;
    const Char* at = begin;
    bool negative = false;
    if (at < end && (*at == Char('-') || *at == Char('+'))) {
        negative = *at == Char('-');
        ++at;
    }
    // Every digit goes into the integer, leading zeros too: more than 19 of
    // them wrap it, and such a text goes to the general reader.
    uint64_t integer = 0;
    const Char* const digitsStart = at;
    at = ReadDigits(at, end, integer);
    std::ptrdiff_t digits = at - digitsStart;
    std::ptrdiff_t scale = 0; // decimal places read into the integer
    if (at < end && *at == Char('.')) {
        const Char* const fraction = ++at;
        at = ReadDigits(at, end, integer);
        scale = at - fraction;
        digits += scale;
    }
    if (digits == 0 || digits > MaxDigits)
        return nullptr;
    int exponent = 0;
    if (at < end && (*at == Char('e') || *at == Char('E'))) {
        at = ReadExponent(at + 1, end, exponent);
        if (!at)
            return nullptr;
    }
    double magnitude = 0;
    if (!ExactValue(integer, exponent - int(scale), magnitude))
        return nullptr;
    value = negative ? -magnitude : magnitude;
    return at;
}
