#include "datafiles/ConversionOutput.h"

#include "datafiles/LogFile.h"
#include "util/FileKind.h"
#include "util/SaveFileMode.h"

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
    : m_path(path), m_file(InstalledOpener() ? InstalledOpener()(path) : std::make_unique<QSaveFile>(path))
{
}

ConversionOutput::~ConversionOutput()
{
    Discard();
}

bool ConversionOutput::Open()
{
    if (Refuse())
        return false;
    // Unbuffered: each write reaches the system at once, and so does its error.
    if (OpenSaveFile(*m_file, QIODevice::WriteOnly | QIODevice::Unbuffered))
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
    // A conversion takes a while: the name may have been given to a device, a
    // pipe or a socket since Open. Only the moment between this look and the
    // renaming is left.
    if (Refuse()) {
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

// Refuses a name that stands for no file. The saved file follows the name's
// links as this look does, so both meet the same file.
bool ConversionOutput::Refuse()
{
    const QString refusal = NotAFileRefusal(m_path, m_path);
    if (refusal.isEmpty())
        return false;
    m_failure = refusal;
    m_refused = true;
    return true;
}

void ConversionOutput::Fail(int systemError)
{
    // A full disk may take part of a write without an error of its own; the
    // system's error taken right after the write names it.
    m_failure = WriteFailureReason(*m_file, systemError);
}
