/*
 * Cuts one text line into key, value and section heading. It keeps no state: a caller that passes
 * the same heading string for line after line carries the section along.
 */
#include "util/KeyValueLine.h"

#include <QStringView>

namespace {

// The value ends at a control character, at "//" or at ",".
qsizetype ValueEnd(const QString& line, qsizetype from)
{
    for (qsizetype i = from; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c.unicode() < 32 || c == u',')
            return i;
        if (c == u'/' && i + 1 < line.size() && line[i + 1] == u'/')
            return i;
    }
    return line.size();
}

// Blanks only: a value never holds control characters to trim.
QString TrimBlanks(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first).toString();
}

} // namespace

void ParseKeyValueLine(const QString& line, QString& key, QString& value, QString& heading)
{
    // Cleared before anything is searched, so that a line without "=" cannot leave the previous
    // line's pair behind.
    key.clear();
    value.clear();
    const qsizetype open = line.indexOf(u'[');
    if (open >= 0) {
        const qsizetype close = line.indexOf(u']');
        if (close > open)
            heading = line.mid(open + 1, close - open - 1);
    }
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return;
    key = line.left(equals);
    // "Gain=1/2 // old" gives "1/2": a single slash belongs to the value, the double one ends it,
    // and the blank before that is trimmed.
    value = TrimBlanks(QStringView(line).mid(equals + 1, ValueEnd(line, equals + 1) - equals - 1));
}
