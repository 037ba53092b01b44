/*
 * Builds the header as a list of lines, the user's section ahead of a block of key=value pairs
 * filled from the caller's facts, the program version and the given time.
 */
#include "datafiles/RawFileHeader.h"
#include "datafiles/UserHeader.h"

#include "datafiles/DatFileHeader.h"
#include "util/ProgramVersion.h"
#include "util/SettingsStore.h"

QStringList RawHeaderLines(const RawHeaderFacts& facts, const QDateTime& now)
{
    // The user's own lines, one per line whatever line ends the setting holds.
    QStringList lines = UserHeaderLines();
    // An empty fact still gets its line, as in "Serial=", so this block has ten lines whatever the
    // facts hold.
    lines << QStringLiteral("[Header]")
          << QStringLiteral("KeldavineVersion=") + QString::fromLatin1(ProgramVersionText)
          << QStringLiteral("CreationDate=") + CreationDateText(now)
          << QStringLiteral("FileType=") + facts.fileType << QStringLiteral("DeviceType=") + facts.deviceName
          << QStringLiteral("DataSource=") + facts.dataSource
          << QStringLiteral("CalSource=") + facts.calSource << QStringLiteral("Serial=") + facts.serial
          << QStringLiteral("Config=") + facts.config << QStringLiteral("[EndHeader]");
    return lines;
}
