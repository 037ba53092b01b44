#include "instdialogs/TerminalDataBox.h"

#include <algorithm>

void TerminalDataBox::Add(const QString& line)
{
    const qsizetype added = line.size();
    if (m_length + added < DataBoxMaxLength)
        m_length += added;
    else if (added > m_length) // the whole box goes, and the line is cut to fit
        m_length = std::min(added, DataBoxMaxLength);
    // else: as many characters leave the start as the line brings
    m_text += line;
    // Only the last m_length characters count: keep the joined text short.
    if (m_text.size() > 4 * DataBoxMaxLength)
        m_text.remove(0, m_text.size() - m_length);
}

const QString& TerminalDataBox::Text()
{
    if (m_text.size() > m_length)
        m_text.remove(0, m_text.size() - m_length);
    return m_text;
}

void TerminalDataBox::Clear()
{
    m_text.clear();
    m_length = 0;
}
