/*
 * Copies a file block by block through UserFileWriter and turns whatever stops it into a
 * CopyFailure. The source is opened before the destination is looked at, so an unreadable source
 * leaves the destination alone. SaveFailureText then words the failure, choosing its sentence by
 * whether notAFile is empty.
 */
#include "filecommands/FileCopy.h"

#include "datafiles/RawConverter.h"
#include "util/ConversionUtils.h"
#include "util/FileKind.h"
#include "util/UserFileWriter.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 CopyBlockSize = 1 << 20;

// The copy was not written because what it copies could not be read.
QString ReadFailureCause(const QFile& source)
{
    return QFileInfo(source.fileName()).fileName() + QStringLiteral(" could not be read (") +
           CauseText(source.errorString()) + u')';
}

CopyFailure WriteFailure(int number, const UserFileWriter& out)
{
    if (!out.NotAFile().isEmpty())
        return CopyFailure{ErrorPathAccess, NotAFileCause(out.NotAFile()), out.NotAFile()};
    return CopyFailure{number, out.Cause(), QString()};
}

} // namespace

bool IsReadOnlyFile(const QString& path)
{
    const QFileInfo info(path);
    // The owner's write bit is tested, not whether this user may write. A missing path gives
    // false, so a new name can be copied to.
    return info.isFile() && !(info.permissions() & QFileDevice::WriteOwner);
}

QString SaveFailureText(const CopyFailure& failure, const QString& shownPath)
{
    if (!failure.notAFile.isEmpty())
        return NotAFileRefusalText(shownPath, failure.notAFile);
    return QStringLiteral("Error") + LeadingBlankNumberText(failure.number) + QStringLiteral(": ") +
           NotWrittenText(shownPath, NotDone::Saved, failure.description);
}

std::optional<CopyFailure> CopyFileSafely(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return CopyFailure{in.exists() ? ErrorPathAccess : ErrorFileNotFound, ReadFailureCause(in),
                           QString()};
    // The renaming that puts the copy in place would replace a read-only
    // file even where its permissions bind nobody.
    if (IsReadOnlyFile(destination))
        return CopyFailure{ErrorPathAccess, ReadOnlyFileCause(), QString()};
    UserFileWriter out(destination);
    if (!out.Open())
        return WriteFailure(ErrorPathAccess, out);
    while (!in.atEnd()) {
        const QByteArray block = in.read(CopyBlockSize);
        // An empty block alone is no failure; the error state tells a failed read from the end of
        // the file.
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            return CopyFailure{ErrorDeviceIO, ReadFailureCause(in), QString()};
        if (!out.Write(block))
            return WriteFailure(ErrorDeviceIO, out);
    }
    // The returns in the loop skip this call, so a copy cut short is never committed.
    if (!out.Commit())
        return WriteFailure(out.NotAFile().isEmpty() ? ErrorDeviceIO : ErrorPathAccess, out);
    return std::nullopt;
}
