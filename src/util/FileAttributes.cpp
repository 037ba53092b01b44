#include "util/FileAttributes.h"

#ifdef Q_OS_UNIX
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFileInfo>
#endif

#ifdef Q_OS_UNIX

FileAttributes AttributesOf(const QString& path)
{
    FileAttributes attributes;
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return attributes;
    attributes.isFile = true;
    attributes.otherNames = status.st_nlink > 1;
    attributes.permissions = status.st_mode & 0777;
    attributes.owner = status.st_uid;
    attributes.group = status.st_gid;
    return attributes;
}

bool GiveAttributes(QFileDevice& newFile, const FileAttributes& replaced)
{
    const int fd = newFile.handle();
    struct stat made {};
    if (fd < 0 || ::fstat(fd, &made) != 0)
        return false;
    // Only what differs is changed: a user may keep the owner a file has,
    // and give it a group of their own, but not another owner.
    const uid_t owner = static_cast<uid_t>(replaced.owner) == made.st_uid ? uid_t(-1) : uid_t(replaced.owner);
    const gid_t group = static_cast<gid_t>(replaced.group) == made.st_gid ? gid_t(-1) : gid_t(replaced.group);
    if ((owner != uid_t(-1) || group != gid_t(-1)) && ::fchown(fd, owner, group) != 0)
        return false;
    // After the owner: giving a file away takes its set-user bits.
    return ::fchmod(fd, replaced.permissions) == 0;
}

bool FolderRefusesNewFiles(const QString& folder)
{
    // As this user is now, not as they logged in: the effective ids.
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EPERM || errno == EROFS);
}

#else

FileAttributes AttributesOf(const QString& path)
{
    FileAttributes attributes;
    const QFileInfo info(path);
    if (!info.isFile())
        return attributes;
    attributes.isFile = true;
    attributes.permissions = unsigned(info.permissions().toInt());
    return attributes;
}

bool GiveAttributes(QFileDevice& newFile, const FileAttributes& replaced)
{
    newFile.setPermissions(QFileDevice::Permissions::fromInt(int(replaced.permissions)));
    return true;
}

bool FolderRefusesNewFiles(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && !info.isWritable();
}

#endif
