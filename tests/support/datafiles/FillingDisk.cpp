/*
 * Limits a save file by a byte budget; the opener gives each new file the full room, so files do
 * not share it.
 */
#include "support/datafiles/FillingDisk.h"

#include <algorithm>
#include <cerrno>
#include <memory>

qint64 FillingDisk::writeData(const char* data, qint64 length)
{
    // With 10 bytes left, a write of 16 returns 10 and the next one -1.
    const qint64 fits = std::min(length, m_room);
    const qint64 written = fits > 0 ? QSaveFile::writeData(data, fits) : -1;
    if (written > 0)
        m_room -= written;
    if (written < length)
        errno = ENOSPC;
    return written;
}

ScopedFillingDisk::ScopedFillingDisk(qint64 room)
    : m_before(InstallConversionFileOpener(
          [room](const QString& path) { return std::make_unique<FillingDisk>(path, room); }))
{
}
