#include "datafiles/LogFile.h"

#include <QByteArray>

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
    const qint64 written = m_file.write(bytes);
    if (written == bytes.size())
        return true;
    // A write cut short comes without an error of its own.
    if (written >= 0 && m_file.error() == QFileDevice::NoError)
        return Fail(QStringLiteral("The text could not be written in full"));
    return Fail(m_file.errorString());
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

int16_t NextLogFileNumber()
{
    static int16_t last = 0;
    last = last == INT16_MAX ? 1 : static_cast<int16_t>(last + 1);
    return last;
}
