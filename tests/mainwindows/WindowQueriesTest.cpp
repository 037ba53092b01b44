// What a window shows and where its calibration came from.

#include "mainwindows/WindowQueries.h"

#include "FakeMainWindows.h"
#include "calibration/CalibrationDataClass.h"
#include "support/FakeSerialLink.h"
#include "mainwindows/WindowTitles.h"

#include <gtest/gtest.h>

namespace {

class WindowQueriesTest : public ::testing::Test {
protected:
    void SetUp() override { windows.Open(1); }

    InstrumentRecord& Record() { return InstInfo(1); }

    ScopedFakeSerialLinks links;
    FakeMainWindows windows;
};

TEST_F(WindowQueriesTest, TheDataSourceAndNameFollowTheShownFileFirst)
{
    Record().Instrument.Serial = "AB-1234";
    EXPECT_EQ(WindowDataSource(1), SourceLive);
    EXPECT_EQ(WindowDataName(1), ""); // not connected, no untitled logs
    Record().Files.Untitled = true;
    EXPECT_EQ(WindowDataName(1), "AB-1234");
    Record().Files.Untitled = false;
    Record().Connected = true;
    EXPECT_EQ(WindowDataName(1), "AB-1234");
    Record().Files.LoadedRawFile = "/data/cast1.raw";
    EXPECT_EQ(WindowDataSource(1), SourceRawFile);
    EXPECT_EQ(WindowDataName(1), "/data/cast1.raw");
    Record().Files.LoadedDatFile = "/data/cast1.dat";
    EXPECT_EQ(WindowDataSource(1), SourceDatFile);
    EXPECT_EQ(WindowDataName(1), "/data/cast1.dat");
}

TEST_F(WindowQueriesTest, TheCalibrationSourceFollowsTheShownFileThenTheFileThenTheSensor)
{
    EXPECT_EQ(CalibrationSourceKind(1), CalSourceNone);
    EXPECT_EQ(CalibrationSourceText(1), "");
    ASSERT_TRUE(Record().Calibration) << "an empty calibration is made on first use";
    Record().Connected = true;
    EXPECT_EQ(CalibrationSourceKind(1), CalSourceInstrument);
    EXPECT_EQ(CalibrationSourceText(1), "from instrument");
    const QString calFile = QStringLiteral(KELDAVINE_TEST_DATA "/cal/ccorvo.cal");
    Record().Calibration->SetSourceFile(calFile);
    ASSERT_EQ(Record().Calibration->SourceFile(), calFile);
    EXPECT_EQ(CalibrationSourceKind(1), CalSourceFile);
    EXPECT_EQ(CalibrationSourceText(1), calFile);
    Record().Files.LoadedDatFile = "/data/cast1.dat";
    EXPECT_EQ(CalibrationSourceKind(1), CalSourceDatFile);
    EXPECT_EQ(CalibrationSourceText(1), "as stored in .dat file");
}

TEST_F(WindowQueriesTest, TheDeviceTypeOfAShownFileIsTheFilesWhateverIsConnected)
{
    EnsureCalibration(Record()).DeviceType = DeviceLumivane6;
    EXPECT_EQ(GetWindowDeviceType(1), DeviceUnknown); // not connected
    Record().Connected = true;
    EXPECT_EQ(GetWindowDeviceType(1), DeviceLumivane6);
    Record().Files.LoadedDatFile = "/data/cast1.dat";
    Record().Files.LoadedInstrument.DeviceType = DeviceCCorvo;
    EXPECT_EQ(GetWindowDeviceType(1), DeviceCCorvo);
}

} // namespace
