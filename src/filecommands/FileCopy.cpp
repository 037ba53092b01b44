#include "filecommands/FileCopy.h"

#include "datafiles/LogFile.h"
#include "datafiles/RawConverter.h"
#include "util/FileKind.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace {

constexpr qint64 CopyBlockSize = 1 << 20;

} // namespace

bool IsReadOnlyFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

std::optional<CopyFailure> CopyFileSafely(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return CopyFailure{in.exists() ? ErrorPathAccess : ErrorFileNotFound, in.errorString()};
    // The rename that puts the copy in place would replace a read-only file,
    // or the device, pipe or socket the name is taken by or links to.
    if (IsReadOnlyFile(destination))
        return CopyFailure{ErrorPathAccess, QStringLiteral("The file is read-only")};
    if (const QString kind = NotAFileKind(destination); !kind.isEmpty())
        return CopyFailure{ErrorPathAccess, QStringLiteral("It is ") + kind + QStringLiteral(", not a file")};
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return CopyFailure{ErrorPathAccess, out.errorString()};
    QByteArray block;
    while (!in.atEnd()) {
        block = in.read(CopyBlockSize);
        if (block.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return CopyFailure{ErrorDeviceIO, in.errorString()};
        }
        errno = 0;
        if (out.write(block) != block.size()) {
            const QString reason = WriteFailureReason(out, errno);
            out.cancelWriting();
            return CopyFailure{ErrorDeviceIO, reason};
        }
    }
    errno = 0;
    if (!out.commit())
        return CopyFailure{ErrorDeviceIO, WriteFailureReason(out, errno)};
    return std::nullopt;
}
