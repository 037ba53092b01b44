/*
 * Cuts a byte stream into decoded lines. ReadLine searches the buffer for a line end and refills
 * it from the device as long as none is found. The first line end seen settles the kind for the
 * whole text, so one reader must serve a text from its start.
 */
#include "calibration/CalTextLineReader.h"

#include "calibration/Windows1252.h"

#include <QIODevice>

namespace {
constexpr qint64 BlockSize = 64 * 1024;
}

bool CalTextLineReader::FillBuffer()
{
    if (m_atEnd)
        return false;
    // Refilling drops the consumed bytes, so earlier positions and views into the buffer no longer
    // hold.
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    const QByteArray block = m_device.read(BlockSize);
    if (block.isEmpty()) {
        m_atEnd = true;
        return false;
    }
    m_buffer.append(block);
    return true;
}

qsizetype CalTextLineReader::FindLineEnd(qsizetype from)
{
    for (qsizetype i = from; i < m_buffer.size(); ++i) {
        const char c = m_buffer[i];
        if (m_lineEnd == LineEnd::Unknown && (c == '\r' || c == '\n'))
            m_lineEnd = c == '\r' ? LineEnd::CarriageReturn : LineEnd::LineFeed;
        if ((m_lineEnd == LineEnd::CarriageReturn && c == '\r') ||
            (m_lineEnd == LineEnd::LineFeed && c == '\n'))
            return i;
    }
    return -1;
}

bool CalTextLineReader::ReadLine(QString& line)
{
    qsizetype searchFrom = m_pos;
    qsizetype end = FindLineEnd(searchFrom);
    while (end < 0) {
        // With m_pos 100 and 150 bytes buffered the search resumes at 50, the first byte not yet
        // searched.
        searchFrom = m_buffer.size() - m_pos; // relative: the buffer moves on refill
        if (!FillBuffer())
            break;
        end = FindLineEnd(searchFrom);
    }
    if (end < 0) {
        if (m_pos >= m_buffer.size())
            return false;
        end = m_buffer.size();
    }

    QByteArrayView bytes(m_buffer.constData() + m_pos, end - m_pos);
    qsizetype next = end + 1;
    if (m_lineEnd == LineEnd::CarriageReturn) {
        // The LF of a CR LF pair may be the first byte of the next block.
        if (next >= m_buffer.size() && !m_atEnd) {
            const qsizetype offset = next - m_pos;
            const qsizetype length = bytes.size();
            FillBuffer();
            // Rebuilt even when no block came, since FillBuffer has moved the bytes by then.
            bytes = QByteArrayView(m_buffer.constData() + m_pos, length);
            next = m_pos + offset;
        }
        if (next < m_buffer.size() && m_buffer[next] == '\n')
            ++next;
    } else if (m_lineEnd == LineEnd::LineFeed && bytes.endsWith('\r')) {
        // Drops the CR of a CR LF line in a text whose first line ended in LF.
        bytes = bytes.first(bytes.size() - 1);
    }
    line = DecodeWindows1252(bytes);
    m_pos = qMin(next, m_buffer.size());
    return true;
}
