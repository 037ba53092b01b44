// What a window shows, where its calibration came from, and what a
// recalculation does with it.

#include "windowregistry/WindowQueries.h"

#include "FakeMainWindows.h"
#include "calibration/CalibrationDataClass.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "windowregistry/RecalculateWindow.h"
#include "windowregistry/WindowTitles.h"

#include <gtest/gtest.h>

namespace {

class WindowQueriesTest : public ::testing::Test {
protected:
    void SetUp() override { windows.Open(1); }

    InstrumentRecord& Record() { return InstInfo(1); }

    // Declared before the windows, so it is destroyed after them and the fake links outlast the
    // windows.
    ScopedFakeSerialLinks links;
    FakeMainWindows windows;
};

TEST_F(WindowQueriesTest, TheDataSourceAndNameFollowTheShownFileFirst)
{
    // A serial number alone gives no name; either an untitled log or a connection is needed before
    // it is shown.
    Record().Instrument.Serial = "AB-1234";
    EXPECT_EQ(WindowDataSource(1), SourceLive);
    EXPECT_EQ(WindowDataName(1), ""); // not connected, no untitled logs
    Record().Files.Untitled = true;
    EXPECT_EQ(WindowDataName(1), "AB-1234");
    Record().Files.Untitled = false;
    Record().Connected = true;
    EXPECT_EQ(WindowDataName(1), "AB-1234");
    // The connection stays on from here, so these checks show that a loaded file outranks the live
    // serial number.
    Record().Files.LoadedRawFile = "/data/cast1.raw";
    EXPECT_EQ(WindowDataSource(1), SourceRawFile);
    EXPECT_EQ(WindowDataName(1), "/data/cast1.raw");
    // The raw file name is still set, which proves that the .dat file is looked at first.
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
    // Still connected, so the result moving from instrument to file shows that a calibration file
    // outranks the sensor.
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
    // The type is stored before connecting, to show that the calibration's type is not reported
    // while the window is neither connected nor showing a file.
    EnsureCalibration(Record()).DeviceType = DeviceLumivane6;
    EXPECT_EQ(GetWindowDeviceType(1), DeviceUnknown); // not connected
    Record().Connected = true;
    EXPECT_EQ(GetWindowDeviceType(1), DeviceLumivane6);
    Record().Files.LoadedDatFile = "/data/cast1.dat";
    Record().Files.LoadedInstrument.DeviceType = DeviceCCorvo;
    EXPECT_EQ(GetWindowDeviceType(1), DeviceCCorvo);
}

TEST_F(WindowQueriesTest, ARecalculationReloadsARawFileAndTellsWhyOtherDataStay)
{
    FakeUserServices user;
    QStringList reloaded;
    const RawFileReloader previous = InstallRawFileReloader(
        [&](const QString& file, int slot) { reloaded << file + QString::number(slot); });
    Record().Files.LoadedRawFile = "/data/cast1.raw";
    // The messages checked below quote the window title, so it has to be refreshed after each
    // change of the shown file.
    UpdateWindowTitles(1);

    RecalculateWindow(3); // not in use
    RecalculateWindow(1);
    EXPECT_EQ(reloaded, QStringList{"/data/cast1.raw1"});

    // The raw file name is still set, so a nonzero RawFileNum must block the reload that the same
    // window got a moment ago.
    Record().Files.RawFileNum = 1; // logging
    RecalculateWindow(1);
    Record().Files.RawFileNum = 0;
    Record().Files.LoadedRawFile.clear();
    Record().Files.LoadedDatFile = "/data/cast1.dat";
    UpdateWindowTitles(1);
    RecalculateWindow(1);
    Record().Files.LoadedDatFile.clear();
    RecalculateWindow(1); // live data: nothing
    // The exact list also proves that the unused slot, the successful reload and the live window
    // produced no message.
    EXPECT_EQ(
        user.messages(),
        (QStringList{"Data in 'cast1.raw - Keldavine' are being saved to a file.  Data that have already "
                     "been saved to the file cannot be recalculated until the file is closed and reopened "
                     "for reading.",
                     "Data in 'cast1.dat - Keldavine' will not be recalculated because they were read from a "
                     "calibrated file.  "}));
    // Still the one entry from the first reload, so neither refused call nor the live one reached
    // the reloader.
    EXPECT_EQ(reloaded.size(), 1);
    InstallRawFileReloader(previous);
}

} // namespace
