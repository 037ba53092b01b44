#include "datafiles/CutLineFilter.h"

#include "processing/LineTypes.h"

bool UnendedLineProvesWhole(QStringView line)
{
    return line.startsWith(u'*') && VerifyLineChecksum(line) && HasRecordLength(line, GetLineType(line));
}

QString LastLineLeftOutText(const QString& path)
{
    return QStringLiteral("The last line of ") + path + QStringLiteral(" had no line end and was left out.");
}
