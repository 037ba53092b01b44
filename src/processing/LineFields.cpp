#include "processing/LineFields.h"

#include "util/ConversionUtils.h"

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

double DecimalFields::GeneralFieldValue(const char16_t* begin, const char16_t* end)
{
    return DecimalFieldValue(QStringView(begin, end - begin));
}

double FirstFieldValue(QStringView field)
{
    // For a plain decimal the text from its first digit is the number itself
    // (a "+" is dropped, which changes nothing).
    if (const auto value = PlainDecimal(field))
        return *value;
    return FirstNumberInText(field.toString());
}
