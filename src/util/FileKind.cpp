#include "util/FileKind.h"

#include <QFile>
#include <filesystem>
#include <system_error>

QString NotAFileKind(const QString& path)
{
    if (path.isEmpty())
        return QString();
    std::error_code error;
    switch (std::filesystem::status(QFile::encodeName(path).toStdString(), error).type()) {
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
