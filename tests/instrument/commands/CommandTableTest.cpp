// Every row of the command table, as the sensor of each family receives it
// on its line.

#include "instrument/WindowContext.h"
#include "instrument/commands/CommandSenders.h"
#include "support/DeviceTypePrinting.h"
#include "support/instrument/SensorWindows.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Sends each row's command through SendInstrumentCommand on three simulated sensor windows and
// compares the bytes that reach each sensor with the column for its family. Check carries one row
// to one window: it sets the state, sends, ticks the window until its text has gone out, then
// waits for the bytes at the far end. The windows live through the whole loop, so what one row
// leaves behind could disturb the next. The last test covers the one case that depends on the
// state, a sleep command to a sensor already asleep.
struct Row {
    QString name;
    // Handed over exactly as written, separators and blanks included: SETGAIN takes "5", START
    // takes ",5" and BAUD takes " ,,19200".
    QString arguments;
    // What a Lumivane, a Corvo and a Fathra/Nerio receive; nullopt: nothing
    // is sent and the command is refused.
    std::optional<QByteArray> lumivane;
    std::optional<QByteArray> corvo;
    std::optional<QByteArray> nerio;
};

// Makes a column that expects these bytes. The text ends at its first NUL, so a row cannot expect
// a NUL byte this way.
std::optional<QByteArray> All(const char* bytes)
{
    return QByteArray(bytes);
}

// Not the same as All(""), which would expect the command to be accepted with no bytes sent; Check
// reads a refusal from the missing value.
const std::optional<QByteArray> Nothing;

// One name can give different wire text: START with ",5" becomes "START,0,5" in the first column
// but plain "START" in the others, and GETSAMPLEPARAMS becomes four lines for the second.
const Row Rows[] = {
    {"DELCAST", ", 3", All("DELCAST, 3\r"), All("DELCAST, 3\r"), All("DELCAST, 3\r")},
    {"storeccl", "", All("storeccl\r"), Nothing, Nothing},
    {"STOREGCF", "", All("STOREGCF\r"), Nothing, Nothing},
    {"FL", "", All("FL\r"), Nothing, Nothing},
    {"SETGAIN", "5", All("gain,0,5\r"), All("gain5\r"), Nothing},
    {"SETGAIN", "2.5", All("gain,0,2.5\r"), All("gain2.5\r"), Nothing},
    {"GETRAWSAMPLE", "", All("C\r"), All("\r"), Nothing},
    {"CLEARSAMPLE", "", All("X\r"), All("\r"), Nothing},
    {"GETSAMPLEPARAMS", "", All("LOG\r"), All("DATAFORMAT\rPERIOD\rSTARTDELAY\rBURST\r"), All("LOG\r")},
    {"START", "", All("START,0\r"), All("START\r"), All("START\r")},
    {"START", ",5", All("START,0,5\r"), All("START\r"), All("START\r")},
    {"STOP", "", All("STOP\r"), All("STOP\r"), All("STOP\r")},
    {"SETSLEEP", "", All("SLEEP\r"), All("SLEEP\r"), All("SLEEP\r")},
    {"download", "4", All("DOWNLOAD,4\r"), All("DOWNLOAD,4\r"), All("DOWNLOAD,4\r")},
    {"ccl", "2", All("CCL,2\r"), All("CCL,2\r"), All("CCL,2\r")},
    {"GCF", ",,19200", All("GCF,,19200\r"), All("GCF,,19200\r"), All("GCF,,19200\r")},
    {"CCF", "1", All("CCF,1\r"), All("CCF,1\r"), All("CCF,1\r")},
    {"CLEARLOGCOMMAND", "", All("CLEARLOG\r"), All("CLEARLOG\r"), All("CLEARLOG\r")},
    {"Dir", "", All("DIR\r"), All("DIR\r"), All("DIR\r")},
    {"SETDATE", "06/15/05 10:20:30\r", All("TIME,06/15/05 10:20:30\r\r"), All("TIME,06/15/05 10:20:30\r\r"),
     All("TIME,06/15/05 10:20:30\r\r")},
    {"GETTIME", "", All("TIME\r"), All("TIME\r"), All("TIME\r")},
    {"BAUD", " ,,19200", All("BAUD,19200\r"), All("BAUD,19200\r"), All("BAUD,19200\r")},
    {"BAUD", "300", Nothing, Nothing, Nothing},
    {"VER", "", All("VER\r"), All("VER\r"), All("VER\r")},
    {"LOADCFG", "", All("LOADCFG\r"), All("LOADCFG\r"), All("LOADCFG\r")},
};

class CommandTableTest : public ::testing::Test {
protected:
    // The three families side by side: window 0 a Lumivane-6, 1 a c-Corvo,
    // 2 a Nerio-4.
    SensorWindows windows{DeviceLumivane6, DeviceCCorvo, DeviceNerio4};

    // Sends one row to one window. A failed ASSERT leaves just this function, so the caller's loop
    // still goes on to the remaining windows and rows.
    void Check(const Row& row, int window, const std::optional<QByteArray>& expected)
    {
        const std::string what = (row.name + " " + row.arguments).toStdString() + " to " +
                                 DeviceTypeName(InstInfo(window).Instrument.DeviceType).toStdString();
        InstInfo(window).State = StateStopped; // a sleeping sensor wakes instead of sleeping
        // Text left from an earlier row would otherwise go out ahead of this one and spoil the
        // comparison.
        OutgoingText(window).clear();
        const bool sent = SendInstrumentCommand(row.name, Window(window), row.arguments);
        EXPECT_EQ(sent, expected.has_value()) << what;
        if (!expected) {
            EXPECT_EQ(OutgoingText(window), "") << what;
            // Nothing here clears the pending name beforehand. Window 1 accepts DELCAST and then
            // refuses storeccl, so this also fails if the accepted command's name is still
            // pending.
            EXPECT_EQ(InstInfo(window).PendingCommand, "") << what;
            return;
        }
        ASSERT_TRUE(TickUntilSent(window)) << what;
        // The bytes cross a line and arrive later than they are sent, so the wait is for the
        // expected count. A surplus byte that comes after it shows up in the window's next
        // comparison or in the final sweep.
        ASSERT_TRUE(windows.WaitForReceived(window, expected->size())) << what;
        EXPECT_EQ(windows.TakeReceived(window), *expected) << what;
    }
};

TEST_F(CommandTableTest, EachFamilyReceivesTheWireTextOfEachCommand)
{
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    for (const Row& row : Rows) {
        // The window numbers must follow the order of the device types given to the fixture's
        // windows member, or a column is checked against the wrong family.
        Check(row, 0, row.lumivane);
        Check(row, 1, row.corvo);
        Check(row, 2, row.nerio);
    }
    // Nothing arrived that a row did not account for.
    for (int window = 0; window < 3; ++window)
        EXPECT_EQ(windows.TakeReceived(window), QByteArray()) << window;
}

TEST_F(CommandTableTest, ASleepingSensorIsWokenByTwoCarriageReturns)
{
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    // Set directly, without sending a sleep command first. The same SETSLEEP to a stopped sensor
    // gives "SLEEP\r" in the table above.
    InstInfo(2).State = StateSleeping;
    ASSERT_TRUE(SendInstrumentCommand("SETSLEEP", Window(2)));
    ASSERT_TRUE(TickUntilSent(2)); // one character a tick while it sleeps
    ASSERT_TRUE(windows.WaitForReceived(2, 2));
    EXPECT_EQ(windows.TakeReceived(2), QByteArray("\r\r"));
}

} // namespace
