#include "datafiles/RawFileReader.h"

#include <QIODevice>

namespace {

constexpr qsizetype BlockSize = 1 << 16;
// Far beyond the longest record a sensor sends (176 characters); a longer
// "line" is binary noise and comes back empty, so memory stays bounded.
constexpr qsizetype MaxLineLength = 4096;

void AppendLatin1(QString& line, const char* bytes, qsizetype count)
{
    const qsizetype start = line.size();
    line.resize(start + count);
    QChar* out = line.data() + start;
    for (qsizetype i = 0; i < count; ++i)
        out[i] = QLatin1Char(bytes[i]);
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
        qsizetype stop = m_next;
        while (stop < m_end && data[stop] != '\r' && data[stop] != '\n')
            ++stop;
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
            return true;
        }
    }
}
