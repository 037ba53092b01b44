// A window's calibration: loading a file into the window and writing it to a
// file.

#include "support/PermissionsBindingRoot.h"
#include "support/instrument/WindowCalibrationFixture.h"

#include <QDir>
#include <memory>

namespace {

class WindowCalibrationTest : public WindowCalibrationFixture {
protected:
    void SetUp() override
    {
        WindowCalibrationFixture::SetUp();
        m_calibration = InstInfo(Slot).Calibration;
    }

    std::shared_ptr<CalibrationDataClass> m_calibration;
};

TEST_F(WindowCalibrationTest, LoadingWithTypeMakesTheCalibrationTheWindows)
{
    Calibration().Changed = CalPartGain;
    const QString path = Copy("cal/lumivane6.cal", "unit.cal");
    EXPECT_TRUE(LoadCalFileForWindow(path, Window(Slot), true));
    // The same object is filled: whoever else holds it sees the new calibration.
    EXPECT_EQ(InstInfo(Slot).Calibration, m_calibration);
    EXPECT_EQ(Calibration().SerialNum, "LV120345");
    EXPECT_EQ(Calibration().SourceFile(), path);
    EXPECT_EQ(Calibration().Changed, 0);
    EXPECT_EQ(InstInfo(Slot).Instrument.DeviceType, DeviceLumivane6);
    EXPECT_TRUE(InstInfo(Slot).CalLoaded);
    EXPECT_EQ(CalFile, path);
    EXPECT_EQ(hooks.calls, (QStringList{"chart 2", "items 2 on", "source 2"}));
}

// A window that shows a calibrated file keeps its type and chart.
TEST_F(WindowCalibrationTest, LoadingWithoutTypeLeavesTheWindowsTypeAndChart)
{
    InstInfo(Slot).Instrument.DeviceType = DeviceACorvo;
    const QString path = Copy("cal/lumivane6.cal", "unit.cal");
    EXPECT_TRUE(LoadCalFileForWindow(path, Window(Slot), false));
    EXPECT_EQ(Calibration().SerialNum, "LV120345");
    EXPECT_EQ(InstInfo(Slot).Instrument.DeviceType, DeviceACorvo);
    EXPECT_FALSE(InstInfo(Slot).CalLoaded);
    EXPECT_EQ(CalFile, path);
    EXPECT_EQ(hooks.calls, (QStringList{"items 2 on", "source 2"}));
}

TEST_F(WindowCalibrationTest, AMissingFileOnlyMakesTheTypeUnknown)
{
    LoadNerio();
    const QString loadedFrom = CalFile;
    for (const QString& path : {Path("gone.cal"), QString()}) {
        hooks.calls.clear();
        const OperationResult loaded = LoadCalFileForWindow(path, Window(Slot), true);
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.message, QString());
        EXPECT_EQ(InstInfo(Slot).Instrument.DeviceType, DeviceUnknown);
        EXPECT_EQ(Calibration().SerialNum, "N20918");
        EXPECT_TRUE(InstInfo(Slot).CalLoaded);
        EXPECT_EQ(CalFile, loadedFrom);
        EXPECT_EQ(hooks.calls, QStringList{"chart 2"});
        EXPECT_TRUE(user.messages().isEmpty());
    }
}

// A file that is no calibration, or cannot be read, fails with the reason and
// leaves the window with the calibration it had, still usable.
TEST_F(WindowCalibrationTest, AFailedLoadKeepsThePreviousCalibration)
{
    LoadNerio();
    const QString loadedFrom = CalFile;
    QStringList paths{Copy("conversion/acorvo.raw", "cast.raw"),
                      Copy("conversion/acorvo.dat.expected", "cast.dat")};
    paths << Copy("cal/acorvo.cal", "locked.cal");
    QFile(paths.last()).setPermissions(QFileDevice::Permissions());
    // The file's permissions bind the superuser too while the loads run.
    const PermissionsBindingRoot bindingRoot;
    ASSERT_TRUE(ReadingIsRefused(paths.last())) << bindingRoot.NotRefusedText();
    for (const QString& path : paths) {
        const OperationResult loaded = LoadCalFileForWindow(path, Window(Slot), true);
        EXPECT_FALSE(loaded.ok) << path.toStdString();
        EXPECT_FALSE(loaded.message.isEmpty()) << path.toStdString();
        EXPECT_TRUE(user.messages().isEmpty()) << path.toStdString();
        EXPECT_EQ(Calibration().SerialNum, "N20918");
        EXPECT_EQ(Calibration().DeviceType, DeviceNerio2);
        EXPECT_EQ(InstInfo(Slot).Instrument.DeviceType, DeviceNerio2);
        EXPECT_TRUE(InstInfo(Slot).CalLoaded);
        EXPECT_EQ(CalFile, loadedFrom);
        EXPECT_TRUE(hooks.calls.isEmpty());
    }
}

// The write's outcome is the caller's to show; a write that fails leaves the
// calibration's source and CalFile as they were.
TEST_F(WindowCalibrationTest, WritingMakesTheFileTheSourceOrFailsWithTheReason)
{
    LoadNerio();
    const QString source = Calibration().SourceFile();
    const OperationResult failed = SaveCalibrationFile(Window(Slot), Calibration(), Path("nowhere/unit.cal"));
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.message.isEmpty());
    EXPECT_EQ(Calibration().SourceFile(), source);
    EXPECT_EQ(CalFile, source);
    EXPECT_TRUE(hooks.calls.isEmpty());

    const OperationResult saved = SaveCalibrationFile(Window(Slot), Calibration(), Path("unit.cal"));
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(ReadBytes(Path("unit.cal")), ReadBytes(Path("nerio2.cal")));
    EXPECT_EQ(Calibration().SourceFile(), Path("unit.cal"));
    EXPECT_EQ(CalFile, Path("unit.cal"));
    EXPECT_EQ(hooks.calls, QStringList{"source 2"});
    EXPECT_TRUE(user.messages().isEmpty());
}

} // namespace
