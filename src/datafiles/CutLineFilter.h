#pragma once
// The last line of a file may be cut short by the end of the file: a download
// that hung up in the middle of a line, a run that ended in the middle of one
// (a crash, a power cut), a file opened while it is still written. The
// program's own logs end every line, so a last line without a line end is
// taken for a cut one unless it proves whole: a "*" record of its layout's full
// length whose checksum holds. Nothing else can prove it: a decimal record cut
// inside its last field still has the field count of a whole one and reads as
// a sample of wrong values, and so does a calibrated file's line. Such a line
// is left out, and whoever read the file tells the user once
// (LastLineLeftOutText): the command line, the batch summary, the window that
// opened the file.
//
// The rule is defined here once. The readers of raw files put their lines
// through CutLineFilter; the calibrated-file loader (LoadDatFileToGraph in
// filecommands/DatFileLoader.cpp), whose lines never prove whole, asks
// UnendedLineProvesWhole itself.

#include <QString>
#include <QStringView>

// Whether a last line without a line end is whole all the same.
bool UnendedLineProvesWhole(QStringView line);

// What the user is told of a file whose last line was left out.
QString LastLineLeftOutText(const QString& path);

class CutLineFilter {
public:
    // Whether the line just read is to be read: every line that a line end
    // closes, and a last line without one only when it proves whole. A line
    // with its line end costs nothing more: only a file's last line can lack
    // one.
    bool Passes(QStringView line, bool lineEnded)
    {
        if (lineEnded || UnendedLineProvesWhole(line))
            return true;
        m_leftOut = true;
        return false;
    }

    // Whether the file's last line was left out.
    bool LeftOutLastLine() const { return m_leftOut; }

private:
    bool m_leftOut = false;
};
