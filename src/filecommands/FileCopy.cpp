#include "filecommands/FileCopy.h"

#include "datafiles/ConversionOutput.h"
#include "datafiles/RawConverter.h"
#include "util/FileKind.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 CopyBlockSize = 1 << 20;

CopyFailure Refused(const QString& kind)
{
    return CopyFailure{ErrorPathAccess, QStringLiteral("It is ") + kind + QStringLiteral(", not a file"),
                       kind};
}

// Why the copy could not be written; a name given to no file meanwhile is
// told as a refusal.
CopyFailure WriteFailure(int number, const ConversionOutput& out, const QString& destination)
{
    if (out.Refused()) {
        if (const QString kind = NotAFileKind(destination); !kind.isEmpty())
            return Refused(kind);
    }
    return CopyFailure{number, out.ErrorText(), QString()};
}

} // namespace

bool IsReadOnlyFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

QString ReadOnlyFileCause()
{
    return QStringLiteral("The file is read-only");
}

std::optional<CopyFailure> CopyFileSafely(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return CopyFailure{in.exists() ? ErrorPathAccess : ErrorFileNotFound, in.errorString(), QString()};
    // The rename that puts the copy in place would replace a read-only file,
    // or the device, pipe or socket the name is taken by or links to.
    if (IsReadOnlyFile(destination))
        return CopyFailure{ErrorPathAccess, ReadOnlyFileCause(), QString()};
    if (const QString kind = NotAFileKind(destination); !kind.isEmpty())
        return Refused(kind);
    ConversionOutput out(destination);
    if (!out.Open())
        return WriteFailure(ErrorPathAccess, out, destination);
    while (!in.atEnd()) {
        const QByteArray block = in.read(CopyBlockSize);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            return CopyFailure{ErrorDeviceIO, in.errorString(), QString()};
        out.Text().append(block);
        out.WriteFullBlock();
        if (out.Failed())
            return WriteFailure(ErrorDeviceIO, out, destination);
    }
    if (!out.Commit())
        return WriteFailure(ErrorDeviceIO, out, destination);
    return std::nullopt;
}
