#pragma once
// Shared helpers of the calibration file tests: fixture paths, raw file bytes
// and loading a fixture into a new calibration.

#include "calibration/CalibrationDataClass.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

inline QString CalFixture(const QString& name)
{
    return TestDataPath(QStringLiteral("cal/") + name);
}

inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A calibration loaded through its SourceFile property; null when the load failed.
inline std::shared_ptr<CalibrationDataClass> LoadCalibration(const QString& path)
{
    auto cal = std::make_shared<CalibrationDataClass>();
    cal->SetSourceFile(path);
    return cal->SourceFile() == path ? cal : nullptr;
}
