/*
 * Converts between numbers and text, rounds, and packs values into 16-bit words. LeadingNumber
 * scans the characters itself, with a point as decimal mark whatever the locale, and gives 0 where
 * it finds no number; the regional functions go through QLocale instead. Helpers that look for a
 * number further into a text mostly find its start and leave the reading to LeadingNumber. The
 * integer roundings, IntegerFromText and the word encoder throw ConversionError when a value does
 * not fit, whereas ToSignedByte clamps.
 */
#include "util/ConversionUtils.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The range is tested after rounding, so for int16_t 32767.4 passes as 32767 while 32767.5 becomes
// 32768 and throws. The test must precede the cast, which is undefined for a value outside T.
template <typename T> T RoundChecked(double value)
{
    if (!std::isfinite(value))
        throw ConversionError(ConversionError::Overflow, "overflow");
    const double rounded = std::nearbyint(value); // default mode: halves to even
    if (rounded < static_cast<double>(std::numeric_limits<T>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<T>::max()))
        throw ConversionError(ConversionError::Overflow, "overflow");
    return static_cast<T>(rounded);
}

// Powers up to 1e22 are exact as doubles, so scaling by a table entry adds no error of its own;
// other exponents, negative ones included, go through pow.
double PowerOfTen(int exponent)
{
    static const double table[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (exponent >= 0 && exponent <= 22)
        return table[exponent];
    return std::pow(10.0, exponent);
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads "&H..." or "&O..." (blanks already skipped by the caller's cursor).
double ReadRadixNumber(QStringView text, qsizetype pos, int radix)
{
    // Adding up in a double keeps long digit runs from wrapping, and there is no sign bit:
    // "&HFFFF" gives 65535, not -1. The first character that is no digit of the radix ends the
    // number, such as 8 in octal.
    double value = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (IsBlank(c))
            continue;
        int digit = -1;
        if (IsAsciiDigit(c))
            digit = c.unicode() - u'0';
        else if (radix == 16 && c.toLower() >= u'a' && c.toLower() <= u'f')
            digit = c.toLower().unicode() - u'a' + 10;
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
    }
    return value;
}

// Cleans the last binary digits left by decimal scaling, so that a value
// rounded to a few decimal digits is the double nearest to that decimal.
double CleanTo15Digits(double value)
{
    // For example 0.30000000000000004 prints as 0.3 with 15 digits and is read back as the double
    // nearest to 0.3.
    char buffer[40];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (ec != std::errc())
        return value;
    double cleaned = value;
    std::from_chars(buffer, end, cleaned);
    return cleaned;
}

QLocale RegionalLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

int16_t RoundToInt16(double value)
{
    return RoundChecked<int16_t>(value);
}

int32_t RoundToInt32(double value)
{
    return RoundChecked<int32_t>(value);
}

uint8_t RoundToUInt8(double value)
{
    return RoundChecked<uint8_t>(value);
}

// A half goes to the even neighbour: 0.125 to 2 decimals is scaled to 12.5, rounded to 12 and
// returned as 0.12.
double RoundHalfEven(double value, int decimals)
{
    if (decimals < 0)
        throw ConversionError(ConversionError::InvalidArgument, "invalid argument");
    if (!std::isfinite(value))
        return value;
    const double scale = PowerOfTen(decimals);
    const double scaled = value * scale;
    // Scaling can overflow, as for 1e300 with 10 decimals; the value is then returned unrounded
    // rather than as infinity.
    if (!std::isfinite(scaled))
        return value;
    return std::nearbyint(scaled) / scale;
}

// Blanks are skipped even between digits, so "1 234.5 m" reads as 1234.5. Callers that want to
// stop at a space must cut the text first, as FirstNumberInText does.
double LeadingNumber(QStringView text)
{
    qsizetype pos = 0;
    const qsizetype size = text.size();
    auto skipBlanks = [&] {
        while (pos < size && IsBlank(text[pos]))
            ++pos;
    };

    skipBlanks();
    if (pos < size && text[pos] == u'&') {
        qsizetype next = pos + 1;
        while (next < size && IsBlank(text[next]))
            ++next;
        if (next < size) {
            const QChar kind = text[next].toUpper();
            if (kind == u'H')
                return ReadRadixNumber(text, next + 1, 16);
            if (kind == u'O')
                return ReadRadixNumber(text, next + 1, 8);
        }
        return 0;
    }

    // Collect the number's characters in ASCII, without the ignored blanks.
    std::string number;
    number.reserve(32);
    // A plus sign is passed over but not stored, since from_chars does not accept one.
    if (pos < size && (text[pos] == u'+' || text[pos] == u'-')) {
        if (text[pos] == u'-')
            number.push_back('-');
        ++pos;
    }
    bool anyDigit = false;
    auto readDigits = [&] {
        bool read = false;
        for (skipBlanks(); pos < size && IsAsciiDigit(text[pos]); skipBlanks()) {
            number.push_back(static_cast<char>(text[pos].unicode()));
            ++pos;
            read = true;
        }
        return read;
    };
    anyDigit = readDigits();
    if (pos < size && text[pos] == u'.') {
        ++pos;
        number.push_back('.');
        anyDigit = readDigits() || anyDigit;
    }
    if (!anyDigit)
        return 0;
    if (pos < size) {
        const char16_t e = text[pos].unicode();
        // D marks an exponent as E does, but from_chars knows only e, so that is what gets stored:
        // "1.5D3" becomes "1.5e3", 1500.
        if (e == u'E' || e == u'e' || e == u'D' || e == u'd') {
            const std::size_t mark = number.size();
            const qsizetype resume = pos;
            ++pos;
            skipBlanks();
            number.push_back('e');
            if (pos < size && (text[pos] == u'+' || text[pos] == u'-')) {
                number.push_back(static_cast<char>(text[pos].unicode()));
                ++pos;
            }
            if (!readDigits()) { // a bare exponent letter ends the number
                // Drops the e and a sign after it, so "12e+" is read as 12.
                number.resize(mark);
                pos = resume;
            }
        }
    }
    double value = 0;
    const char* first = number.data();
    if (*first == '-' && number.size() > 1 && number[1] == '.') {
        // from_chars wants a digit before ".": "-.5" -> "-0.5"
        number.insert(1, 1, '0');
        first = number.data();
    } else if (*first == '.') {
        number.insert(0, 1, '0');
        first = number.data();
    }
    auto [end, ec] = std::from_chars(first, first + number.size(), value);
    (void)end;
    // A number beyond the range of a double, such as "1e999", gives 0.
    if (ec != std::errc())
        return 0;
    return value;
}

double TextToDouble(const QString& text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString DoubleToText(double value)
{
    return RegionalLocale().toString(value, 'g', 15);
}

// On failure `value` keeps what it held, so a caller can tell bad input from a real 0, which
// TextToDouble cannot.
bool ReadRegionalNumber(const QString& text, double& value)
{
    bool ok = false;
    const double read = RegionalLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

double RegionalLeadingNumber(const QString& text)
{
    // The longest start that reads as a number. No number is longer than
    // this, even with group separators, so a pasted page costs no more.
    constexpr qsizetype LongestNumber = 80;
    const QString trimmed = text.trimmed();
    for (qsizetype length = std::min(trimmed.size(), LongestNumber); length > 0; --length) {
        double value = 0;
        if (ReadRegionalNumber(trimmed.left(length), value))
            return value;
    }
    return 0;
}

// Goes through the shortest decimal that identifies the single. Widening 0.1f directly would show
// 0.100000001490116; this way the text has just the digits 0.1.
QString SingleToRegionalText(float value)
{
    if (!std::isfinite(value))
        return DoubleToText(value);
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    double shortest = value;
    std::from_chars(digits, result.ptr, shortest);
    return DoubleToText(shortest);
}

// Leaves out the zero before the point: 0.5 gives ".5" and -0.5 gives "-.5", while 0 itself stays
// "0".
QString DoubleToInvariantText(double value)
{
    QString text = QString::number(value, 'g', 15);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

QString LeadingBlankNumberText(double value)
{
    const QString text = DoubleToInvariantText(value);
    return text.startsWith(u'-') ? text : QStringLiteral(" ") + text;
}

QString NormalizeNumberText(const QString& text)
{
    return DoubleToInvariantText(TextToDouble(text));
}

double RoundToSignificant(double value, int count)
{
    if (count < 0)
        throw ConversionError(ConversionError::InvalidArgument, "invalid argument");
    if (value == 0 || !std::isfinite(value))
        return value;
    double x = value;
    int k = 0;
    double result;
    if (std::fabs(x) >= 1) {
        while (std::fabs(x) >= 1 && k < 50) {
            x /= 10;
            ++k;
        }
        result = RoundHalfEven(x, count) * PowerOfTen(k);
    } else if (std::fabs(x) < 0.1) {
        while (std::fabs(x) <= 0.1 && k < 50) {
            x *= 10;
            ++k;
        }
        result = RoundHalfEven(x, count) / PowerOfTen(k);
    } else {
        result = RoundHalfEven(x, count);
    }
    return CleanTo15Digits(result);
}

// The upper four bits hold n + 3 and the lower twelve the mantissa. 5000 is divided once to 500
// with n = -1, giving 2 x 4096 + 500 = 8692; 1.5 is multiplied up to 1500 with n = 3, giving
// 26076.
int16_t EncodeDecimalFloat16(float value)
{
    // Single precision throughout, as the sensor's own encoder works.
    float x = value;
    int n = 0;
    if (!std::isfinite(x) || x < 0)
        throw ConversionError(ConversionError::Overflow, "overflow");
    while (std::nearbyint(x) > 4095.0f && n > -3) {
        x = x / 10.0f;
        --n;
    }
    // Scales up to use as many mantissa digits as fit; 409.5 is the last value whose tenfold still
    // does. Zero never leaves this range, so the limit on n ends the loop, and the limit also
    // keeps n + 3 within four bits.
    while (x <= 409.5f && n < 12) {
        x = x * 10.0f;
        ++n;
    }
    const float mantissa = std::nearbyint(x);
    if (mantissa > 4095.0f) // above 4095 x 1000: the word cannot hold it
        throw ConversionError(ConversionError::Overflow, "overflow");
    const auto word = static_cast<uint16_t>((n + 3) * 4096 + static_cast<int>(mantissa));
    // Words from 32768 up come out negative; WordToUnsigned gives the unsigned value back.
    return static_cast<int16_t>(word);
}

float DecodeDecimalFloat16(int16_t word)
{
    const auto bits = static_cast<uint16_t>(word);
    const int e = bits >> 12;
    const double m = bits & 0x0FFF;
    const int power = 3 - e;
    // Divides by a positive power instead of multiplying by a negative one, because 0.001 and the
    // like are not exact in binary. Word 26076 has e = 6 and m = 1500, hence 1500 / 1000 = 1.5.
    const double value = power >= 0 ? m * PowerOfTen(power) : m / PowerOfTen(-power);
    return static_cast<float>(value);
}

// Clamps to -128..127 and returns the two's complement byte: -1 gives 255, -200 gives 128 and 300
// gives 127.
uint8_t ToSignedByte(int16_t value)
{
    int v = value;
    if (v < -128)
        v = -128;
    if (v > 127)
        v = 127;
    return static_cast<uint8_t>(v < 0 ? v + 256 : v);
}

int32_t WordToUnsigned(int16_t word)
{
    return word >= 0 ? word : word + 65536;
}

QString TextFromFirstDigit(const QString& text)
{
    qsizetype pos = 0;
    while (pos < text.size() && !IsAsciiDigit(text[pos]))
        ++pos;
    if (pos == text.size())
        return QString();
    // Steps back over a point and then a minus directly before the digit, in that order, so
    // "T=-.5" yields "-.5". A plus is not kept.
    if (pos > 0 && text[pos - 1] == u'.')
        --pos;
    if (pos > 0 && text[pos - 1] == u'-')
        --pos;
    return text.mid(pos);
}

// Takes the first run of digits and ignores a sign before it: "-12" gives 12.
int16_t IntegerFromText(QStringView text)
{
    qsizetype pos = 0;
    while (pos < text.size() && !IsAsciiDigit(text[pos]))
        ++pos;
    if (pos == text.size())
        return 0;
    int64_t value = 0;
    for (; pos < text.size() && IsAsciiDigit(text[pos]); ++pos) {
        value = value * 10 + (text[pos].unicode() - u'0');
        // Checking after each digit stops a long run before the 64-bit sum could overflow.
        if (value > std::numeric_limits<int16_t>::max())
            throw ConversionError(ConversionError::Overflow, "overflow");
    }
    return static_cast<int16_t>(value);
}

bool StartsWithNumber(const QString& text)
{
    // The explicit view selects the other overload; passing `text` itself would call this function
    // again.
    return StartsWithNumber(QStringView(text));
}

bool StartsWithNumber(QStringView text)
{
    for (const QChar c : text) {
        if (c == u'+' || c == u'-' || c == u'.')
            continue;
        return IsAsciiDigit(c);
    }
    return false;
}

// Cuts at the first space because LeadingNumber would read across it: "T 12 34" gives 12 here, but
// 1234 from NumberFromFirstDigit.
double FirstNumberInText(const QString& text)
{
    const QString fromDigit = TextFromFirstDigit(text);
    const qsizetype blank = fromDigit.indexOf(u' ');
    return LeadingNumber(blank < 0 ? QStringView(fromDigit) : QStringView(fromDigit).left(blank));
}

double NumberFromFirstDigit(const QString& text)
{
    return LeadingNumber(TextFromFirstDigit(text));
}

double NumberAfterLastSpace(const QString& text)
{
    const qsizetype blank = text.lastIndexOf(u' ');
    // With no space, or one only at the start or the very end, the whole text is read.
    if (blank <= 0 || blank == text.size() - 1)
        return LeadingNumber(text);
    return LeadingNumber(QStringView(text).mid(blank + 1));
}

// Looks at the characters only, not their order, so "1e" passes, and so does blank text.
bool IsNumericText(const QString& text)
{
    static const QString allowed = QStringLiteral("0123456789+-eE.");
    const QString trimmed = text.trimmed();
    for (const QChar c : trimmed) {
        if (!allowed.contains(c))
            return false;
    }
    return true;
}

bool IsDigitChar(const QString& text)
{
    return !text.isEmpty() && IsAsciiDigit(text[0]);
}

QString TextInLastParens(const QString& text)
{
    const qsizetype open = text.lastIndexOf(u'(');
    const qsizetype close = text.lastIndexOf(u')');
    // A difference below 2 means empty parentheses or a last "(" that comes after the last ")".
    if (open < 0 || close < 0 || close - open < 2)
        return QString();
    return text.mid(open + 1, close - open - 1);
}

QString TrimAtNull(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}
