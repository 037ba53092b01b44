/*
 * Writes text to a log file and stops at the first failure. Once a write or an emptying fails,
 * later ones return false without touching the file, so the error text keeps the first cause. Both
 * ways of opening reset that state first, which makes a failed log usable again.
 */
#include "datafiles/LogFile.h"

#include "util/FileKind.h"
#include "util/UserFileWriter.h"

#include <QByteArray>
#include <cerrno>

LogFile::LogFile(const QString& path) : m_path(path) {}

void LogFile::Reset()
{
    m_file.reset();
    m_failed = false;
    m_errorText.clear();
    m_notAFile.clear();
    FailureReported = false;
}

bool LogFile::Open(QIODevice::OpenMode mode)
{
    Reset();
    m_file = std::make_unique<QFile>(m_path);
    // Unbuffered: each write reaches the system at once, and so does its error.
    if (!m_file->open(mode | QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fail(m_file->errorString());
    return true;
}

bool LogFile::OpenChosenName(QIODevice::OpenMode mode)
{
    Reset();
    StreamedFile opened = OpenStreamedFile(m_path, mode);
    if (!opened.file) {
        m_notAFile = opened.notAFile;
        return Fail(m_notAFile.isEmpty() ? opened.cause : NotAFileCause(m_notAFile));
    }
    m_file = std::move(opened.file);
    return true;
}

bool LogFile::Empty()
{
    if (m_failed)
        return false;
    if (!IsOpen())
        return Fail(QStringLiteral("The file is not open"));
    // Cleared so that the value copied right after the call cannot be left over from an earlier
    // one.
    errno = 0;
    if (m_file->resize(0))
        return true;
    const int systemError = errno;
    return Fail(WriteFailureCause(*m_file, systemError));
}

void LogFile::Close()
{
    if (m_file)
        m_file->close();
}

bool LogFile::Write(QStringView text)
{
    if (m_failed)
        return false;
    if (!IsOpen())
        return Fail(QStringLiteral("The file is not open"));
    if (text.isEmpty())
        return true;
    const QByteArray bytes = text.toLatin1();
    // Taken before writing to undo a partial write: if 30 of 80 bytes reach a file of 500, it is
    // cut back to 500.
    const qint64 sizeBefore = m_file->size();
    errno = 0;
    const qint64 written = m_file->write(bytes);
    const int systemError = errno;
    if (written == bytes.size())
        return true;
    // Readers take the last line of a log as a whole row: what reached the
    // disk of this text goes again.
    if (written > 0)
        m_file->resize(sizeBefore);
    return Fail(WriteFailureCause(*m_file, systemError));
}

// Text and line end go out in one write, so a failure cannot leave a row without its end.
bool LogFile::WriteLine(QStringView text)
{
    return Write(text.toString() + QStringLiteral("\r\n"));
}

bool LogFile::Fail(const QString& reason)
{
    m_failed = true;
    m_errorText = reason;
    return false;
}

int16_t NextLogFileNumber()
{
    static int16_t last = 0;
    // Runs from 1 to 32767 and then starts at 1 again, so 0 and negative numbers are never given
    // out.
    last = last == INT16_MAX ? 1 : static_cast<int16_t>(last + 1);
    return last;
}
