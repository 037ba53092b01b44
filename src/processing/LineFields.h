#pragma once
// Readers for the fields of sensor data lines. They sit on the per-line path
// of live acquisition and of file conversion, so they read straight from the
// line without copying it; every read is bounded by the line's end.

#include <QStringView>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

// The value of each ASCII character as a hexadecimal digit, -1 for the
// characters that are none. A record mixes digits and letters in no order, so
// a table read costs less than deciding between them character by character.
struct HexDigitTable {
    int8_t values[128];
    constexpr HexDigitTable() : values()
    {
        for (int c = 0; c < 128; ++c)
            values[c] = -1;
        for (int d = 0; d < 10; ++d)
            values['0' + d] = int8_t(d);
        for (int d = 0; d < 6; ++d) {
            values['a' + d] = int8_t(10 + d);
            values['A' + d] = int8_t(10 + d);
        }
    }
};
inline constexpr HexDigitTable HexDigits;

// 0 to 15 for a hexadecimal digit of either case, -1 for anything else.
inline int HexDigitValue(char16_t c)
{
    return c < 128 ? HexDigits.values[c] : -1;
}

// The hexadecimal field of `digits` characters from 1-based `column`. It ends
// early at a character that is not a hexadecimal digit (or at the end of the
// line), giving the value of the digits before it. Four digits read as a signed
// 16-bit value and eight as a signed 32-bit value, as the sensors write them;
// any other count reads unsigned.
inline int32_t ReadHexField(QStringView line, qsizetype column, int digits)
{
    const qsizetype first = column - 1;
    uint32_t value = 0;
    int read = 0;
    while (read < digits && first + read < line.size()) {
        const int digit = HexDigitValue(line[first + read].unicode());
        if (digit < 0)
            break;
        value = value * 16 + static_cast<uint32_t>(digit);
        ++read;
    }
    if (read == 4)
        return static_cast<int16_t>(value);
    return static_cast<int32_t>(value);
}

// The eight-digit time stamp of a "*" record. Unlike the other fields it must
// be complete: a record whose clock cannot be read carries no usable sample.
inline std::optional<int32_t> ReadHexTime(QStringView line, qsizetype column)
{
    const qsizetype first = column - 1;
    if (first < 0 || first + 8 > line.size())
        return std::nullopt;
    uint32_t value = 0;
    for (qsizetype i = first; i < first + 8; ++i) {
        const int digit = HexDigitValue(line[i].unicode());
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(value);
}

// The digits of a plain decimal such as "-12.5": a sign, then digits with
// at most one point among them, at most 15 digits in all. With at most 15
// digits they form an exact integer, and one division by an exact power of
// ten gives the correctly rounded value, which is what the general reader
// gives too.
struct PlainDigits {
    uint64_t mantissa = 0;
    int decimals = 0;
    int count = 0; // digits read
    bool negative = false;

    double Value() const
    {
        static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        double value = static_cast<double>(mantissa);
        if (decimals > 0)
            value /= powersOfTen[decimals];
        return negative ? -value : value;
    }
};

// Reads a plain decimal from p on, and returns where the reading stopped: at
// the first character that does not belong to one, or after a 16th digit.
// What was read is a plain decimal when 1 to 15 digits were read and the
// stop is where the text should end.
inline const char16_t* ReadPlainDigits(const char16_t* p, const char16_t* end, PlainDigits& digits)
{
    digits = PlainDigits{};
    if (p < end && (*p == u'-' || *p == u'+')) {
        digits.negative = *p == u'-';
        ++p;
    }
    // A 16th digit ends the reading too: the digits before a point and after
    // it count together, and neither loop reads beyond `limit`.
    const char16_t* limit = end - p > 16 ? p + 16 : end;
    const char16_t* const first = p;
    for (; p < limit && static_cast<unsigned>(*p - u'0') <= 9; ++p)
        digits.mantissa = digits.mantissa * 10 + static_cast<uint64_t>(*p - u'0');
    digits.count = int(p - first);
    if (p < end && *p == u'.') {
        ++p;
        limit = end - p > 16 - digits.count ? p + (16 - digits.count) : end;
        const char16_t* const fraction = p;
        for (; p < limit && static_cast<unsigned>(*p - u'0') <= 9; ++p)
            digits.mantissa = digits.mantissa * 10 + static_cast<uint64_t>(*p - u'0');
        digits.decimals = int(p - fraction);
        digits.count += digits.decimals;
    }
    return p;
}

inline bool IsPlainDecimal(const PlainDigits& digits)
{
    return digits.count > 0 && digits.count <= 15;
}

// The value of a decimal field by the program's one leading-number rule.
double DecimalFieldValue(QStringView field);

// Whether every comma-separated field of the text is a number: a sign,
// digits with at most one point among them, and perhaps an exponent ("e" or
// "E", a sign and digits), with blanks (spaces and tabs) around it. A sensor
// writes nothing else into a decimal record, so a line with any other field
// (a NUL, a letter, a blank among the digits, a byte of noise, an empty
// field) came garbled and holds no sample, however leniently its fields would
// read. The decimal decoders learn it as they read the line (DecimalFields,
// DecodeDecimalRecord).
bool AllFieldsAreNumbers(QStringView text);

// Whether a field that is a number (AllFieldsAreNumbers) and reads as
// `value` lies beyond a double's range. DecimalFieldValue gives 0 for such a
// number, as it does for one too small for a double, which any field rounds
// to 0 and so holds.
bool IsBeyondDoubleRange(QStringView field, double value);

// The value of a field that must be a number (the distance of a mu-curve
// line): nothing when it is none, or a number beyond a double's range.
std::optional<double> NumberFieldValue(QStringView field);

// Values stored into integer fields are rounded, halves to even. A value the
// field cannot hold is not stored, and false tells it: a decimal record with
// such a field is no sample (DecimalFields::StoreRounded notes it for
// EveryValueFits).
template <typename T> inline bool TryStoreRounded(double value, T& target)
{
    const double rounded = std::nearbyint(value); // default mode: halves to even
    if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<T>::max())))
        return false;
    target = static_cast<T>(rounded);
    return true;
}

// A single-precision field likewise takes only a number that rounds to a
// finite single: one up to half a step beyond the largest single rounds to
// it, one too small for a single to the single nearest to it (perhaps 0).
inline bool TryStoreSingle(double value, float& target)
{
    // The largest single, 2^128 - 2^104, plus half its step: the tie rounds
    // to the even neighbour, which is 2^128, beyond range.
    constexpr double SingleRoundingLimit = 0x1.ffffffp127;
    if (!(std::fabs(value) < SingleRoundingLimit))
        return false;
    target = static_cast<float>(value);
    return true;
}

// Walks the comma-separated fields of a decimal record. A field exists only
// when the comma before it does, so decoding stops where the commas run out.
//
// The typed reads give what DecimalFieldValue (and TryStoreRounded) give for the
// field, but read a plain decimal ("-12.5", "1234") in the same pass that
// finds its end, and store a whole number into an integer without a detour
// through rounding; any other field takes the general rule.
//
// The walk also notes whether every field it meets is a number
// (AllFieldsAreNumbers): a field read on the fast path is one, so only the
// unusual fields are looked at again, and a decoder learns it for the cost
// of the reading it does anyway. EveryFieldIsANumber ends the walk with the
// fields not read.
//
// It notes too whether every value read went into its field: a number that
// a field cannot hold (beyond a double's range, or the range of the integer
// or single it is stored into) is no reading of the sensor's, and
// EveryValueFits tells it. Fields passed over have no field to fit.
class DecimalFields {
public:
    explicit DecimalFields(QStringView line) : m_next(line.utf16()), m_end(line.utf16() + line.size()) {}

    // The next field, without its comma; false once no field is left.
    bool Next(QStringView& field)
    {
        if (m_done)
            return false;
        // Fields are a few characters long: a plain scan beats a library
        // search here.
        const char16_t* const end = FieldEnd(m_next, m_end);
        field = QStringView(m_next, end - m_next);
        m_numbers = m_numbers && IsNumber(m_next, end);
        Pass(end);
        return true;
    }

    // Passes over fields that are not read; false when the line ended first.
    // They are read all the same, which tells whether they are numbers at
    // the cost of a plain scan.
    bool Skip(int count)
    {
        double unread = 0;
        for (int i = 0; i < count; ++i) {
            if (m_done)
                return false;
            ReadValue(unread);
        }
        return true;
    }

    // Whether every field of the line is a number: those met so far and
    // those after them. Nothing is left to read after it.
    bool EveryFieldIsANumber()
    {
        double unread = 0;
        while (!m_done)
            ReadValue(unread);
        return m_numbers;
    }

    // Whether every value read so far went into its field (see above).
    bool EveryValueFits() const { return m_fits; }

    // The next field's value (DecimalFieldValue); false once no field is left.
    // A number beyond a double's range is noted (EveryValueFits).
    bool NextValue(double& value)
    {
        if (m_done)
            return false;
        if (!ReadValue(value))
            m_fits = false;
        return true;
    }

    // The next field's value stored into a single as StoreSingle stores it;
    // false once no field is left.
    bool NextSingle(float& target)
    {
        double value = 0;
        if (!NextValue(value))
            return false;
        StoreSingle(value, target);
        return true;
    }

    // A value read from the line stored into a field as TryStoreSingle and
    // TryStoreRounded store it, noting one the field cannot hold
    // (EveryValueFits); false for it, which leaves the field as it was.
    bool StoreSingle(double value, float& target)
    {
        if (TryStoreSingle(value, target))
            return true;
        m_fits = false;
        return false;
    }
    template <typename T> bool StoreRounded(double value, T& target)
    {
        if (TryStoreRounded(value, target))
            return true;
        m_fits = false;
        return false;
    }

    // The next field's value stored as StoreRounded stores it; false once no
    // field is left (a value the target cannot hold is not stored but noted,
    // and the field is read).
    template <typename T> bool NextRounded(T& target)
    {
        // The usual field is a whole number, perhaps negative: read here. Any
        // other (a fraction, a "+", blanks, too many digits) is read again by
        // the general rule. Once no field is left the next field is at the
        // line's end, so the first test need not wait for the second.
        if (m_end - m_next >= WholeFieldRoom && NextWholeAwayFromEnd(target))
            return true;
        if (m_done)
            return false;
        const char16_t* p = m_next;
        const bool negative = p < m_end && *p == u'-';
        p += negative ? 1 : 0;
        const char16_t* const first = p;
        const char16_t* const limit = m_end - p > 16 ? p + 16 : m_end;
        uint64_t whole = 0;
        for (; p < limit && static_cast<unsigned>(*p - u'0') <= 9; ++p)
            whole = whole * 10 + static_cast<uint64_t>(*p - u'0');
        const auto digits = p - first;
        if (digits >= 1 && digits <= 15 && EndsField(p)) {
            // At most 15 digits are exact: the number is its own rounding.
            const uint64_t most = negative ? uint64_t(0) - uint64_t(std::numeric_limits<T>::min())
                                           : uint64_t(std::numeric_limits<T>::max());
            if (whole <= most)
                target = static_cast<T>(negative ? uint64_t(0) - whole : whole);
            else
                m_fits = false;
            Pass(p);
            return true;
        }
        double value = 0;
        NextValue(value);
        StoreRounded(value, target);
        return true;
    }

private:
    // Room for a sign, 16 digits and the character after them: a field that
    // starts this far from the line's end is read without looking for the end.
    static constexpr qsizetype WholeFieldRoom = 18;

    // NextRounded for a whole number of 1 to 15 digits, perhaps negative, that
    // ends at a comma, at least WholeFieldRoom characters before the line's
    // end; false (and nothing read) for any other field. Most of a record's
    // fields are read here, so the steps are few: the digits are not bounded
    // by the line's end, the character that stops them is the comma looked
    // for, and the range of the target is one comparison of the signed value.
    template <typename T> bool NextWholeAwayFromEnd(T& target)
    {
        static_assert(sizeof(T) <= 4, "the range test below holds for targets of up to 32 bits");
        const char16_t* p = m_next;
        const bool negative = *p == u'-';
        p += negative ? 1 : 0;
        unsigned digit = static_cast<unsigned>(p[0]) - u'0';
        if (digit > 9)
            return false;
        uint64_t whole = digit;
        int count = 1;
        // A 16th digit stops the reading too, as in the general rule.
        for (; count < 16; ++count) {
            digit = static_cast<unsigned>(p[count]) - u'0';
            if (digit > 9)
                break;
            whole = whole * 10 + digit;
        }
        if (digit != static_cast<unsigned>(u',' - u'0') || count > 15)
            return false;
        // At most 15 digits are exact: the number is its own rounding.
        const int64_t sign = -static_cast<int64_t>(negative); // all ones when negative
        const int64_t value = (static_cast<int64_t>(whole) ^ sign) - sign;
        if (value >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
            value <= static_cast<int64_t>(std::numeric_limits<T>::max()))
            target = static_cast<T>(value);
        else
            m_fits = false;
        m_next = p + count + 1;
        return true;
    }

    bool EndsField(const char16_t* p) const { return p == m_end || *p == u','; }
    // Goes on after the field that ends at `end` (a comma or the line's end).
    void Pass(const char16_t* end)
    {
        m_done = end == m_end;
        m_next = m_done ? m_end : end + 1;
    }
    // The next field's value (DecimalFieldValue), which must be left: false
    // when it is a number beyond a double's range.
    bool ReadValue(double& value)
    {
        PlainDigits digits;
        const char16_t* const stop = ReadPlainDigits(m_next, m_end, digits);
        if (EndsField(stop) && IsPlainDecimal(digits)) {
            value = digits.Value();
            Pass(stop);
            return true;
        }
        return OtherFieldValue(stop, value);
    }
    // The value of a field that is not a plain decimal, by the general rule;
    // the reading of the field had stopped at `stop`. False when it is a
    // number beyond a double's range.
    bool OtherFieldValue(const char16_t* stop, double& value)
    {
        const char16_t* const end = FieldEnd(stop, m_end);
        value = GeneralFieldValue(m_next, end);
        const bool number = IsNumber(m_next, end);
        m_numbers = m_numbers && number;
        const bool fits = !number || !IsBeyondDoubleRange(QStringView(m_next, end - m_next), value);
        Pass(end);
        return fits;
    }
    // Apart from the object, so that its state can stay in registers.
    static const char16_t* FieldEnd(const char16_t* p, const char16_t* end)
    {
        while (p < end && *p != u',')
            ++p;
        return p;
    }
    // Apart from the object too, and giving its value back rather than
    // through a reference: what the object holds and the value of a field
    // that is not used can stay out of memory.
    static double GeneralFieldValue(const char16_t* begin, const char16_t* end);
    static bool IsNumber(const char16_t* begin, const char16_t* end)
    {
        return AllFieldsAreNumbers(QStringView(begin, end - begin));
    }

    const char16_t* m_next; // start of the next field
    const char16_t* m_end;
    bool m_done = false;   // no field is left
    bool m_numbers = true; // every field met was a number
    bool m_fits = true;    // every value read went into its field
};

// Decodes a decimal record: read(fields, sample) reads its fields into the
// sample. A record with a field that is no number, or a number its field
// cannot hold, is no sample: it leaves the sample as it was and gives false.
// The sample is kept aside whole and put back only then: checking the line
// before reading it would scan it twice, which costs more than the copy.
template <typename Sample, typename Read>
bool DecodeDecimalRecord(QStringView line, Sample& sample, Read read)
{
    const Sample before = sample;
    DecimalFields fields(line);
    read(fields, sample);
    if (fields.EveryFieldIsANumber() && fields.EveryValueFits())
        return true;
    sample = before;
    return false;
}
