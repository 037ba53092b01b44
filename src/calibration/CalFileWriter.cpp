// SaveCopyToFile and SaveAsFile: writing a calibration as a text file.

#include "calibration/CalFile.h"
#include "calibration/CalFileLayouts.h"
#include "calibration/CalibrationDataClass.h"
#include "calibration/Windows1252.h"
#include "util/FileKind.h"
#include "util/SaveFileMode.h"

#include <QSaveFile>
#include <exception>

namespace {

// The file's bytes in bytes, or the reason they cannot be written.
OperationResult CalFileBytes(const CalibrationDataClass& cal, QByteArray& bytes)
{
    const QString problem = CalFileTextProblem(cal);
    if (!problem.isEmpty())
        return OperationResult::Failed("The calibration was not saved. " + problem);
    QString text;
    try {
        text = CalFileLines(cal).join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    } catch (const std::exception& error) {
        return OperationResult::Failed(QStringLiteral("The calibration was not saved: ") +
                                       QString::fromUtf8(error.what()));
    }
    if (!EncodeWindows1252(text, bytes))
        return OperationResult::Failed(
            QStringLiteral("The calibration was not saved. It holds the character \"") +
            FirstCharacterOutsideWindows1252(text) +
            QStringLiteral("\", which a calibration file cannot hold."));
    return {};
}

// The old file is replaced only once the new one is complete on disk, and
// only a file: a device, a pipe or a socket the name is taken by or links to
// would be replaced by the calibration (which would take the device's
// permissions), and a loop of links leads to no file.
OperationResult WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    if (const QString refusal = NotAFileRefusal(path, path); !refusal.isEmpty())
        return OperationResult::Failed(refusal);
    QSaveFile file(path);
    if (!OpenSaveFile(file, QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return OperationResult::Failed(file.errorString());
    return {};
}

} // namespace

OperationResult CalibrationDataClass::SaveCopyToFile(const QString& path)
{
    QByteArray bytes;
    OperationResult written = CalFileBytes(*this, bytes);
    if (written)
        written = WriteWholeFile(path, bytes);
    if (!written)
        return written;
    Changed = 0;
    m_savedCopyFile = path;
    return written;
}

OperationResult CalibrationDataClass::SaveAsFile(const QString& path)
{
    OperationResult saved = SaveCopyToFile(path);
    if (!saved)
        return saved;
    m_sourceFile = path;
    CalFile = path;
    return saved;
}
