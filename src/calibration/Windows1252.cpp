/*
 * Converts text to and from single bytes through one table, so both directions agree. Each byte
 * becomes one UTF-16 unit and each unit one byte, which lets both converters size their output
 * beforehand.
 */
#include "calibration/Windows1252.h"

#include <array>
#include <cstdint>

namespace {

// Bytes 0x80..0x9F; every other byte is the Unicode character of its value.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a character, or -1 when the code page has none.
int ByteOfCharacter(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // U+20AC sits at index 0 and gives 0x80; U+0080 is not in the table and gives -1.
    for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
        if (HighControlRange[i] == c)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

} // namespace

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        // Plain char may be signed, so the byte is made unsigned before the range test and table
        // index.
        const auto b = static_cast<uint8_t>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? HighControlRange[b - 0x80] : char16_t(b));
    }
    return text;
}

bool EncodeWindows1252(QStringView text, QByteArray& bytes)
{
    bytes.resize(text.size());
    bool complete = true;
    char* out = bytes.data();
    for (const QChar c : text) {
        const int b = ByteOfCharacter(c.unicode());
        // Encoding continues with '?' so bytes is filled even when the result is false; a
        // surrogate pair yields two.
        if (b < 0)
            complete = false;
        *out++ = static_cast<char>(b < 0 ? '?' : b);
    }
    return complete;
}

QChar FirstCharacterOutsideWindows1252(QStringView text)
{
    for (const QChar c : text) {
        if (ByteOfCharacter(c.unicode()) < 0)
            return c;
    }
    // The null character means none was found; U+0000 itself is encodable, so the two cannot be
    // confused.
    return QChar();
}
