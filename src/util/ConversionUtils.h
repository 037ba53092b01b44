#pragma once
// Number and text conversions shared by the whole program.
//
// Two conventions are kept apart: numbers shown to or typed by the user follow
// the regional format (QLocale() — the system locale unless a test sets a
// default), while numbers sent to a sensor or written into files always use "."
// as decimal point. None of these functions keeps state or shows a message.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <stdexcept>

// Raised where a conversion cannot produce a value of the target width or an
// argument is out of its range; the caller decides what to report.
class ConversionError : public std::runtime_error {
public:
    enum Kind { Overflow, InvalidArgument };
    ConversionError(Kind kind, const char* what) : std::runtime_error(what), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Integer conversions: nearest integer, halves to even; outside the target
// range (or not a number) throws ConversionError::Overflow.
int16_t RoundToInt16(double value);
int32_t RoundToInt32(double value);
uint8_t RoundToUInt8(double value);

// Round to a number of decimals, halves to even.
double RoundHalfEven(double value, int decimals);

// The leading number of a text: blanks, tabs and line feeds are ignored
// wherever they stand; then sign, digits, "." and digits, and an exponent
// (E, e, D or d). "&H" and "&O" prefixes read hexadecimal and octal. "." is the
// decimal point whatever the locale; a text without a number gives 0.
double LeadingNumber(QStringView text);

// Regional-format conversions.
double TextToDouble(const QString& text);
QString DoubleToText(double value);
// True with the value when the whole text, blanks around it aside, reads as
// one finite number in the regional format.
bool ReadRegionalNumber(const QString& text, double& value);
// The number at the start of a text in the regional format ("0,2 m" is 0.2
// under a decimal comma); 0 when the text does not start with one.
double RegionalLeadingNumber(const QString& text);
// A single-precision value in the regional format with the fewest digits that
// read back as the same single (0.2f shows as "0.2", not as its double).
QString SingleToRegionalText(float value);

// Invariant form for sensors and files: "." as decimal point, up to 15
// significant digits, and no zero before the point below 1 (0.5 -> ".5").
QString DoubleToInvariantText(double value);
QString NormalizeNumberText(const QString& text);
// The program's number form for settings, titles, menu keys and some
// messages: the invariant form with a blank before a number that is zero or
// positive (" 4", " .02", "-500").
QString LeadingBlankNumberText(double value);

double RoundToSignificant(double value, int count);

// Packed 16-bit decimal float of the Corvo calibration image:
// bits 15-12 exponent code e, bits 11-0 mantissa m, value = m * 10^(3 - e).
int16_t EncodeDecimalFloat16(float value);
float DecodeDecimalFloat16(int16_t word);

uint8_t ToSignedByte(int16_t value);
int32_t WordToUnsigned(int16_t word);

// Text helpers for instrument replies.
QString TextFromFirstDigit(const QString& text);
int16_t IntegerFromText(QStringView text);
bool StartsWithNumber(const QString& text);
bool StartsWithNumber(QStringView text);
double FirstNumberInText(const QString& text);
// LeadingNumber of the text from its first digit (with a "." and a "-" just
// before it): "starting in 30 seconds" gives 30, "period: .5" gives 0.5.
// Unlike FirstNumberInText it reads on across blanks, as LeadingNumber does.
double NumberFromFirstDigit(const QString& text);
double NumberAfterLastSpace(const QString& text);
bool IsNumericText(const QString& text);
bool IsDigitChar(const QString& text);
QString TextInLastParens(const QString& text);

// The text before its first NUL (a NUL-terminated text buffer).
QString TrimAtNull(const QString& text);
