// SaveCopyToFile and SaveAsFile: writing a calibration as a text file.

#include "calibration/CalFile.h"
#include "calibration/CalFileLayouts.h"
#include "calibration/CalibrationDataClass.h"
#include "calibration/Windows1252.h"
#include "util/UserServices.h"

#include <QSaveFile>
#include <exception>
#include <optional>

namespace {

// The file's bytes, or nothing after the reason was shown.
std::optional<QByteArray> CalFileBytes(const CalibrationDataClass& cal)
{
    const QString problem = CalFileTextProblem(cal);
    if (!problem.isEmpty()) {
        ShowErrorMessage("The calibration was not saved. " + problem);
        return std::nullopt;
    }
    QString text;
    try {
        text = CalFileLines(cal).join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    } catch (const std::exception& error) {
        ShowErrorMessage(QStringLiteral("The calibration was not saved: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    QByteArray bytes;
    if (!EncodeWindows1252(text, bytes)) {
        ShowErrorMessage(QStringLiteral("The calibration was not saved. It holds the character \"") +
                         FirstCharacterOutsideWindows1252(text) +
                         QStringLiteral("\", which a calibration file cannot hold."));
        return std::nullopt;
    }
    return bytes;
}

// The old file is replaced only once the new one is complete on disk.
bool WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ShowErrorMessage(file.errorString());
        return false;
    }
    return true;
}

} // namespace

bool CalibrationDataClass::SaveCopyToFile(const QString& path)
{
    const std::optional<QByteArray> bytes = CalFileBytes(*this);
    if (!bytes || !WriteWholeFile(path, *bytes))
        return false;
    Changed = 0;
    m_savedCopyFile = path;
    return true;
}

bool CalibrationDataClass::SaveAsFile(const QString& path)
{
    if (!SaveCopyToFile(path))
        return false;
    m_sourceFile = path;
    CalFile = path;
    return true;
}
