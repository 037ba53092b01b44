// What a window shows and where its calibration came from.

#include "mainwindows/WindowQueries.h"

#include "FakeMainWindows.h"
#include "calibration/CalibrationDataClass.h"
#include "mainwindows/WindowTitles.h"
#include "support/FakeSerialLink.h"

#include <gtest/gtest.h>

namespace {

// Asks one open window, slot 1, where its data, its calibration and its device type come from.
// Each test starts with the weakest source and adds stronger ones without clearing the earlier, so
// every step proves which source outranks which. A shown file wins over the connected sensor, and
// a serial number or calibration in the record counts for the sensor only after SensorBecameOwn.
class WindowQueriesTest : public ::testing::Test {
protected:
    void SetUp() override { windows.Open(1); }

    WindowContext& Shown() { return Window(1); }
    InstrumentRecord& Record() { return Shown().Record; }

    ScopedFakeSerialLinks links;
    FakeMainWindows windows;
};

TEST_F(WindowQueriesTest, TheDataSourceAndNameFollowTheShownFileFirst)
{
    Record().Instrument.Serial = "AB-1234";
    EXPECT_EQ(WindowDataSource(Shown()), SourceLive);
    // The serial number is already in the record, but it alone does not name the data.
    EXPECT_EQ(WindowDataName(Shown()), ""); // not connected, no untitled logs
    Record().Files.Untitled = true;
    EXPECT_EQ(WindowDataName(Shown()), "AB-1234");
    // Cleared so that the same name can now come only from the sensor on the port.
    Record().Files.Untitled = false;
    Shown().OnPort.SensorBecameOwn(Shown().Record.Instrument);
    EXPECT_EQ(WindowDataName(Shown()), "AB-1234");
    Record().Files.LoadedRawFile = "/data/cast1.raw";
    EXPECT_EQ(WindowDataSource(Shown()), SourceRawFile);
    EXPECT_EQ(WindowDataName(Shown()), "/data/cast1.raw");
    // The raw file is still set, so this shows that the .dat file goes first when both are there.
    Record().Files.LoadedDatFile = "/data/cast1.dat";
    EXPECT_EQ(WindowDataSource(Shown()), SourceDatFile);
    EXPECT_EQ(WindowDataName(Shown()), "/data/cast1.dat");
}

TEST_F(WindowQueriesTest, TheCalibrationSourceFollowsTheShownFileThenTheFileThenTheSensor)
{
    EXPECT_EQ(CalibrationSourceKind(Shown()), CalSourceNone);
    EXPECT_EQ(CalibrationSourceText(Shown()), "");
    // The lines below dereference the calibration, so the test has to stop here if there is none.
    ASSERT_TRUE(Record().Calibration) << "an empty calibration is made on first use";
    Shown().OnPort.SensorBecameOwn(Shown().Record.Instrument);
    EXPECT_EQ(CalibrationSourceKind(Shown()), CalSourceInstrument);
    EXPECT_EQ(CalibrationSourceText(Shown()), "from instrument");
    const QString calFile = QStringLiteral(KELDAVINE_TEST_DATA "/cal/ccorvo.cal");
    Record().Calibration->SetSourceFile(calFile);
    ASSERT_EQ(Record().Calibration->SourceFile(), calFile);
    EXPECT_EQ(CalibrationSourceKind(Shown()), CalSourceFile);
    EXPECT_EQ(CalibrationSourceText(Shown()), calFile);
    // The calibration keeps its source file, yet the shown .dat file outranks it.
    Record().Files.LoadedDatFile = "/data/cast1.dat";
    EXPECT_EQ(CalibrationSourceKind(Shown()), CalSourceDatFile);
    EXPECT_EQ(CalibrationSourceText(Shown()), "as stored in .dat file");
}

TEST_F(WindowQueriesTest, TheDeviceTypeOfAShownFileIsTheFilesWhateverIsConnected)
{
    // The type is stored in the calibration, but it is reported only once the sensor is the
    // window's own.
    EnsureCalibration(Record()).DeviceType = DeviceLumivane6;
    EXPECT_EQ(GetWindowDeviceType(Shown()), DeviceUnknown); // not connected
    Shown().OnPort.SensorBecameOwn(Shown().Record.Instrument);
    EXPECT_EQ(GetWindowDeviceType(Shown()), DeviceLumivane6);
    Record().Files.LoadedDatFile = "/data/cast1.dat";
    // The calibration still says DeviceLumivane6, so the answer can only come from the loaded
    // file's own instrument record.
    Record().Files.LoadedInstrument.DeviceType = DeviceCCorvo;
    EXPECT_EQ(GetWindowDeviceType(Shown()), DeviceCCorvo);
}

} // namespace
