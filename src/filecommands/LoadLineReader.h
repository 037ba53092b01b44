#pragma once
// The lines of a data file being loaded, with the byte offset of each line's
// start, from the start of the file or from an offset recorded earlier.

#include "datafiles/CutLineFilter.h"
#include "datafiles/RawFileReader.h"

#include <QFile>
#include <optional>

class LoadLineReader {
public:
    // A raw file's last line is passed over when it has no line end and does
    // not prove whole (CutLineFilter).
    enum class Kind { Text, Raw };

    explicit LoadLineReader(QFile& file, Kind kind = Kind::Text) : m_file(file), m_kind(kind)
    {
        m_reader.emplace(file);
    }

    bool ReadLine(QString& line)
    {
        return m_reader->ReadLine(line) &&
               (m_kind == Kind::Text || m_cutLine.Passes(line, m_reader->LineEnded()));
    }
    // Whether a line end closed the line ReadLine last returned; only a
    // file's last line can lack one.
    bool LineEnded() const { return m_reader->LineEnded(); }
    // A raw file's last line was passed over.
    bool LeftOutLastLine() const { return m_cutLine.LeftOutLastLine(); }
    // How far the file has been read: the next line starts here, or one byte
    // further behind a CR LF.
    qint64 Position() const { return m_base + m_reader->Position(); }
    // Offset of the line ReadLine last returned.
    qint64 LineStart() const { return m_base + m_reader->LineStart(); }
    // Reads on from an offset; false (reading on where it was) when the file
    // cannot go there.
    bool Seek(qint64 position)
    {
        if (position < 0 || position > m_file.size() || !m_file.seek(position))
            return false;
        m_base = position;
        m_reader.emplace(m_file);
        return true;
    }

private:
    QFile& m_file;
    const Kind m_kind;
    std::optional<RawFileReader> m_reader;
    CutLineFilter m_cutLine;
    qint64 m_base = 0;
};
