#include "datafiles/RawFileReader.h"

#include <QIODevice>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr qsizetype BlockSize = 1 << 16;
// Far beyond the longest record a sensor sends (176 characters); a longer
// "line" is binary noise and comes back empty, so memory stays bounded.
constexpr qsizetype MaxLineLength = 4096;

// Written so that the compiler widens many bytes at a time.
void AppendLatin1(QString& line, const char* bytes, qsizetype count)
{
    const qsizetype start = line.size();
    line.resize(start + count);
    char16_t* const out = reinterpret_cast<char16_t*>(line.data()) + start;
    for (qsizetype i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(bytes[i]);
}

// The first CR or LF in data[from, end), or end. Eight bytes at a time: a
// byte equal to the one looked for becomes 0 under the exclusive or, and
// (x - 1) & ~x has the high bit of the lowest zero byte set, and of no byte
// below it.
qsizetype LineEndIn(const char* data, qsizetype from, qsizetype end)
{
    constexpr uint64_t Ones = 0x0101010101010101u;
    constexpr uint64_t Highs = 0x8080808080808080u;
    qsizetype i = from;
    for (; i + 8 <= end; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, data + i, sizeof word);
        const uint64_t cr = word ^ (Ones * '\r');
        const uint64_t lf = word ^ (Ones * '\n');
        const uint64_t found = ((cr - Ones) & ~cr & Highs) | ((lf - Ones) & ~lf & Highs);
        if (found != 0)
            return i + std::countr_zero(found) / 8;
    }
    while (i < end && data[i] != '\r' && data[i] != '\n')
        ++i;
    return i;
}

} // namespace

RawFileReader::RawFileReader(QIODevice& device) : m_device(device)
{
    m_buffer.resize(BlockSize);
}

QString RawFileReader::ErrorString() const
{
    return m_device.errorString();
}

bool RawFileReader::FillBuffer()
{
    if (m_atEnd)
        return false;
    const qint64 count = m_device.read(m_buffer.data(), m_buffer.size());
    if (count <= 0) {
        m_atEnd = true;
        m_error = count < 0;
        return false;
    }
    m_next = 0;
    m_end = count;
    return true;
}

bool RawFileReader::ReadLine(QString& line)
{
    line.resize(0);
    bool haveText = false;
    bool overlong = false;
    for (;;) {
        if (m_next == m_end && !FillBuffer()) {
            if (overlong)
                line.resize(0);
            m_lineEnded = false;
            return haveText;
        }
        const char* data = m_buffer.constData();
        if (m_skipLineFeed) {
            m_skipLineFeed = false;
            if (data[m_next] == '\n') {
                ++m_next;
                ++m_position;
                continue;
            }
        }
        if (!haveText)
            m_lineStart = m_position;
        const qsizetype stop = LineEndIn(data, m_next, m_end);
        if (line.size() + (stop - m_next) > MaxLineLength)
            overlong = true;
        if (!overlong)
            AppendLatin1(line, data + m_next, stop - m_next);
        m_position += stop - m_next;
        haveText = true;
        m_next = stop;
        if (stop < m_end) {
            m_skipLineFeed = data[stop] == '\r';
            ++m_next;
            ++m_position;
            if (overlong)
                line.resize(0);
            m_lineEnded = true;
            return true;
        }
    }
}
