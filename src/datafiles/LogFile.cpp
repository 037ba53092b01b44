#include "datafiles/LogFile.h"

#include <QByteArray>
#include <cerrno>
#include <cstring>

LogFile::LogFile(const QString& path) : m_file(path) {}

bool LogFile::Open(QIODevice::OpenMode mode)
{
    m_failed = false;
    m_errorText.clear();
    FailureReported = false;
    // Unbuffered: each write reaches the system at once, and so does its error.
    if (!m_file.open(mode | QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fail(m_file.errorString());
    return true;
}

void LogFile::Close()
{
    m_file.close();
}

bool LogFile::Write(QStringView text)
{
    if (m_failed)
        return false;
    if (!m_file.isOpen())
        return Fail(QStringLiteral("The file is not open"));
    if (text.isEmpty())
        return true;
    const QByteArray bytes = text.toLatin1();
    const qint64 sizeBefore = m_file.size();
    errno = 0;
    const qint64 written = m_file.write(bytes);
    const int systemError = errno;
    if (written == bytes.size())
        return true;
    // Readers take the last line of a log as a whole row: what reached the
    // disk of this text goes again.
    if (written > 0)
        m_file.resize(sizeBefore);
    return Fail(WriteFailureReason(m_file, systemError));
}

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

QString WriteFailureReason(const QFileDevice& file, int systemError)
{
    if (systemError == ENOSPC)
        return QStringLiteral("no space left on the device");
    if (systemError != 0)
        return QString::fromLocal8Bit(std::strerror(systemError));
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return QStringLiteral("the file could not be written completely");
}

int16_t NextLogFileNumber()
{
    static int16_t last = 0;
    last = last == INT16_MAX ? 1 : static_cast<int16_t>(last + 1);
    return last;
}
