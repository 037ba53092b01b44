#include "processing/LineFields.h"

#include "util/ConversionUtils.h"

#include <algorithm>

namespace {

// Most fields are plain decimals; only the unusual ones (blanks, exponents,
// "&H", long numbers, stray text) take the general reader and its buffer.
std::optional<double> PlainDecimal(QStringView field)
{
    const char16_t* const end = field.utf16() + field.size();
    PlainDigits digits;
    if (ReadPlainDigits(field.utf16(), end, digits) != end || !IsPlainDecimal(digits))
        return std::nullopt;
    return digits.Value();
}

bool IsDigit(char16_t c)
{
    return static_cast<unsigned>(c - u'0') <= 9;
}

bool IsFieldBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

const char16_t* PastDigits(const char16_t* p, const char16_t* end)
{
    while (p < end && IsDigit(*p))
        ++p;
    return p;
}

const char16_t* PastBlanks(const char16_t* p, const char16_t* end)
{
    while (p < end && IsFieldBlank(*p))
        ++p;
    return p;
}

const char16_t* PastSign(const char16_t* p, const char16_t* end)
{
    return p < end && (*p == u'-' || *p == u'+') ? p + 1 : p;
}

// Where the number of a field starting at p ends, its blanks behind it
// included; nullptr when the field does not start with one.
const char16_t* PastNumber(const char16_t* p, const char16_t* end)
{
    p = PastSign(PastBlanks(p, end), end);
    const char16_t* const whole = p;
    p = PastDigits(p, end);
    bool digits = p != whole;
    if (p < end && *p == u'.') {
        const char16_t* const fraction = ++p;
        p = PastDigits(p, end);
        digits = digits || p != fraction;
    }
    if (!digits)
        return nullptr;
    if (p < end && (*p == u'e' || *p == u'E')) {
        const char16_t* const exponent = PastSign(p + 1, end);
        p = PastDigits(exponent, end);
        if (p == exponent)
            return nullptr;
    }
    return PastBlanks(p, end);
}

} // namespace

bool AllFieldsAreNumbers(QStringView text)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (true) {
        p = PastNumber(p, end);
        if (!p)
            return false;
        if (p == end)
            return true;
        if (*p != u',')
            return false;
        ++p; // a comma at the end leaves an empty field, which is no number
    }
}

double DecimalFieldValue(QStringView field)
{
    if (field.isEmpty())
        return 0;
    if (const auto value = PlainDecimal(field))
        return *value;
    return LeadingNumber(field);
}

bool IsBeyondDoubleRange(QStringView field, double value)
{
    // The general reader gives 0 for a number beyond the range; any other
    // value is within it.
    if (value != 0)
        return false;
    const char16_t* p = field.utf16();
    const char16_t* const end = p + field.size();
    p = PastSign(PastBlanks(p, end), end);
    // The power of ten of the first significant digit's place, plus one: 1
    // for "1" or "0.1e1", -2 for "0.001". A number whose power is above 0 is
    // 1 or more, so when it reads as 0 it lies beyond the range; otherwise it
    // is below 1 and read as 0 for being too small.
    int64_t power = 0;
    bool significant = false;
    for (; p < end && IsDigit(*p); ++p) {
        significant = significant || *p != u'0';
        power += significant ? 1 : 0;
    }
    if (p < end && *p == u'.') {
        for (++p; p < end && IsDigit(*p); ++p) {
            power -= significant || *p != u'0' ? 0 : 1;
            significant = significant || *p != u'0';
        }
    }
    if (!significant)
        return false; // a zero
    if (p < end && (*p == u'e' || *p == u'E')) {
        ++p;
        const bool negative = p < end && *p == u'-';
        p = PastSign(p, end);
        // Far beyond any double, the exponent's size stops mattering.
        constexpr int64_t Far = int64_t(1) << 40;
        int64_t exponent = 0;
        for (; p < end && IsDigit(*p); ++p)
            exponent = std::min(Far, exponent * 10 + (*p - u'0'));
        power += negative ? -exponent : exponent;
    }
    return power > 0;
}

double DecimalFields::GeneralFieldValue(const char16_t* begin, const char16_t* end)
{
    return DecimalFieldValue(QStringView(begin, end - begin));
}

std::optional<double> NumberFieldValue(QStringView field)
{
    if (!AllFieldsAreNumbers(field))
        return std::nullopt;
    const double value = DecimalFieldValue(field);
    if (IsBeyondDoubleRange(field, value))
        return std::nullopt;
    return value;
}
