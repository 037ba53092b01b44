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

// 0 to 15 for a hexadecimal digit of either case, -1 for anything else.
inline int HexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    const unsigned letter = static_cast<unsigned>(c | 0x20) - u'a';
    return letter < 6 ? static_cast<int>(letter) + 10 : -1;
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

// Walks the comma-separated fields of a decimal record. A field exists only
// when the comma before it does, so decoding stops where the commas run out.
class DecimalFields {
public:
    explicit DecimalFields(QStringView line) : m_line(line), m_next(0) {}

    // The next field, without its comma; false once no field is left.
    bool Next(QStringView& field)
    {
        if (m_next < 0)
            return false;
        // Fields are a few characters long: a plain scan beats a library
        // search here.
        const char16_t* const text = m_line.utf16();
        const qsizetype size = m_line.size();
        qsizetype end = m_next;
        while (end < size && text[end] != u',')
            ++end;
        field = m_line.sliced(m_next, end - m_next);
        m_next = end < size ? end + 1 : -1;
        return true;
    }

    // Passes over fields that are not read; false when the line ended first.
    bool Skip(int count)
    {
        QStringView field;
        for (int i = 0; i < count; ++i) {
            if (!Next(field))
                return false;
        }
        return true;
    }

private:
    QStringView m_line;
    qsizetype m_next; // start of the next field, -1 when none is left
};

// The value of a decimal field by the program's one leading-number rule.
double DecimalFieldValue(QStringView field);

// The first field of a record whose counter or distance may follow other text:
// the number from the field's first digit on (with a "." and "-" right before
// it), up to the first blank.
double FirstFieldValue(QStringView field);

// Values stored into integer fields are rounded, halves to even. A value the
// field cannot hold is not stored: a decimal field that cannot be converted
// leaves the record's value as it was.
template <typename T> inline bool StoreRounded(double value, T& target)
{
    const double rounded = std::nearbyint(value); // default mode: halves to even
    if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<T>::max())))
        return false;
    target = static_cast<T>(rounded);
    return true;
}

// A single-precision field likewise keeps its value when the number is beyond
// single range.
inline bool StoreSingle(double value, float& target)
{
    if (!(std::fabs(value) <= static_cast<double>(FLT_MAX)))
        return false;
    target = static_cast<float>(value);
    return true;
}
