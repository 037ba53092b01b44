#pragma once
// Main windows and a folder of the test's own for what it puts at the names
// the program writes (OutputTargets.h), holding a Lumivane-6 raw file and its
// calibration (cast.raw, unit.cal) to convert; the sigma correction needs
// no table file.

#include "OutputTargets.h"
#include "ProgramWindowsFixture.h"

#include <QFile>
#include <memory>

template <typename Param>
class ConversionTargetsFixture : public ProgramWindowsFixture, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override
    {
        ProgramWindowsFixture::SetUp();
        SaveSetting("Sigma", "aStar", "0.05");
        m_targets = std::make_unique<output_targets::TargetFolder>(temp.filePath(QStringLiteral("files")));
        ASSERT_TRUE(QFile::copy(TestDataPath("conversion/lumivane6.raw"), Path("cast.raw")));
        ASSERT_TRUE(QFile::copy(TestDataPath("conversion/lumivane6.cal"), Path("unit.cal")));
    }
    void TearDown() override
    {
        m_targets.reset();
        ProgramWindowsFixture::TearDown();
    }

    QString Path(const QString& name) const { return m_targets->Path(name); }

    std::unique_ptr<output_targets::TargetFolder> m_targets;
};
