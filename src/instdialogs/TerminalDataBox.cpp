#include "instdialogs/TerminalDataBox.h"

#include <QtGlobal>
#include <algorithm>

namespace {

qsizetype LengthAfter(qsizetype length, qsizetype added)
{
    if (length + added < DataBoxMaxLength)
        return length + added;
    if (added > length) // the whole box goes, and the line is cut to fit
        return std::min(added, DataBoxMaxLength);
    return length; // as many characters leave the start as the line brings
}

} // namespace

void TerminalDataBox::Add(const QString& line)
{
    m_length = LengthAfter(m_length, line.size());
    m_text += line;
    // Only the last m_length characters count: keep the joined text short.
    if (m_text.size() > 4 * DataBoxMaxLength)
        m_text.remove(0, m_text.size() - m_length);
}

void TerminalDataBox::AddUnseen(qsizetype lineLength)
{
    m_length = LengthAfter(m_length, lineLength);
}

bool TerminalDataBox::KeepsLengthFor(qsizetype shortest, qsizetype longest) const
{
    return m_length + shortest >= DataBoxMaxLength && longest <= m_length;
}

const QString& TerminalDataBox::Text()
{
    Q_ASSERT(m_text.size() >= m_length);
    if (m_text.size() > m_length)
        m_text.remove(0, m_text.size() - m_length);
    return m_text;
}

void TerminalDataBox::Clear()
{
    m_text.clear();
    m_length = 0;
}
