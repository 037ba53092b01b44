// The comparison's two held: copies of what callers pass, files the user
// chooses, and the files it refuses.

#include "calview/CalCompareSlots.h"

#include "CalviewFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks which calibrations CalCompareSlots takes in and what it keeps when it refuses one. Files
// come from the fixtures or are written into a temporary directory, go through LoadFile, and the
// result, the loaded flags and the held data are then read. A slot's flag and its data are
// separate: Unload drops the flags and keeps the data, while ClearCal drops both for one slot. The
// setters skip the model check that LoadFile makes against the other slot.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // The file is closed and flushed as it goes out of scope here, so the caller can read it at
    // once. It lasts only as long as the temporary directory.
    return path;
}

// A fixture with another serial number, as a second sensor of the same model.
QString CopyWithSerial(const QTemporaryDir& dir, const QString& fixture, const QByteArray& serial)
{
    QFile source(CalFixturePath(fixture));
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    const qsizetype at = text.indexOf("Serial=");
    // Replaces the text from "Serial=" up to, but not including, the line break, so a new serial
    // may have another length. The fixture must contain such a line, as the position is not
    // checked.
    text.replace(at, text.indexOf('\n', at) - at, "Serial=" + serial);
    return WriteFile(dir, "other-" + fixture, text);
}

TEST(CalCompareSlotsTest, AFileOfAnotherModelThanTheLoadedSlotIsRefused)
{
    QTemporaryDir dir;
    // Without a model in the file the refusal calls it "unknown", which the last case expects.
    const QString noModel = WriteFile(dir, "plain.cal", "[General]\nLabel=bench\n");
    struct Case {
        const char* loaded; // the fixture in the other slot
        QString chosen;
        const char* message;
    };
    const Case cases[] = {
        {"lumivane6.cal", CalFixturePath("lumivane4.cal"),
         "You selected a Lumivane-4 file, which cannot be compared to the Lumivane-6 file already loaded."},
        {"ccorvo.cal", CalFixturePath("acorvo.cal"),
         "You selected a a-Corvo file, which cannot be compared to the c-Corvo file already loaded."},
        {"nerio2.cal", noModel,
         "You selected a unknown file, which cannot be compared to the Nerio-2 file already loaded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        // Each pair is tried both ways round, as the check must look at whichever slot is not
        // being loaded.
        for (const int slot : {1, 2}) {
            CalCompareSlots held;
            const CalibrationDataClass loaded = LoadCalFixture(c.loaded);
            if (slot == 1)
                held.SetCal2(loaded);
            else
                held.SetCal1(loaded);
            const OperationResult result = held.LoadFile(slot, c.chosen);
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.message, c.message);
            EXPECT_FALSE(slot == 1 ? held.Cal1Loaded() : held.Cal2Loaded());
            // The slot still has the model of an empty calibration, so nothing of the refused file
            // was copied in before the check.
            EXPECT_EQ((slot == 1 ? held.Cal1Data() : held.Cal2Data()).DeviceType, DeviceUnknown);
        }
    }
}

TEST(CalCompareSlotsTest, FilesAreComparedFreelyOtherwise)
{
    QTemporaryDir dir;
    CalCompareSlots held;
    // With the other slot empty any model loads.
    ASSERT_TRUE(held.LoadFile(2, CalFixturePath("lumivane4.cal")).ok);
    EXPECT_TRUE(held.Cal2Loaded());
    EXPECT_FALSE(held.Cal1Loaded());
    // Two sensors of one model: loaded, and the serial row tells them apart.
    ASSERT_TRUE(held.LoadFile(1, CopyWithSerial(dir, "lumivane4.cal", "L4030999")).ok);
    const CalCompareTable table = held.Table();
    EXPECT_EQ(table.rows[0].cells[ColParameter], "Serial");
    EXPECT_EQ(table.rows[0].cells[ColDifference], "X");
    EXPECT_EQ(table.headings[ColCal1], "Cal 1: other-lumivane4.cal");
    EXPECT_EQ(table.headings[ColCal2], "Cal 2: lumivane4.cal");

    // What callers put into the held is never tested.
    CalCompareSlots given;
    given.SetCal1(LoadCalFixture("acorvo.cal"));
    given.SetCal2(LoadCalFixture("ccorvo.cal"));
    // The rows follow slot 1, and the two different models raise no refusal here.
    EXPECT_EQ(given.Table().rows.size(), 42u);
}

TEST(CalCompareSlotsTest, AFileThatDoesNotLoadLeavesTheSlotAsItWas)
{
    QTemporaryDir dir;
    const QString notACalibration = WriteFile(dir, "notes.txt", "shopping list\n");
    CalCompareSlots held;
    held.SetCal1(LoadCalFixture("lumivane2.cal"));
    // With the flag down and the data kept, a failing load could do harm in two ways: raise the
    // flag or replace the data. Both are checked below.
    held.Unload(); // held but not shown, as after the window closed

    const OperationResult result = held.LoadFile(1, notACalibration);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "No calibration data found in file: " + notACalibration);
    EXPECT_FALSE(held.Cal1Loaded());
    EXPECT_EQ(held.Cal1Data().DeviceType, DeviceLumivane2);

    // Only the path is made, never the file, so this takes the branch for a missing file and not
    // the one for unreadable contents.
    const QString gone = dir.filePath("gone.cal");
    EXPECT_EQ(held.LoadFile(1, gone).message, "Could not find '" + gone + "'");
    EXPECT_FALSE(held.Cal1Loaded());
}

TEST(CalCompareSlotsTest, SlotsHoldCopiesAndClearOnRequest)
{
    CalibrationDataClass given = LoadCalFixture("lumivane6.cal");
    CalCompareSlots held;
    held.SetCal1(given);
    // Changed after the hand-over, so the old serial below proves that the slot has its own copy.
    given.SerialNum = "changed later";
    EXPECT_EQ(held.Cal1Data().SerialNum, "LV120345");
    EXPECT_EQ(held.Cal1Data().SourceFile(), CalFixturePath("lumivane6.cal"));

    held.ClearCal(3); // not a slot: nothing happens
    EXPECT_TRUE(held.Cal1Loaded());
    held.ClearCal(1);
    EXPECT_FALSE(held.Cal1Loaded());
    EXPECT_EQ(held.Cal1Data().SerialNum, QString());
    // With slot 1 emptied only the ten rows common to all models remain.
    EXPECT_EQ(held.Table().rows.size(), 10u);
}

} // namespace
