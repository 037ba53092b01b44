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

} // namespace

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
