#pragma once
// Reads a raw file line by line in large blocks, without holding more than one
// block and one line in memory.
//
// Sensors end their lines with CR, files written on other systems with CR LF
// or LF: each of the three ends one line. Bytes are Latin-1, one byte per
// character.

#include <QByteArray>
#include <QString>

class QIODevice;

class RawFileReader {
public:
    explicit RawFileReader(QIODevice& device);

    // The next line without its line end; false at the end of the file or
    // after a read error. The line's buffer is reused from call to call.
    bool ReadLine(QString& line);

    // Bytes consumed so far: the start of the next line, except that the LF of
    // a CR LF is counted with the line after it.
    qint64 Position() const { return m_position; }
    // Where the line ReadLine last returned begins.
    qint64 LineStart() const { return m_lineStart; }
    // Whether a line end closed the line ReadLine last returned; only the
    // last line of a file can lack one.
    bool LineEnded() const { return m_lineEnded; }
    bool HasError() const { return m_error; }
    QString ErrorString() const;

private:
    bool FillBuffer();

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_next = 0;
    qsizetype m_end = 0;
    qint64 m_position = 0;
    qint64 m_lineStart = 0;
    bool m_skipLineFeed = false; // the last line ended with CR: a following LF belongs to it
    bool m_lineEnded = false;
    bool m_atEnd = false;
    bool m_error = false;
};
