#include "datafiles/ConversionOutput.h"

#include "datafiles/LogFile.h"

#include <cerrno>
#include <utility>

namespace {

// Large enough that the writes cost nothing next to the conversion.
constexpr qsizetype BlockSize = 1 << 18;

ConversionFileOpener& InstalledOpener()
{
    static ConversionFileOpener opener;
    return opener;
}

} // namespace

ConversionFileOpener InstallConversionFileOpener(ConversionFileOpener opener)
{
    return std::exchange(InstalledOpener(), std::move(opener));
}

ConversionOutput::ConversionOutput(const QString& path)
    : m_file(InstalledOpener() ? InstalledOpener()(path) : std::make_unique<QSaveFile>(path))
{
}

ConversionOutput::~ConversionOutput()
{
    Discard();
}

bool ConversionOutput::Open()
{
    // Unbuffered: each write reaches the system at once, and so does its error.
    if (m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    m_failure = m_file->errorString();
    return false;
}

void ConversionOutput::WriteFullBlock()
{
    if (m_pending.size() >= BlockSize)
        Write();
}

void ConversionOutput::Write()
{
    if (!Failed() && !m_pending.isEmpty()) {
        errno = 0;
        const qint64 written = m_file->write(m_pending);
        const int systemError = errno;
        if (written != m_pending.size())
            Fail(systemError);
    }
    m_pending.resize(0);
}

bool ConversionOutput::Commit()
{
    Write();
    if (Failed()) {
        Discard();
        return false;
    }
    errno = 0;
    if (m_file->commit())
        return true;
    Fail(errno);
    return false;
}

void ConversionOutput::Discard()
{
    m_pending.clear();
    if (!m_file->isOpen())
        return;
    // A cancelled file's commit removes what was written and renames nothing.
    m_file->cancelWriting();
    m_file->commit();
}

void ConversionOutput::Fail(int systemError)
{
    // A full disk may take part of a write without an error of its own; the
    // system's error taken right after the write names it.
    m_failure = WriteFailureReason(*m_file, systemError);
}
