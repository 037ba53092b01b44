#pragma once
// The user's own lines at the top of every data file: "[UserHeader]" and the
// text of the preference "App"/"UserHeader", above the file's "[Header]".
// They are the user's words, never the file's: whoever reads a file's head
// skips them, so a typed "Serial=..." cannot become the file's serial number
// and a typed data line never becomes a sample.

#include <QString>
#include <QStringList>

// "[UserHeader]" and the lines of the text (however its lines end), or
// nothing when the text is empty. A line that would read as the "[Header]"
// that ends the section is written with round brackets instead.
QStringList UserHeaderLines(const QString& text);
// The same for the stored preference.
QStringList UserHeaderLines();

// Follows a file's lines from its first: true for each line of the user's
// section, from "[UserHeader]" as the first line up to, not including, the
// "[Header]" line.
class UserHeaderSection {
public:
    bool Skip(const QString& line);

private:
    enum State { AtFirstLine, Inside, Past };
    State m_state = AtFirstLine;
};
