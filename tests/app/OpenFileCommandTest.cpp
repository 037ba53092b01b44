// Open... from the main window: which window a file goes into, the
// calibration it is shown with, and the window limit. Dialogs and questions
// are scripted; a connected window is one whose (fake) port a sensor was
// identified on.

#include "ProgramWindowsFixture.h"
#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"
#include "filecommands/OpenCommands.h"
#include "instrument/WindowCalibration.h"
#include "util/RememberedFolders.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>

namespace {

class OpenFileCommandTest : public ProgramWindowsFixture {
protected:
    void SetUp() override
    {
        ProgramWindowsFixture::SetUp();
        // Both remembered folders start in the test's own temporary folder, so a file dialog never
        // depends on where an earlier test left them.
        OpenPath = OpenCalPath = temp.path() + u'/';
    }
    void TearDown() override
    {
        ProgramWindowsFixture::TearDown();
        // Cleared last, after the fixture's own teardown, so that the calibration name one test
        // leaves is not there for the next.
        CalFile.clear();
    }

    QString CopyOf(const char* fixture, const char* name)
    {
        const QString path = temp.filePath(QString::fromLatin1(name));
        // QFile::copy refuses to overwrite, so a file already under this name has to go first.
        QFile::remove(path);
        QFile::copy(TestDataPath(QString::fromLatin1(fixture)), path);
        return path;
    }

    // The window's sensor, identified on its port.
    void Connect(int slot, DeviceType type, const char* serial)
    {
        WindowContext& window = Window(slot);
        // Ports count from 1 and slots from 0: slot 0 gets port 1 and slot 2 gets port 3, so two
        // connected windows never share one.
        window.Link().SetCommPort(1 + slot);
        window.Link().SetPortOpen(true);
        window.Record.Instrument.DeviceType = type;
        window.Record.Instrument.Serial = QString::fromLatin1(serial);
        // Comes last because it is handed the record's instrument: type and serial must already be
        // in it.
        window.OnPort.SensorBecameOwn(window.Record.Instrument);
    }

    // Tells a reused window from a new one: the count stays the same when a file goes into the
    // window it was opened from, and rises by one otherwise.
    static int OpenWindows()
    {
        int count = 0;
        for (int slot = 0; slot < MainWindowSlotCount; ++slot)
            count += WindowInUse(slot);
        return count;
    }
};

TEST_F(OpenFileCommandTest, ARawFileOpensInAnEmptyWindowWithTheCalibrationChosenForIt)
{
    const int slot = OpenWindow();
    const QString raw = CopyOf("conversion/nerio2.raw", "cast.raw");
    const QString cal = CopyOf("conversion/nerio2.cal", "unit.cal");
    // The queue is used up in order: the data file answers Open..., the calibration answers the
    // dialog that follows the "Select Cal" question. Swapped, the calibration would be opened as
    // data.
    user.QueueFilesToOpen({raw, cal});
    user.QueueAnswers({AnswerYes}); // "Select Cal": the window has none
    Choose(slot, "Open_File_menu");

    EXPECT_EQ(OpenWindows(), 1);
    EXPECT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(InstInfo(slot).Files.LoadedRawFile, raw);
    EXPECT_EQ(EnsureCalibration(InstInfo(slot)).SourceFile(), cal);
    EXPECT_EQ(InstInfo(slot).Instrument.DeviceType, DeviceNerio2);
    EXPECT_EQ(Form(slot).windowTitle(), "cast.raw - Keldavine");
    EXPECT_TRUE(Form(slot).MenuItem("CloseFile_menu")->isEnabled());
    EXPECT_TRUE(Form(slot).Control("CloseFileButton")->isVisible());
    EXPECT_TRUE(Form(slot).MenuItem("SaveAsItem")->isEnabled());
    EXPECT_TRUE(Form(slot).Control("Save_Button")->isEnabled());
    EXPECT_TRUE(Form(slot).Control("Print_Button")->isEnabled()); // the chart can be printed
    EXPECT_TRUE(user.messages().isEmpty());

    // A window that shows a file sends the next one to a new window; a
    // calibrated file asks nothing and brings its own model. (Opened with
    // the tool row's "Open a File" button this time.)
    user.ClearRecords();
    const QString dat = CopyOf("conversion/lumivane6.dat.expected", "other.dat");
    user.QueueFilesToOpen({dat});
    auto* openButton = qobject_cast<QAbstractButton*>(Form(slot).Control("Load_Button"));
    ASSERT_TRUE(openButton && openButton->isEnabled());
    openButton->click();
    QApplication::processEvents();
    // The records were cleared above, so an empty list speaks for this second opening alone.
    EXPECT_TRUE(user.questions().empty());
    // The next lines read slot 1, so the test stops here if no second window came.
    ASSERT_EQ(OpenWindows(), 2);
    EXPECT_EQ(InstInfo(1).Files.LoadedDatFile, dat);
    EXPECT_EQ(InstInfo(1).Instrument.DeviceType, DeviceLumivane6);
    EXPECT_EQ(InstInfo(slot).Files.LoadedRawFile, raw); // the first window is left alone
    EXPECT_EQ(Form(1).windowTitle(), "other.dat - Keldavine");
}

TEST_F(OpenFileCommandTest, AConnectedWindowKeepsItsSensorsModel)
{
    const int slot = OpenWindow();
    const QString nerioCal = CopyOf("conversion/nerio2.cal", "nerio.cal");
    // The window has its calibration before the sensor is connected, so the raw file of the same
    // model further down needs no calibration chosen for it.
    ASSERT_TRUE(LoadCalFileForWindow(nerioCal, Window(slot), true));
    Connect(slot, DeviceNerio2, "N2150800042");

    // A calibrated file of another model: a new window.
    EXPECT_TRUE(OpenFile(Window(slot), CopyOf("conversion/lumivane6.dat.expected", "lv.dat"), nerioCal, ""));
    EXPECT_EQ(OpenWindows(), 2);
    // The new window alone took the file; the connected one still shows nothing and is free for
    // the last step.
    EXPECT_TRUE(InstInfo(slot).Files.LoadedDatFile.isEmpty());
    EXPECT_EQ(InstInfo(slot).Instrument.DeviceType, DeviceNerio2);

    // A raw file of another model, with the calibration chosen for it: a new window.
    user.QueueFilesToOpen(
        {CopyOf("conversion/lumivane6.raw", "lv.raw"), CopyOf("conversion/lumivane6.cal", "lv.cal")});
    user.QueueAnswers({AnswerYes});
    Choose(slot, "Open_File_menu");
    ASSERT_EQ(OpenWindows(), 3);
    EXPECT_EQ(InstInfo(2).Files.LoadedRawFile, temp.filePath("lv.raw"));
    EXPECT_EQ(InstInfo(2).Instrument.DeviceType, DeviceLumivane6);
    // The calibration chosen for the other model's raw file went with that file and did not
    // replace this window's own.
    EXPECT_EQ(EnsureCalibration(InstInfo(slot)).SourceFile(), nerioCal);

    // The sensor's own model fits: this window.
    user.QueueFilesToOpen({CopyOf("conversion/nerio2.raw", "n.raw")});
    // One file and no answer are queued: the window's calibration serves, and the count stays at
    // 3.
    Choose(slot, "Open_File_menu");
    EXPECT_EQ(OpenWindows(), 3);
    EXPECT_EQ(InstInfo(slot).Files.LoadedRawFile, temp.filePath("n.raw"));
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(OpenFileCommandTest, AChangedCalibrationIsOfferedForSavingBeforeANewWindowTakesIt)
{
    const int slot = OpenWindow();
    const QString cal = CopyOf("conversion/nerio2.cal", "unit.cal");
    ASSERT_TRUE(LoadCalFileForWindow(cal, Window(slot), true));
    // Setting the name by hand is enough to make the window count as showing a file, which sends
    // the next one to a new window.
    InstInfo(slot).Files.LoadedDatFile = CopyOf("conversion/nerio2.dat.expected", "shown.dat");
    // Marks the calibration as modified without editing a value; the copy on disk stays as it was.
    EnsureCalibration(InstInfo(slot)).Changed = 1;
    const QString raw = CopyOf("conversion/nerio2.raw", "cast.raw");

    // Cancel gives up the whole opening: OpenFile returns false and the count stays at 1.
    user.QueueAnswers({AnswerCancel});
    EXPECT_FALSE(OpenFile(Window(slot), raw, cal, ""));
    EXPECT_EQ(OpenWindows(), 1);

    // No goes on without saving, so the new window reads the calibration from disk and the edits
    // stay with the first window.
    user.QueueAnswers({AnswerNo});
    EXPECT_TRUE(OpenFile(Window(slot), raw, cal, ""));
    EXPECT_EQ(OpenWindows(), 2);
    // One question from each call: index 0 was answered with Cancel, index 1 with No. The size is
    // asserted because index 1 is read next.
    ASSERT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(
        user.questions()[1].text,
        "You have modified the calibration data associated with this window.  To open a new window with "
        "the modified calibration you must first save the changes.  Save the changes now?");
    EXPECT_EQ(user.questions()[1].captions, (QStringList{"Save As...", "Don'tSave", "Cancel"}));
    EXPECT_EQ(user.messages(),
              QStringList{"The new window will be opened with the unmodified version of " + cal});
    EXPECT_EQ(InstInfo(1).Files.LoadedRawFile, raw);
    // The mark belongs to a window's calibration, not to the file: it was set to 1 in the first
    // window and is 0 in the one that read the file afresh.
    EXPECT_EQ(EnsureCalibration(InstInfo(1)).Changed, 0);
}

TEST_F(OpenFileCommandTest, NoSeventhWindowIsOpened)
{
    for (int i = 0; i < MainWindowSlotCount; ++i)
        OpenWindow();
    ASSERT_EQ(OpenWindows(), 6);
    // With slot 0 showing a file, the next one needs a new window. The other five are open and
    // empty, yet they are not used in its place, which the loop at the end checks slot by slot.
    InstInfo(0).Files.LoadedDatFile = CopyOf("conversion/nerio2.dat.expected", "shown.dat");
    const QString dat = CopyOf("conversion/lumivane6.dat.expected", "other.dat");
    user.QueueFilesToOpen({dat});
    Choose(0, "Open_File_menu");
    EXPECT_EQ(user.messages(), QStringList{"Cannot open more than  6 windows."});
    for (int slot = 0; slot < MainWindowSlotCount; ++slot)
        EXPECT_NE(InstInfo(slot).Files.LoadedDatFile, dat) << slot;
}

TEST_F(OpenFileCommandTest, TheToolbarSaveButtonAlwaysAsksForNames)
{
    const int slot = OpenWindow();
    user.QueueFilesToOpen({CopyOf("conversion/nerio2.dat.expected", "shown.dat")});
    Choose(slot, "Open_File_menu");
    ASSERT_TRUE(Form(slot).Control("Save_Button")->isEnabled());
    // The name is given without an ending, and the file the window shows afterwards is copy.dat:
    // saving adds the ending.
    user.QueueFileToSave(temp.filePath("copy"), 1);
    qobject_cast<QAbstractButton*>(Form(slot).Control("Save_Button"))->click();
    QApplication::processEvents();
    ASSERT_EQ(user.saveRequests().size(), 1u);
    EXPECT_EQ(user.saveRequests()[0].proposedName, "shown.dat");
    // After the save the window stands for the new file, in its record and its title, and no
    // longer for shown.dat.
    EXPECT_EQ(InstInfo(slot).Files.LoadedDatFile, temp.filePath("copy.dat"));
    EXPECT_EQ(Form(slot).windowTitle(), "copy.dat - Keldavine");
}

} // namespace
