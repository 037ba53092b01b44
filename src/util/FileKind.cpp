#include "util/FileKind.h"

#include <QFile>
#include <cerrno>
#include <filesystem>
#include <system_error>

QString NotAFileKind(const QString& path)
{
    if (path.isEmpty())
        return QString();
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::status(QFile::encodeName(path).toStdString(), error);
    // Links that lead back to themselves (or too far to follow) are no name
    // that is free: a file saved there would replace the first link.
    if (error.value() == ELOOP)
        return QStringLiteral("a loop of links");
    switch (status.type()) {
    case std::filesystem::file_type::directory:
        return QStringLiteral("a folder");
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return QStringLiteral("a device");
    case std::filesystem::file_type::fifo:
        return QStringLiteral("a named pipe");
    case std::filesystem::file_type::socket:
        return QStringLiteral("a socket");
    default:
        return QString();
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
