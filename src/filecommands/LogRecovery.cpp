#include "filecommands/LogRecovery.h"

#include "datafiles/UserHeader.h"
#include "filecommands/FileHeaderCapture.h"
#include "filecommands/LoadLineReader.h"
#include "filecommands/LogFiles.h"
#include "instrument/WindowRegistry.h"
#include "util/PathUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool RestHoldsData(LoadLineReader& lines)
{
    QString line;
    while (lines.ReadLine(line)) {
        if (!line.trimmed().isEmpty())
            return true;
    }
    return false;
}

// The user's own lines, then "[Header]" up to its "[End" line, then data.
bool RawLogHoldsData(LoadLineReader& lines)
{
    UserHeaderSection userHeader;
    QString line;
    while (lines.ReadLine(line)) {
        if (userHeader.Skip(line))
            continue;
        if (line.contains(QLatin1String("[Header]"))) {
            QString unused;
            ReadRawHeaderBlock(lines, line, unused, false);
            return RestHoldsData(lines);
        }
        if (!line.trimmed().isEmpty())
            return true;
    }
    return false;
}

bool DatLogHoldsData(LoadLineReader& lines)
{
    QString header;
    return ReadDatFileHeader(lines, header, {}) && RestHoldsData(lines);
}

bool NameTaken(const QString& stem)
{
    return QFileInfo::exists(stem + QStringLiteral(".raw")) ||
           QFileInfo::exists(stem + QStringLiteral(".dat"));
}

// The recovered name of a window's logs without extension: the first of the
// time's names that neither log has taken.
QString FreeRecoveredStem(const QString& tempStem, const QDateTime& now)
{
    const QString stamped =
        tempStem + QStringLiteral("-recovered-") + now.toString(QStringLiteral("yyyy-MM-dd-HHmm"));
    QString stem = stamped;
    for (int n = 2; NameTaken(stem); ++n)
        stem = stamped + u'-' + QString::number(n);
    return stem;
}

void RecoverWindowLogs(const QString& rawLog, const QString& datLog, const QDateTime& now,
                       QStringList& recovered)
{
    const bool rawHolds = LogHoldsData(rawLog);
    const bool datHolds = LogHoldsData(datLog);
    if (!rawHolds && !datHolds)
        return;
    const QString stem = FreeRecoveredStem(StripExtension(rawLog), now);
    // Renaming never replaces a file that exists.
    if (rawHolds && QFile::rename(rawLog, stem + QStringLiteral(".raw")))
        recovered << stem + QStringLiteral(".raw");
    if (datHolds && QFile::rename(datLog, stem + QStringLiteral(".dat")))
        recovered << stem + QStringLiteral(".dat");
}

QString UntoldListPath(const QString& folder, int instanceNumber)
{
    return folder + QStringLiteral("recovered-untold-%1.txt").arg(instanceNumber);
}

// The file names the list holds: one a line, without a folder. The list is
// the program's own, but it is read as any file is: only names of files that
// are in the folder count, and a list that is no list gives none.
QStringList ReadUntoldList(const QString& folder, const QString& list)
{
    constexpr qint64 LongestList = 64 * 1024;
    QFile file(list);
    if (file.size() > LongestList || !file.open(QIODevice::ReadOnly))
        return {};
    QStringList paths;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString name = QFile::decodeName(line.trimmed());
        if (!name.isEmpty() && !name.contains(u'/') && QFileInfo(folder + name).isFile())
            paths << folder + name;
    }
    return paths;
}

void WriteUntoldList(const QString& list, const QStringList& paths)
{
    QSaveFile file(list);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (const QString& path : paths)
        file.write(QFile::encodeName(GetFileName(path)) + '\n');
    file.commit();
}

} // namespace

QStringList RecoverLogs(const QString& folder, int instanceNumber, const QDateTime& now)
{
    QStringList recovered;
    for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
        RecoverWindowLogs(RawTempFileName(folder, instanceNumber, slot),
                          DatTempFileName(folder, instanceNumber, slot), now, recovered);
    }
    return recovered;
}

bool LogHoldsData(const QString& path)
{
    QFile file(path);
    if (file.size() == 0 || !file.open(QIODevice::ReadOnly))
        return false;
    LoadLineReader lines(file);
    if (GetExtension(path).compare(QLatin1String("dat"), Qt::CaseInsensitive) == 0)
        return DatLogHoldsData(lines);
    return RawLogHoldsData(lines);
}

QStringList NoteUntoldLogs(const QString& folder, int instanceNumber, const QStringList& recovered)
{
    const QString list = UntoldListPath(folder, instanceNumber);
    // Recovered names are new names: none of them is on the list yet.
    const QStringList untold = ReadUntoldList(folder, list) + recovered;
    // Told from memory all the same when the list cannot be written.
    if (!recovered.isEmpty())
        WriteUntoldList(list, untold);
    return untold;
}

void ForgetUntoldLogs(const QString& folder, int instanceNumber)
{
    QFile::remove(UntoldListPath(folder, instanceNumber));
}

QString RecoveredLogsNotice(const QStringList& recovered)
{
    QString names;
    for (const QString& path : recovered)
        names += QStringLiteral("    ") + GetFileName(path) + QStringLiteral("\r\n");
    return QStringLiteral(
               "An earlier run of Keldavine ended without closing its logs.  What they hold has been "
               "recovered in the temporary folder as:\r\n\r\n") +
           names + QStringLiteral("\r\nClick on Open Temp Folder to copy or rename the files there.");
}
