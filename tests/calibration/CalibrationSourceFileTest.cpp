// Where a calibration came from: loading through SourceFile, and the saved
// copy that SavedFile names while it exists.

#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"

#include "support/FakeUserServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test its own temporary directory, which QTemporaryDir deletes with the fixture, and
// swaps the global CalFile for a known name, so a test can tell whether a load replaced it.
class CalibrationSourceFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedCalFile = CalFile;
        CalFile = QStringLiteral("previous.cal");
    }
    void TearDown() override { CalFile = m_savedCalFile; }

    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    FakeUserServices user;

private:
    QTemporaryDir m_dir;
    QString m_savedCalFile;
};

TEST_F(CalibrationSourceFile, MissingFileChangesNothing)
{
    CalibrationDataClass cal;
    cal.SerialNum = QStringLiteral("LV2-0007");
    // PathOf only builds a name, so no such file exists. The load has to fail before it touches
    // the object or the global.
    EXPECT_FALSE(cal.SetSourceFile(PathOf("missing.cal")));
    EXPECT_EQ(cal.SourceFile(), QString());
    EXPECT_EQ(cal.SerialNum, QStringLiteral("LV2-0007"));
    EXPECT_EQ(CalFile, QStringLiteral("previous.cal"));
}

TEST_F(CalibrationSourceFile, LoadRecordsThePathAndTheLastCalibrationFile)
{
    CalibrationDataClass original;
    original.DeviceType = DeviceLumivane2;
    original.SerialNum = QStringLiteral("L2-0007");
    // The number 470 enters only through this name, so the wavelength read after loading must be
    // derived from it.
    original.Setname(0, QStringLiteral("bb(470)"));
    const QString path = PathOf("lv2.cal");
    ASSERT_TRUE(original.SaveCopyToFile(path));
    EXPECT_EQ(original.SavedFile(), path);
    EXPECT_EQ(original.SourceFile(), QString());

    CalibrationDataClass loaded;
    EXPECT_TRUE(loaded.SetSourceFile(path));
    EXPECT_EQ(loaded.SourceFile(), path);
    EXPECT_EQ(CalFile, path);
    EXPECT_EQ(loaded.SerialNum, QStringLiteral("L2-0007"));
    EXPECT_EQ(loaded.lambda(0), 470);

    // A copy names the saved copy of its source while that file exists.
    CalibrationDataClass copy;
    copy.Copy(original);
    EXPECT_EQ(copy.SavedFile(), path);

    // SavedFile depends on whether the file exists when it is called. Once the file is gone it
    // falls back to SourceFile, which is empty here because neither object was loaded from a file.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(original.SavedFile(), original.SourceFile());
    EXPECT_EQ(copy.SavedFile(), copy.SourceFile());
}

} // namespace
