// The program-wide settings read at start-up and written at exit.

#include "app/AppSettings.h"

#include "calibration/CalFile.h"
#include "chart/MaxGraphPoints.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowSlots.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "support/instrument/SensorWindows.h"
#include "util/RememberedFolders.h"
#include "util/SettingsStore.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Checks the program settings by writing text to the store, loading it into globals, and saving
// globals back. The globals outlive a test, so tests overwrite or blank them before a load to
// prove where a value came from. Path and aStar are stored beforehand so that loading behaves as
// on a later start.
class ProgramSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAllSettings();
        SaveSetting("App", "Path", "/"); // not a first run
        SaveSetting("Sigma", "aStar", "0.05");
    }
    void TearDown() override
    {
        // Puts back the chart capacity, the calibration file name and window 0, whose plot choices
        // the last test changes.
        MaxGraphPoints = DefaultMaxGraphPoints;
        CalFile.clear();
        ResetWindow(0);
    }

    FakeUserServices user;
};

TEST_F(ProgramSettingsTest, TheChartCapacityIsKeptWithinItsLimits)
{
    struct Case {
        const char* stored;
        int32_t loaded;
    };
    // A missing key gives the default 50000, but unreadable text counts as 0 and is raised to
    // 1000. Halves round to even, and the &H prefix is read as hexadecimal: 2710 is 10000.
    const Case cases[] = {{nullptr, 50000}, {"500", 1000},    {"200000", 100000},
                          {"abc", 1000},    {" 2500", 2500},  {"-3", 1000},
                          {"2500.5", 2500}, {"2501.5", 2502}, {"&H2710", 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        if (c.stored)
            SaveSetting("App", "MaxGraphPoints", c.stored);
        else
            DeleteSetting("App", "MaxGraphPoints");
        LoadAppSettings();
        EXPECT_EQ(MaxGraphPoints, c.loaded);
    }
}

TEST_F(ProgramSettingsTest, EachRememberedFolderDefaultsToTheOneBeforeIt)
{
    LoadAppSettings();
    const QString home = QDir::homePath() + u'/';
    EXPECT_EQ(SavePath, home);
    EXPECT_EQ(OpenPath, home);
    EXPECT_EQ(OpenCalPath, home);
    // Stored without a closing slash, yet loaded with one. The two folders with nothing stored
    // follow it.
    SaveSetting("App", "SavePath", "/data/saved");
    LoadAppSettings();
    EXPECT_EQ(SavePath, "/data/saved/");
    EXPECT_EQ(OpenPath, "/data/saved/");
    EXPECT_EQ(OpenCalPath, "/data/saved/");
    SaveSetting("App", "OpenCalPath", "/data/cal/");
    LoadAppSettings();
    // A folder's own setting affects only itself and those after it, so this one keeps its value.
    EXPECT_EQ(OpenPath, "/data/saved/");
    EXPECT_EQ(OpenCalPath, "/data/cal/");
}

TEST_F(ProgramSettingsTest, ExitWritesWhatTheNextStartReads)
{
    SavePath = "/data/saved/";
    OpenPath = "/data/open/";
    OpenCalPath = "/data/cal/";
    CalFile = "/data/cal/unit.cal";
    SaveAppSettings();
    EXPECT_EQ(GetSetting("App", "SavePath"), "/data/saved");
    EXPECT_EQ(GetSetting("App", "Version"), "2.95");
    // Blanked so that the values checked next must come from the store.
    SavePath = OpenPath = OpenCalPath = CalFile = QString();
    LoadAppSettings();
    EXPECT_EQ(SavePath, "/data/saved/");
    EXPECT_EQ(OpenPath, "/data/open/");
    EXPECT_EQ(OpenCalPath, "/data/cal/");
    EXPECT_EQ(CalFile, "/data/cal/unit.cal");
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(ProgramSettingsTest, TheActiveWindowsPlotChoicesBecomeTheDefaultsOfNewWindows)
{
    // Saving takes the plot choices from the active window, so it must be set first.
    SetActiveMainForm(0);
    Window(0).Plot.NoSigma = true;
    Window(0).Plot.VsTime = false;
    SaveAppSettings();
    // These flags are stored as words, unlike the preference check boxes, which use 1 and 0.
    EXPECT_EQ(GetSetting("GraphDefaults", "Sigma"), "True");
    EXPECT_EQ(GetSetting("GraphDefaults", "VsTime"), "False");
}

} // namespace
