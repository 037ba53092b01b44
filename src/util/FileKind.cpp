/*
 * Tells what stands at a path when it is no plain file, and words the refusal to write there.
 * NotAFileKind looks at the path through its links and hands the mode to NotAFileKindOfMode; the
 * text functions build on the kind, where an empty string means there is nothing to refuse.
 */
#include "util/FileKind.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

QString NotAFileKind(const QString& path)
{
    if (path.isEmpty())
        return QString();
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // Links that lead back to themselves (or too far to follow) are no
        // name that is free: a file saved there would replace the first link.
        return errno == ELOOP ? QStringLiteral("a loop of links") : QString();
    }
    return NotAFileKindOfMode(status.st_mode);
}

QString NotAFileKindOfMode(unsigned mode)
{
    // S_IFMT keeps the type bits and drops the permissions: octal 0100644 becomes 0100000, which
    // is S_IFREG.
    switch (mode & S_IFMT) {
    case S_IFREG:
        return QString();
    case S_IFDIR:
        return QStringLiteral("a folder");
    case S_IFCHR:
    case S_IFBLK:
        return QStringLiteral("a device");
    case S_IFIFO:
        return QStringLiteral("a named pipe");
    case S_IFSOCK:
        return QStringLiteral("a socket");
    default:
        return QStringLiteral("no plain file");
    }
}

QString NotAFileRefusal(const QString& path, const QString& shownPath)
{
    const QString kind = NotAFileKind(path);
    return kind.isEmpty() ? QString() : NotAFileRefusalText(shownPath, kind);
}

QString NotAFileRefusalText(const QString& shownPath, const QString& kind)
{
    return shownPath + QStringLiteral(" is ") + kind + QStringLiteral(", not a file: nothing was written.");
}

QString NotAFileCause(const QString& kind)
{
    return QStringLiteral("it is ") + kind + QStringLiteral(", not a file");
}
