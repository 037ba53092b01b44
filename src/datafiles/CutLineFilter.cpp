#include "datafiles/CutLineFilter.h"

#include "processing/LineTypes.h"

bool UnendedLineProvesWhole(QStringView line)
{
    // A "*" line has a record's type only when its checksum holds.
    return line.startsWith(u'*') && HasRecordLength(line, GetLineType(line));
}

QString LastLineLeftOutText(const QString& path)
{
    return QStringLiteral("The last line of ") + path + QStringLiteral(" had no line end and was left out.");
}
