/*
 * Builds the lines of the user's section for writing and recognises that section again when a file
 * is read. Both directions use IsHeading, so the line that would end the section for the reader is
 * exactly the one the writer alters.
 */
#include "datafiles/UserHeader.h"

#include "util/SettingsStore.h"

#include <QRegularExpression>

namespace {

const QString UserHeading = QStringLiteral("[UserHeader]");
const QString HeaderHeading = QStringLiteral("[Header]");

bool IsHeading(const QString& line, const QString& heading)
{
    return line.trimmed().compare(heading, Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList UserHeaderLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    // CR LF stands first: tried after CR, it would count as two line ends and add an empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines{UserHeading};
    for (QString line : text.split(lineEnd)) {
        if (IsHeading(line, HeaderHeading))
            line.replace(u'[', u'(').replace(u']', u')');
        lines << line;
    }
    return lines;
}

QStringList UserHeaderLines()
{
    return UserHeaderLines(GetSetting(AppSection, QStringLiteral("UserHeader")));
}

bool UserHeaderSection::Skip(const QString& line)
{
    switch (m_state) {
    // Only the first line can open the section; nothing leads back here, so each file needs a
    // fresh object.
    case AtFirstLine:
        m_state = IsHeading(line, UserHeading) ? Inside : Past;
        return m_state == Inside;
    case Inside:
        if (!IsHeading(line, HeaderHeading))
            return true;
        m_state = Past;
        return false;
    case Past:
        break;
    }
    return false;
}
