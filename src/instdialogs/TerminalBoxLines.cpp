#include "instdialogs/TerminalBoxLines.h"

#include "instdialogs/TerminalTexts.h"

namespace {

const QString LineEnd = QStringLiteral("\r\n");

RowLengthBounds BoundsOf(DecimalRow kind)
{
    const RowLengthBounds row =
        kind == DecimalRow::Lumivane ? LumivaneDecimalRowBounds() : CorvoDecimalRowBounds();
    return {row.shortest + LineEnd.size(), row.longest + LineEnd.size()};
}

} // namespace

void TerminalBoxLines::AddLine(const QString& line)
{
    m_entries.push_back({line + LineEnd, DecimalRow::Lumivane, -1, true});
}

void TerminalBoxLines::AddRow(DecimalRow kind, const RawSample& sample)
{
    m_samples.push_back(sample);
    m_entries.push_back({QString(), kind, int(m_samples.size()) - 1, false});
}

const QString& TerminalBoxLines::TextOf(Entry& entry)
{
    if (!entry.written) {
        const RawSample& sample = m_samples[size_t(entry.sample)];
        entry.text =
            (entry.kind == DecimalRow::Lumivane ? LumivaneDecimalRow(sample) : CorvoDecimalRow(sample)) +
            LineEnd;
        entry.written = true;
    }
    return entry.text;
}

void TerminalBoxLines::MoveTo(TerminalDataBox& box)
{
    // The box keeps DataBoxMaxLength characters at most, so the lines before
    // the last ones that bring that many are never seen.
    size_t seen = m_entries.size();
    qsizetype seenLength = 0;
    while (seen > 0 && seenLength < DataBoxMaxLength)
        seenLength += TextOf(m_entries[--seen]).size();
    // They still count for the box's length, which depends on every line
    // while it can grow; a row that cannot change it is not even written.
    for (size_t i = 0; i < seen; ++i) {
        Entry& entry = m_entries[i];
        if (!entry.written) {
            const RowLengthBounds bounds = BoundsOf(entry.kind);
            if (box.KeepsLengthFor(bounds.shortest, bounds.longest))
                continue;
        }
        box.AddUnseen(TextOf(entry).size());
    }
    for (size_t i = seen; i < m_entries.size(); ++i)
        box.Add(TextOf(m_entries[i]));
    m_entries.clear();
    m_samples.clear();
}
