/*
 * Collects header text while moving a LoadLineReader past the header, so that the caller can go on
 * from the line behind it. For a calibrated file DatHeaderReader tests each line in turn, leaves
 * the channel names to ReadChannelNames and takes back what that left over through m_pending. Both
 * kinds of file add their text through AppendHeaderLine, which keeps the size bound.
 */
#include "filecommands/FileHeaderCapture.h"

#include "datafiles/DatFileReader.h"
#include "datafiles/UserHeader.h"

#include <optional>
#include <utility>

namespace {

bool IsTag(QStringView line, QLatin1String tag)
{
    return line.compare(tag, Qt::CaseInsensitive) == 0;
}

class DatHeaderReader {
public:
    DatHeaderReader(LoadLineReader& lines, QString& header,
                    const std::function<void(int, const QString&)>& setChannelName)
        : m_lines(lines), m_header(header), m_setChannelName(setChannelName)
    {
    }

    bool Read()
    {
        QString line;
        while (NextLine(line)) {
            // The user's own lines are kept as they stand, never read as a
            // section.
            if (m_userHeader.Skip(line)) {
                AppendHeaderLine(m_header, line);
                continue;
            }
            if (IsTag(line, QLatin1String("[data]")))
                return true;
            if (!IsTag(line, QLatin1String("[header]")))
                AppendHeaderLine(m_header, line);
            if (IsTag(line, QLatin1String("[channels]")) && ReadChannelNames(line))
                return true;
        }
        return false;
    }

private:
    bool NextLine(QString& line)
    {
        // Names left over from a channel line come before the file's next line; the exchange
        // empties m_pending so that they are read once.
        if (m_pending) {
            line = *std::exchange(m_pending, std::nullopt);
            return true;
        }
        return m_lines.ReadLine(line);
    }

    // Up to eight names, one comma-separated field at a time. A field that
    // begins with "[" ends them and is tested for "[Data]"; true when it is
    // that. Names beyond the eighth on its line are read as a line of their
    // own.
    bool ReadChannelNames(QString& line)
    {
        int channel = 0;
        // Numbering runs on across lines: "a,b" and then "c" fill channels 0, 1 and 2. The count
        // is tested first, so no further line is consumed once eight names are in.
        while (channel < MaxHeaderChannels && m_lines.ReadLine(line)) {
            const QStringList fields = SplitQuotedFields(line);
            for (qsizetype f = 0; f < fields.size(); ++f) {
                const QString& field = fields[f];
                // With ten names on one line, fields 0 to 7 become channels, and fields 8 and 9
                // are joined by a comma for NextLine.
                if (channel == MaxHeaderChannels) {
                    m_pending = fields.mid(f).join(u',');
                    return false;
                }
                AppendHeaderLine(m_header, field);
                if (field.startsWith(u'['))
                    return IsTag(field, QLatin1String("[data]"));
                if (m_setChannelName)
                    m_setChannelName(channel, field);
                ++channel;
            }
        }
        return false;
    }

    LoadLineReader& m_lines;
    QString& m_header;
    const std::function<void(int, const QString&)>& m_setChannelName;
    std::optional<QString> m_pending;
    UserHeaderSection m_userHeader;
};

} // namespace

void AppendHeaderLine(QString& header, QStringView line)
{
    // The 2 is the CR LF. At 1048570 characters a line of 4 still fits exactly and one of 5 is
    // dropped whole; a shorter line after it may still be added.
    if (header.size() + line.size() + 2 > MaxLoadedHeaderChars)
        return;
    header += line;
    header += QLatin1String("\r\n");
}

bool ReadDatFileHeader(LoadLineReader& lines, QString& header,
                       const std::function<void(int channel, const QString& name)>& setChannelName)
{
    return DatHeaderReader(lines, header, setChannelName).Read();
}

void ReadRawHeaderBlock(LoadLineReader& lines, QString& line, QString& header, bool keep)
{
    while (lines.ReadLine(line)) {
        if (line.contains(QLatin1String("[End")))
            return;
        if (keep)
            AppendHeaderLine(header, line);
    }
}
