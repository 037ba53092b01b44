#include "util/StringQueue.h"

#include <algorithm>

namespace {
constexpr int DefaultMaxSize = 10;
// The owners set sizes from 10 to 1000. A ring of one slot would drop every
// line as it arrives, so the smallest holds one line; the size was a 16-bit
// number.
constexpr int SmallestMaxSize = 2;
constexpr int LargestMaxSize = 32767;
} // namespace

StringQueue::StringQueue()
{
    SetMaxSize(DefaultMaxSize);
}

bool StringQueue::Add(const QString& text)
{
    m_items[m_writeIndex] = text;
    m_writeIndex = Advance(m_writeIndex);
    if (m_writeIndex != m_readIndex)
        return false;
    m_items[m_readIndex].clear();
    m_readIndex = Advance(m_readIndex);
    return true;
}

int StringQueue::size() const
{
    const int difference = m_writeIndex - m_readIndex;
    return difference < 0 ? difference + m_maxSize : difference;
}

QString StringQueue::GetNext()
{
    if (m_readIndex == m_writeIndex)
        return QString();
    QString text = std::move(m_items[m_readIndex]);
    m_items[m_readIndex] = QString();
    m_readIndex = Advance(m_readIndex);
    return text;
}

void StringQueue::SetMaxSize(int newMax)
{
    // Resetting the positions with the storage keeps size() honest: the lines
    // are gone, so the queue must say it is empty.
    m_maxSize = std::clamp(newMax, SmallestMaxSize, LargestMaxSize);
    m_items.assign(static_cast<size_t>(m_maxSize), QString());
    m_readIndex = 0;
    m_writeIndex = 0;
}

void StringQueue::Clear()
{
    for (QString& item : m_items)
        item = QString();
    m_readIndex = m_writeIndex;
}
