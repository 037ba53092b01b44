// The titles that name what a window holds, and how a new title reaches every
// Window menu.

#include "mainwindows/WindowTitles.h"

#include "FakeMainWindows.h"
#include "support/FakeSerialLink.h"

#include <gtest/gtest.h>

namespace {

// Sets up one window per table row and compares its main and terminal titles with the expected
// texts, then follows a single title change to the stored captions and the menus. A row describes
// the open logs, the shown files, the port and the serial number, and the test copies these into
// the window's record and link before it asks for the titles. Open logs decide the title first,
// then a shown file, then the sensor or port. The terminal title depends on the port and sensor
// alone.
struct TitleCase {
    const char* name;
    int slot;
    bool rawLog;
    bool datLog;
    bool untitled;
    const char* rawLogName;
    const char* datLogName;
    const char* shownRaw;
    const char* shownDat;
    int openPort; // 0: closed
    const char* serial;
    const char* title;
    const char* terminal;
    // The serial number is the window's, but nobody on its port said who
    // they are (a search that found nobody left the port open).
    bool nobodyOnPort = false;
};

// Untitled logs carry the slot number plus one, so slot 3 gives "untitled 4", while slot 0 gives
// plain "untitled". With two named logs the shared base name is followed by both kinds in
// brackets; with one, the file name keeps its extension. The serial number replaces the port in a
// main title, but only if the sensor on the port has identified itself.
const TitleCase Titles[] = {
    {"nothing", 0, false, false, false, "", "", "", "", 0, "", "No connection - Keldavine",
     " Terminal - Keldavine"},
    {"port open, no serial yet", 0, false, false, false, "", "", "", "", 4, "", " Port 4 - Keldavine",
     "Port 4 Terminal - Keldavine"},
    {"port open, identified", 2, false, false, false, "", "", "", "", 4, "AB-1234", "AB-1234 - Keldavine",
     "Port 4 (AB-1234) Terminal - Keldavine"},
    {"untitled logs of slot 3 on port 4", 3, true, true, true, "", "", "", "", 4, "",
     "untitled 4 Port 4 - Keldavine", "Port 4 Terminal - Keldavine"},
    {"untitled logs of slot 0", 0, true, true, true, "", "", "", "", 1, "AB-1234",
     "untitled (AB-1234) - Keldavine", "Port 1 (AB-1234) Terminal - Keldavine"},
    {"named logs, both open", 1, true, true, false, "/data/cast1.raw", "/data/cast1.dat", "", "", 0, "",
     "cast1 (raw, dat) - Keldavine", " Terminal - Keldavine"},
    {"named calibrated log only", 1, false, true, false, "", "/data/cast1.dat", "", "", 0, "",
     "cast1.dat - Keldavine", " Terminal - Keldavine"},
    {"named raw log only", 1, true, false, false, "/data/cast1.raw", "", "", "", 0, "",
     "cast1.raw - Keldavine", " Terminal - Keldavine"},
    {"calibrated file shown, port closed", 0, false, false, false, "", "", "", "/data/cast2.dat", 0, "",
     "cast2.dat - Keldavine", " Terminal - Keldavine"},
    {"raw file shown before the calibrated one", 0, false, false, false, "", "", "/data/cast3.raw",
     "/data/cast2.dat", 2, "AB-1234", "cast3.raw - Keldavine", "Port 2 (AB-1234) Terminal - Keldavine"},
    {"untitled logs, nobody known on the open port", 0, true, true, true, "", "", "", "", 1, "AB-1234",
     "untitled Port 1 - Keldavine", "Port 1 Terminal - Keldavine", true},
};

class WindowTitlesTest : public ::testing::Test {
protected:
    // The fake ports cover every port number the table opens; port 0 in a row means closed and is
    // never opened.
    ScopedFakeSerialLinks links{{1, 2, 3, 4}};
    FakeMainWindows windows;
};

TEST_F(WindowTitlesTest, TitlesNameTheLogsTheShownFileOrTheSensor)
{
    for (const TitleCase& c : Titles) {
        SCOPED_TRACE(c.name);
        windows.Open(c.slot);
        WindowContext& window = Window(c.slot);
        LogFileSet& files = window.Record.Files;
        // A nonzero file number marks a log as open. The names alone would not do, since untitled
        // logs have none here.
        files.RawFileNum = c.rawLog ? 1 : 0;
        files.DatFileNum = c.datLog ? 2 : 0;
        files.Untitled = c.untitled;
        files.RawFileName = c.rawLogName;
        files.DatFileName = c.datLogName;
        files.LoadedRawFile = c.shownRaw;
        files.LoadedDatFile = c.shownDat;
        window.Record.Instrument.Serial = c.serial;
        // The port is set in the record as well as in the link below, so both agree as they would
        // for a connected window.
        window.Record.CommPort = int16_t(c.openPort);
        if (c.openPort) {
            // The number is chosen before the port is opened, so the link opens the port of this
            // row.
            window.Link().SetCommPort(int16_t(c.openPort));
            window.Link().SetPortOpen(true);
        }
        // The sensor that said its serial number is on the port.
        if (*c.serial && !c.nobodyOnPort)
            window.OnPort.SensorBecameOwn(window.Record.Instrument);
        EXPECT_EQ(MainWindowTitleText(window), QString::fromLatin1(c.title));
        EXPECT_EQ(TerminalTitleText(window), QString::fromLatin1(c.terminal));
        // Several rows use slot 0 again, so nothing of this row may be left in the window for the
        // next.
        window.ResetForNewWindow();
    }
}

TEST_F(WindowTitlesTest, ANewTitleIsStoredShownAndListedInEveryWindowMenu)
{
    windows.Open(0);
    windows.Open(1);
    // Slot 0 is open too but unchanged: only window 1 gets a new title shown, while the menus are
    // rebuilt just once for both.
    Window(1).Record.Files.LoadedDatFile = "/data/cast2.dat";
    UpdateWindowTitles(Window(1));
    EXPECT_EQ(Window(1).SlotInfo.Caption, "cast2.dat - Keldavine");
    EXPECT_EQ(Window(1).SlotInfo.TerminalCaption, " Terminal - Keldavine");
    EXPECT_EQ(windows.titlesShown, QList<int>{1});
    EXPECT_EQ(windows.menuRebuilds, 1);
}

TEST_F(WindowTitlesTest, TheMenusListATitleWithoutTheProgramName)
{
    // Only the ending with the program name is cut. The leading blank of " Port 4" stays, and a
    // title that is nothing but the program name is kept whole.
    EXPECT_EQ(TitleWithoutProgramName("cast2.dat - Keldavine"), "cast2.dat");
    EXPECT_EQ(TitleWithoutProgramName(" Port 4 - Keldavine"), " Port 4");
    EXPECT_EQ(TitleWithoutProgramName("Keldavine"), "Keldavine");
}

} // namespace
