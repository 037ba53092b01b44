#include "datafiles/CutLineFilter.h"

bool CutLineFilter::Passes(QStringView line, bool lineEnded)
{
    const LineType type = GetLineType(line);
    if (lineEnded) {
        if (type != LineNotData)
            m_lastRecord = type;
        return true;
    }
    const bool checked = !line.isEmpty() && line.front() == u'*' && type != LineNotData;
    return checked || m_lastRecord == LineNotData || type == m_lastRecord;
}
