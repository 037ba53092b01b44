#include "processing/LineFields.h"

#include "util/ConversionUtils.h"

namespace {

constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Most fields are plain decimals such as "-12.5". With at most 15 digits the
// digits form an exact integer and one division by an exact power of ten gives
// the correctly rounded value, which is what the general reader gives too; so
// only the unusual fields (blanks, exponents, "&H", long numbers, stray text)
// take the general reader and its buffer.
std::optional<double> PlainDecimal(QStringView field)
{
    const char16_t* p = field.utf16();
    const char16_t* const end = p + field.size();
    bool negative = false;
    if (p < end && (*p == u'-' || *p == u'+')) {
        negative = *p == u'-';
        ++p;
    }
    uint64_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    for (; p < end && *p >= u'0' && *p <= u'9' && digits <= 15; ++p, ++digits)
        mantissa = mantissa * 10 + static_cast<uint64_t>(*p - u'0');
    if (p < end && *p == u'.') {
        for (++p; p < end && *p >= u'0' && *p <= u'9' && digits <= 15; ++p, ++digits, ++decimals)
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p - u'0');
    }
    if (p != end || digits == 0 || digits > 15)
        return std::nullopt;
    double value = static_cast<double>(mantissa);
    if (decimals > 0)
        value /= PowersOfTen[decimals];
    return negative ? -value : value;
}

} // namespace

double DecimalFieldValue(QStringView field)
{
    if (field.isEmpty())
        return 0;
    if (const auto value = PlainDecimal(field))
        return *value;
    return LeadingNumber(field);
}

double FirstFieldValue(QStringView field)
{
    // For a plain decimal the text from its first digit is the number itself
    // (a "+" is dropped, which changes nothing).
    if (const auto value = PlainDecimal(field))
        return *value;
    return FirstNumberInText(field.toString());
}
