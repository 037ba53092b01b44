/*
 * Makes file writes run out of space after a set number of bytes. ScopedFillingDisk installs
 * makers that return a FillingDisk for matching paths and a plain file for the rest, and writeData
 * then counts down the room.
 */
#include "support/FillingDisk.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <memory>

template <typename File> qint64 FillingDisk<File>::writeData(const char* data, qint64 length)
{
    // With 10 bytes of room, a write of 8 leaves 2, the next write of 8 returns 2, and the one
    // after returns -1; the last two set ENOSPC.
    const qint64 fits = std::min(length, m_room);
    const qint64 written = fits > 0 ? File::writeData(data, fits) : -1;
    if (written > 0)
        m_room -= written;
    // Set after the base class has written, since its own system calls may change errno.
    if (written < length)
        errno = ENOSPC;
    return written;
}

// The body of writeData is visible only here, so a further file type needs its own line here and
// in the header.
template class FillingDisk<QSaveFile>;
template class FillingDisk<QFile>;

namespace {

// Whether the file at path lies on the filling disk.
bool OnTheDisk(const QString& path, const QString& onlyName)
{
    return onlyName.isEmpty() || QFileInfo(path).fileName() == onlyName;
}

} // namespace

// Each file gets its own copy of room: with 100 bytes, two files can take 100 each.
ScopedFillingDisk::ScopedFillingDisk(qint64 room, const QString& onlyName)
    : m_before(
          InstallFileMakers(FileMakers{[room, onlyName](const QString& path) -> std::unique_ptr<QSaveFile> {
                                           if (!OnTheDisk(path, onlyName))
                                               return std::make_unique<QSaveFile>(path);
                                           return std::make_unique<FillingDisk<QSaveFile>>(path, room);
                                       },
                                       [room, onlyName](const QString& path) -> std::unique_ptr<QFile> {
                                           if (!OnTheDisk(path, onlyName))
                                               return std::make_unique<QFile>(path);
                                           return std::make_unique<FillingDisk<QFile>>(path, room);
                                       }}))
{
}
