// SaveCopyToFile and SaveAsFile: writing a calibration as a text file.

#include "calibration/CalFile.h"
#include "calibration/CalFileLayouts.h"
#include "calibration/CalibrationDataClass.h"
#include "calibration/Windows1252.h"
#include "util/UserFileWriter.h"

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

// Through the one writer of files at a name the user chose: the old file is
// replaced only once the new one is complete on disk (or written in place,
// UserFileWriter.h says when), and only a file.
OperationResult WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    UserFileWriter file(path);
    if (file.Open() && file.Write(bytes) && file.Commit())
        return {};
    return OperationResult::Failed(file.FailureText(path, NotDone::Saved));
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
