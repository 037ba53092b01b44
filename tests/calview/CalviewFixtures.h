#pragma once
// The test calibrations of tests/data/cal, one of each model.

#include "calibration/CalibrationDataClass.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <ostream>

// Texts in failure reports as text, not as a list of bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline QString CalFixturePath(const QString& name)
{
    return TestDataPath(QStringLiteral("cal/") + name);
}

inline CalibrationDataClass LoadCalFixture(const QString& name)
{
    CalibrationDataClass calibration;
    const OperationResult loaded = calibration.SetSourceFile(CalFixturePath(name));
    EXPECT_TRUE(loaded.ok) << name.toStdString() << ": " << loaded.message.toStdString();
    return calibration;
}
