#pragma once
// Reads a calibration text line by line, decoding Windows-1252.
//
// Files written by the program end their lines with CR LF; older files and
// hand edits may use CR alone. A bare LF inside such a line belongs to the
// line (the writer keeps the line breaks of a comment that way). A text whose
// first line ends in a bare LF, as Linux editors save it, is read with LF as
// the line end instead. The device is read in blocks, so a large file never
// sits in memory whole.

#include <QByteArray>
#include <QString>

class QIODevice;

class CalTextLineReader {
public:
    explicit CalTextLineReader(QIODevice& device) : m_device(device) {}

    // The next line without its end; false when the text is exhausted. A last
    // line without an end is still returned.
    bool ReadLine(QString& line);

private:
    enum class LineEnd { Unknown, CarriageReturn, LineFeed };

    bool FillBuffer();
    qsizetype FindLineEnd(qsizetype from);

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    LineEnd m_lineEnd = LineEnd::Unknown;
};
