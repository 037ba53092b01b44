// The main window's calibration commands: choosing a calibration file for
// the window against what it shows or is connected to (the questions by
// case, a sensor disconnected for another model, a raw file shown calculated
// again), viewing and comparing the window's calibration, and the
// calibration-source box.

#include "ProgramWindowsFixture.h"
#include "SensorWindowConnection.h"

#include "calview/WindowCalCommands.h"
#include "calview/forms/CalCompareForm.h"
#include "calview/forms/CalibrationForm.h"
#include "chartcontrol/ChartControl.h"
#include "filecommands/OpenCommands.h"
#include "instrument/WindowCalibration.h"
#include "support/ModalDriver.h"
#include "util/RememberedFolders.h"

#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Each test opens a main window, gives it a calibration and sometimes a data file or a sensor, and
// then runs a calibration command through the menu, the source box or SelectCalCommand. The
// command asks its questions while it runs, so answers, file choices and the steps for modal
// dialogs have to be queued before it starts. Afterwards the tests compare what `user` recorded
// (questions, messages, opened targets) with the window's calibration, connection and files. Files
// that a test changes, removes or replaces are made in the test's temporary folder.
class WindowCalCommandsTest : public ProgramWindowsFixture {
protected:
    // Googletest destroys the fixture's members only after TearDown, so without this explicit
    // release the connection would still exist while the base fixture tears down.
    void TearDown() override
    {
        connection.Release();
        ProgramWindowsFixture::TearDown();
    }

    // `file` is relative to CalPath, without the "cal/" that CopyOf needs. The calibration's
    // source is that file itself and not a copy, so a test that saves has to choose another path.
    // A failed load is reported, but the slot is still returned and the test goes on.
    int WindowWithCalibration(const char* file)
    {
        const int slot = OpenWindow();
        EXPECT_TRUE(LoadCalFileForWindow(CalPath(file), Window(slot), true).ok);
        return slot;
    }

    // A fixture of tests/data copied into the test's folder.
    QString CopyOf(const char* fixture, const QString& name = {})
    {
        // Without a name the copy keeps the last part of the fixture's path: "cal/lumivane6.cal"
        // becomes "lumivane6.cal". Two fixtures with the same last part, such as "cal/nerio2.cal"
        // and "conversion/nerio2.cal", would replace each other, so one of them needs a name of
        // its own.
        const QString path =
            temp.filePath(name.isEmpty() ? QString::fromLatin1(fixture).section(u'/', -1) : name);
        // QFile::copy does not overwrite, and the table test copies to "chosen.cal" once per row.
        // Nothing to remove is no error here, so the result is ignored.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(TestDataPath(QString::fromLatin1(fixture)), path)) << fixture;
        return path;
    }

    // The window's sensor, identified on its (fake) port.
    static void Connect(int slot, DeviceType type, const char* serial)
    {
        // Nothing is exchanged with a sensor; the state is simply set. Model and serial number
        // have to be in Record.Instrument before SensorBecameOwn, which is handed that record. The
        // port number is always 1, so a second window may connect this way only after the first
        // has let go of the port.
        WindowContext& window = Window(slot);
        window.Link().SetCommPort(1);
        window.Link().SetPortOpen(true);
        window.Record.Instrument.DeviceType = type;
        window.Record.Instrument.Serial = QString::fromLatin1(serial);
        window.OnPort.SensorBecameOwn(window.Record.Instrument);
    }

    // Only a test that calls Make uses this connection, but TearDown releases it after every test.
    SensorWindowConnection connection;
};

// What the window shows or is connected to decides what is asked before a
// chosen calibration loads; every refusal leaves calibration, connection and
// shown file as they were.
TEST_F(WindowCalCommandsTest, SelectingACalibrationAsksWhatTheWindowNeeds)
{
    // The rows fill these members by position, so a new member needs a value at the same place in
    // each row.
    struct Case {
        const char* name;
        const char* windowCal; // in tests/data
        const char* shown;     // a raw or calibrated file the window shows, in tests/data
        DeviceType sensor;     // DeviceUnknown: not connected
        const char* sensorSerial;
        bool unsavedLog;
        bool changedCal;
        const char* chosen; // in tests/data
        // An initializer_list does not own its elements. Their arrays live as long as `cases`,
        // which is initialized directly from the braces; a Case copied to outlive the table would
        // be left pointing at nothing.
        std::initializer_list<int> answers;
        QStringList questions;
        // Also decides the expected return value: AnswerYes when the chosen file loads,
        // AnswerCancel when it does not.
        bool loads;
        bool connectedAfter;
        // True if either a raw or a calibrated file is still loaded, so it does not tell which of
        // the two.
        bool shownAfter;
    };
    // These texts are compared whole, so the double blanks between sentences count, as do the
    // trailing blanks of calibratedShown.
    const QString disconnectLv4 = "The selected calibration type is 'Lumivane-6', but a Lumivane-4 is "
                                  "connected.  Do you wish to disconnect from the Lumivane-4?";
    // L4030117 is the serial number in cal/lumivane4.cal. The rows for another serial connect a
    // sensor with L4999999 to provoke this question, while the Lumivane-4 rows about another model
    // use L4030117, so that only the model differs from the window's calibration.
    const QString otherSerial = "The serial number of the file (L4030117) does not match that of the "
                                "connected instrument (L4999999).  Use it anyway?";
    const QString otherModelShown = "You selected a Lumivane-4 calibration file, but the open data file "
                                    "contains Lumivane-6 data.  Do you wish to close the data file ?";
    const QString calibratedShown = "The currently displayed file is already calibrated.  You can select a "
                                    "new calibration file but it will not be applied to this file.  ";
    // AnswerYes to this question does not load the file yet: it leads to a second one about saving
    // the data, and a Cancel there still stops the command.
    const QString unsavedLog = "Some data have already been collected using the current calibration file.  "
                               "Before changing calibration files you must close the current data file.";
    // Each row sets up a window, chooses a file and lists the questions in the order expected.
    // With no sensor, file or change, acorvo.cal replaces a Lumivane-6 calibration unasked. Over a
    // calibrated file the same choice brings one question and no check of model or serial number.
    // Fathra-2 over a Nerio-2 raw file is asked about by serial number only, although the models
    // differ.
    const Case cases[] = {
        {"nothing shown or connected: any file",
         "cal/lumivane6.cal",
         "",
         DeviceUnknown,
         "",
         false,
         false,
         "cal/acorvo.cal",
         {},
         {},
         true,
         false,
         false},
        {"a changed calibration kept",
         "cal/lumivane6.cal",
         "",
         DeviceUnknown,
         "",
         false,
         true,
         "cal/acorvo.cal",
         {AnswerCancel},
         {"The current calibration data have changed. Save changes to the file before closing?"},
         false,
         false,
         false},
        {"another model connected, Cancel",
         "cal/lumivane4.cal",
         "",
         DeviceLumivane4,
         "L4030117",
         false,
         false,
         "cal/lumivane6.cal",
         {AnswerCancel},
         {disconnectLv4},
         false,
         true,
         false},
        {"another model connected, Disconnect",
         "cal/lumivane4.cal",
         "",
         DeviceLumivane4,
         "L4030117",
         false,
         false,
         "cal/lumivane6.cal",
         {AnswerYes},
         {disconnectLv4},
         true,
         false,
         false},
        {"a c-Corvo connected, an x-Corvo file",
         "cal/ccorvo.cal",
         "",
         DeviceCCorvo,
         "CV1505042",
         false,
         false,
         "cal/xcorvo.cal",
         {AnswerCancel},
         {"The selected calibration type is 'x-Corvo', but a c-Corvo is connected.  Do you wish to "
          "disconnect from the c-Corvo?"},
         false,
         true,
         false},
        {"another serial connected, Cancel",
         "cal/lumivane4.cal",
         "",
         DeviceLumivane4,
         "L4999999",
         false,
         false,
         "cal/lumivane4.cal",
         {AnswerCancel},
         {otherSerial},
         false,
         true,
         false},
        {"another serial connected, Yes",
         "cal/lumivane4.cal",
         "",
         DeviceLumivane4,
         "L4999999",
         false,
         false,
         "cal/lumivane4.cal",
         {AnswerYes},
         {otherSerial},
         true,
         true,
         false},
        {"a Nerio-2 raw file shown, a Fathra-2 file: only the serial",
         "conversion/nerio2.cal",
         "conversion/nerio2.raw",
         DeviceUnknown,
         "",
         false,
         false,
         "cal/fathra2.cal",
         {AnswerYes},
         {"The serial number of the calibration you selected (FT0215) does not match that of the loaded "
          "data file (N2150800042).  Use it anyway?"},
         true,
         false,
         true},
        {"another model's raw file shown, Cancel",
         "conversion/lumivane6.cal",
         "conversion/lumivane6.raw",
         DeviceUnknown,
         "",
         false,
         false,
         "cal/lumivane4.cal",
         {AnswerCancel},
         {otherModelShown},
         false,
         false,
         true},
        {"another model's raw file shown, Close File",
         "conversion/lumivane6.cal",
         "conversion/lumivane6.raw",
         DeviceUnknown,
         "",
         false,
         false,
         "cal/lumivane4.cal",
         {AnswerYes},
         {otherModelShown},
         true,
         false,
         false},
        {"a calibrated file shown, Cancel",
         "conversion/lumivane6.cal",
         "conversion/lumivane6.dat.expected",
         DeviceUnknown,
         "",
         false,
         false,
         "cal/acorvo.cal",
         {AnswerCancel},
         {calibratedShown},
         false,
         false,
         true},
        {"a calibrated file shown, Select: no checks",
         "conversion/lumivane6.cal",
         "conversion/lumivane6.dat.expected",
         DeviceUnknown,
         "",
         false,
         false,
         "cal/acorvo.cal",
         {AnswerYes},
         {calibratedShown},
         true,
         false,
         true},
        {"a log with unsaved data, Cancel at saving it",
         "cal/lumivane4.cal",
         "",
         DeviceUnknown,
         "",
         true,
         false,
         "cal/lumivane6.cal",
         {AnswerYes, AnswerCancel},
         {unsavedLog, "The graph contains unsaved data from Lumivane-4 .  Save the data before proceeding?"},
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        // Names the row in each failure message, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        user.ClearRecords();
        // Cleared by hand because opening a new window for the row does not by itself show that a
        // value from the row before is gone.
        CalFile.clear();
        const int slot = OpenWindow();
        const QString windowCal = CopyOf(c.windowCal);
        if (*c.shown) {
            // The calibrated fixture ends in ".dat.expected", so the copy is renamed to
            // "shown.dat"; one ending in ".raw" becomes "shown.raw".
            const QString shown =
                CopyOf(c.shown, QString::fromLatin1(c.shown).endsWith(".raw") ? QStringLiteral("shown.raw")
                                                                              : QStringLiteral("shown.dat"));
            // File and calibration go in together here, while a window without a file loads its
            // calibration alone below. A failed ASSERT leaves the whole test, so the rows after it
            // do not run.
            ASSERT_TRUE(OpenFile(Window(slot), shown, windowCal, ""))
                << user.messages().join('\n').toStdString();
        } else {
            ASSERT_TRUE(LoadCalFileForWindow(windowCal, Window(slot), true).ok);
        }
        // Connecting comes after the calibration is loaded, because a load sets the instrument's
        // model and would overwrite the model given here.
        if (c.sensor != DeviceUnknown)
            Connect(slot, c.sensor, c.sensorSerial);
        // Two fields are enough to pose as a running log with unsaved data; no raw file is
        // written.
        if (c.unsavedLog) {
            InstInfo(slot).Files.RawFileNum = 1;
            InstInfo(slot).UnsavedData = true;
        }
        if (c.changedCal)
            EnsureCalibration(InstInfo(slot)).Changed = CalPartGain;
        const DeviceType modelBefore = InstInfo(slot).Instrument.DeviceType;
        // Despite its name this is true only for a calibrated file. A raw file leaves
        // LoadedDatFile empty, so those rows take the other branch of the checks below.
        const bool shownBefore = !InstInfo(slot).Files.LoadedDatFile.isEmpty();
        const QString chosen = CopyOf(c.chosen, QStringLiteral("chosen.cal"));
        // Drops whatever was recorded while the row was set up, so that the checks see only what
        // the command itself asks and tells.
        user.ClearRecords();
        user.QueueFilesToOpen({chosen});
        user.QueueAnswers(c.answers);

        // Called directly and not through the menu, because the returned answer is checked too.
        const int answer = SelectCalCommand(Window(slot), &Form(slot));
        EXPECT_EQ(user.questionTexts(), c.questions);
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
        EXPECT_EQ(answer, c.loads ? AnswerYes : AnswerCancel);
        const CalibrationDataClass& calibration = EnsureCalibration(InstInfo(slot));
        EXPECT_EQ(calibration.SourceFile(), c.loads ? chosen : windowCal);
        // Holds in both directions: the chosen path is the current one after a load and must not
        // be after a refusal.
        EXPECT_EQ(Window(slot).CurrentCalFile == chosen, c.loads);
        EXPECT_EQ(Window(slot).OnPort.IsOwnSensor(), c.connectedAfter);
        const LogFileSet& files = InstInfo(slot).Files;
        EXPECT_EQ(!files.LoadedRawFile.isEmpty() || !files.LoadedDatFile.isEmpty(), c.shownAfter);
        // A calibrated file keeps its model and the calibration stored in it.
        const auto* source = qobject_cast<QLineEdit*>(Form(slot).Control("CalSourceBox"));
        if (shownBefore) {
            EXPECT_EQ(InstInfo(slot).Instrument.DeviceType, modelBefore);
            EXPECT_EQ(source->text(), "Cal as stored in data file  ");
            EXPECT_FALSE(source->isEnabled());
        } else if (c.loads) {
            // The model follows the loaded file even with a raw file still shown: in the Nerio-2
            // row the instrument takes the model of fathra2.cal.
            EXPECT_EQ(InstInfo(slot).Instrument.DeviceType, calibration.DeviceType);
            EXPECT_EQ(source->text(), "Cal: chosen.cal");
        }
        EXPECT_EQ(Form(slot).MenuItem("SaveCalFileItem")->isEnabled(), true);

        // Unsaved data, a changed calibration or an open port left by the row could make close()
        // ask something, with no answer queued for it.
        InstInfo(slot).Files.RawFileNum = 0;
        InstInfo(slot).UnsavedData = false;
        EnsureCalibration(InstInfo(slot)).Changed = 0;
        Window(slot).OnPort.PortClosed();
        Window(slot).Link().SetPortOpen(false);
        ASSERT_TRUE(Form(slot).close());
        // Lets events posted by the closing be handled before the next row opens its window.
        QApplication::processEvents();
    }
}

// On the sensor: "Disconnect" closes the port before the other model's
// calibration loads.
TEST_F(WindowCalCommandsTest, DisconnectingForAnotherModelsCalibrationClosesThePort)
{
    connection.Make(DeviceLumivane4);
    const int slot = OpenWindow();
    // Goes through a connection made for the test, unlike the table's Connect, which only sets the
    // fields. That is why the link itself can be checked after the disconnect.
    ASSERT_TRUE(connection.Connect(slot, &Form(slot))) << user.messages().join('\n').toStdString();
    ASSERT_EQ(InstInfo(slot).Instrument.DeviceType, DeviceLumivane4);
    user.ClearRecords();
    const QString chosen = CopyOf("cal/lumivane6.cal");
    user.QueueFilesToOpen({chosen});
    user.QueueAnswers({AnswerYes});
    Choose(slot, "SelectCalItem");
    ASSERT_EQ(user.questions().size(), 1u);
    // AnswerYes belongs to the first caption, "Disconnect", and is the default; the empty second
    // caption means that there is no button between it and "Cancel".
    EXPECT_EQ(user.questions()[0].captions, (QStringList{"Disconnect", "", "Cancel"}));
    EXPECT_EQ(user.questions()[0].defaultAnswer, AnswerYes);
    EXPECT_FALSE(Window(slot).OnPort.SensorOnPort());
    EXPECT_FALSE(Window(slot).Link().PortOpen());
    EXPECT_EQ(InstInfo(slot).Instrument.DeviceType, DeviceLumivane6);
    EXPECT_EQ(EnsureCalibration(InstInfo(slot)).SourceFile(), chosen);
}

// A raw file shown is calculated again with the new calibration.
TEST_F(WindowCalCommandsTest, TheShownRawFileFollowsTheNewCalibration)
{
    const int slot = OpenWindow();
    const QString windowCal = CopyOf("conversion/nerio2.cal");
    ASSERT_TRUE(OpenFile(Window(slot), CopyOf("conversion/nerio2.raw"), windowCal, ""));
    const ChartControl& chart = *Window(slot).Plot.Chart;
    // Kept as a value, because `chart` refers to the living control and shows the new points after
    // the command.
    const ChartRange before = chart.DataExtent(ChartAxisId::Y);

    // Another unit's calibration with other coefficients.
    user.QueueFilesToOpen({CopyOf("cal/nerio2.cal", "other.cal")});
    user.QueueAnswers({AnswerYes}); // should its serial number be asked about
    Choose(slot, "SelectCalItem");
    EXPECT_TRUE(user.messages().isEmpty());
    EXPECT_EQ(InstInfo(slot).Files.LoadedRawFile, temp.filePath("nerio2.raw"));
    const ChartRange after = chart.DataExtent(ChartAxisId::Y);
    EXPECT_TRUE(before.min != after.min || before.max != after.max) << "the points were calculated again";
}

TEST_F(WindowCalCommandsTest, AMissingOrUnreadableFileIsNamedAndChangesNothing)
{
    const int slot = WindowWithCalibration("lumivane4.cal");
    // Set by hand, so that the checks below can tell an untouched path from one that the failed
    // command cleared or replaced.
    Window(slot).CurrentCalFile = CalPath("lumivane4.cal");
    user.QueueFilesToOpen({temp.filePath("gone.cal")});
    EXPECT_EQ(SelectCalCommand(Window(slot), &Form(slot)), AnswerCancel);
    EXPECT_EQ(user.messages(), QStringList{"Could not find '" + temp.filePath("gone.cal") + "'"});
    EXPECT_EQ(InstInfo(slot).Instrument.DeviceType, DeviceLumivane4);

    // A text that is no calibration: the loader's reason, and the window
    // keeps its calibration and the file it came from.
    user.ClearRecords();
    const QString garbage = temp.filePath("garbage.cal");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("nothing of a calibration\r\n");
    // Closing writes the buffered text to disk before the command reads the file.
    file.close();
    user.QueueFilesToOpen({garbage});
    EXPECT_EQ(SelectCalCommand(Window(slot), &Form(slot)), AnswerCancel);
    EXPECT_EQ(user.messages().size(), 1);
    // A failed load has to leave source, current path, loaded flag and model together as they
    // were; a loader that filled the window's calibration while still reading would break this.
    EXPECT_EQ(EnsureCalibration(InstInfo(slot)).SourceFile(), CalPath("lumivane4.cal"));
    EXPECT_EQ(Window(slot).CurrentCalFile, CalPath("lumivane4.cal"));
    EXPECT_TRUE(InstInfo(slot).CalLoaded);
    EXPECT_EQ(InstInfo(slot).Instrument.DeviceType, DeviceLumivane4);
}

// Dropping a changed calibration lets the chosen file replace it; a
// cancelled file choice leaves the window's calibration as it was.
TEST_F(WindowCalCommandsTest, OnlyAChosenFileReplacesTheCalibration)
{
    const int slot = WindowWithCalibration("lumivane4.cal");
    EnsureCalibration(InstInfo(slot)).Changed = CalPartGain;
    // AnswerNo drops the changes and goes on to the file choice, where the empty name stands for a
    // cancelled dialog.
    user.QueueAnswers({AnswerNo});
    user.QueueFilesToOpen({QString()});
    EXPECT_EQ(SelectCalCommand(Window(slot), &Form(slot)), AnswerCancel);
    // One file request proves that the command got past the question about changes and ended at
    // the file choice.
    EXPECT_EQ(user.fileRequests().size(), 1u);
    EXPECT_EQ(EnsureCalibration(InstInfo(slot)).SourceFile(), CalPath("lumivane4.cal"));

    user.ClearRecords();
    const QString chosen = CopyOf("cal/lumivane6.cal");
    user.QueueAnswers({AnswerNo});
    user.QueueFilesToOpen({chosen});
    EXPECT_EQ(SelectCalCommand(Window(slot), &Form(slot)), AnswerYes);
    EXPECT_TRUE(user.messages().isEmpty());
    EXPECT_EQ(EnsureCalibration(InstInfo(slot)).SourceFile(), chosen);
    // The serial number comes from the file's content, so this shows that the data were replaced
    // and not just the path.
    EXPECT_EQ(EnsureCalibration(InstInfo(slot)).SerialNum, "LV120345");
}

TEST_F(WindowCalCommandsTest, AMovedNerioFileCannotBeShown)
{
    // A copy, because the test deletes the file.
    const QString moved = temp.filePath("nerio4.cal");
    ASSERT_TRUE(QFile::copy(CalPath("nerio4.cal"), moved));
    const int slot = OpenWindow();
    ASSERT_TRUE(LoadCalFileForWindow(moved, Window(slot), true).ok);
    Choose(slot, "ViewCalItem");
    // For this calibration the command hands the file to be opened outside the program, so it
    // needs the file on disk; the loaded data cannot stand in for it once the file is gone.
    EXPECT_EQ(user.openedTargets(), QStringList{moved});
    ASSERT_TRUE(QFile::remove(moved));
    Choose(slot, "ViewCalItem");
    EXPECT_EQ(user.messages(), QStringList{"Cannot find calibration file."});
}

// The viewer on the window's own calibration: "OK" without changes leaves
// the data alone; edits saved with "Save As..." stay in the window after
// "Close".
TEST_F(WindowCalCommandsTest, TheViewerWorksOnTheWindowsOwnCalibration)
{
    const int slot = WindowWithCalibration("lumivane4.cal");
    // Prepared before Choose, because the modal viewer holds Choose until it closes, and this step
    // is what closes it.
    const ModalStep closeViewer = OnNextModal([](QDialog* shown) {
        ASSERT_TRUE(qobject_cast<CalibrationForm*>(shown));
        shown->findChild<QPushButton*>("OK_Button")->click();
    });
    Choose(slot, "ViewCalItem");
    EXPECT_TRUE(user.messages().isEmpty());
    EXPECT_TRUE(Window(slot).Companions.CalViewer.isNull()) << "gone with its window";

    const QString saved = temp.filePath("saved.cal");
    user.QueueFilesToSave({saved});
    const ModalStep editAndSave = OnNextModal([](QDialog* shown) {
        auto* comment = shown->findChild<QWidget*>("CommentBox");
        // The box is looked up as a plain QWidget, so its slot is called by name.
        QMetaObject::invokeMethod(comment, "setPlainText", Q_ARG(QString, QStringLiteral("edited")));
        shown->findChild<QPushButton*>("SaveButton")->click();
        // This button only closes the viewer here; the edit was already saved, so it must not be
        // rolled back.
        shown->findChild<QPushButton*>("Cancel_Button")->click();
    });
    Choose(slot, "ViewCalItem");
    EXPECT_EQ(EnsureCalibration(InstInfo(slot)).Comment, "edited");
    EXPECT_TRUE(QFile::exists(saved));
}

// The viewer's "OK" over a raw file shown: without changes the points stay
// as they are; with a changed gain they are calculated again.
TEST_F(WindowCalCommandsTest, AGainChangedInTheViewerRecalculatesTheShownRawFile)
{
    const int slot = OpenWindow();
    ASSERT_TRUE(
        OpenFile(Window(slot), CopyOf("conversion/lumivane6.raw"), CopyOf("conversion/lumivane6.cal"), ""));
    const ChartControl& chart = *Window(slot).Plot.Chart;
    // Events still pending from opening the file could change the chart later and be mistaken for
    // an effect of the viewer, so they are handled before the revision is read.
    QApplication::processEvents();
    const quint64 shown = chart.Revision();
    const ModalStep closeUnchanged =
        OnNextModal([](QDialog* viewer) { viewer->findChild<QPushButton*>("OK_Button")->click(); });
    Choose(slot, "ViewCalItem");
    EXPECT_EQ(chart.Revision(), shown) << "nothing to calculate again";

    // The order follows a user's: allow editing, turn to the tab with the gains, then replace the
    // text by key strokes, so that the box reports an edit as it does for typed input.
    const ModalStep changeGain = OnNextModal([](QDialog* viewer) {
        viewer->findChild<QAbstractButton*>("EditCheck")->click();
        viewer->findChild<QTabWidget*>("SSTab")->setCurrentIndex(1);
        auto* gain = viewer->findChild<QLineEdit*>("GainBox_0");
        ASSERT_TRUE(gain);
        gain->setFocus();
        gain->selectAll();
        QTest::keyClick(gain, Qt::Key_Delete);
        QTest::keyClicks(gain, "7");
        viewer->findChild<QPushButton*>("OK_Button")->click();
    });
    Choose(slot, "ViewCalItem");
    // Changed holds one bit for each changed part; only the gain's bit is tested, so others may be
    // set as well.
    EXPECT_TRUE(EnsureCalibration(InstInfo(slot)).Changed & CalPartGain);
    EXPECT_GT(chart.Revision(), shown) << "the points were calculated again";
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(WindowCalCommandsTest, CompareStartsFromTheWindowsCalibration)
{
    const int slot = WindowWithCalibration("lumivane4.cal");
    // The checks run inside the dialog's step. Without this flag the test would pass unnoticed if
    // the dialog never appeared.
    bool seen = false;
    const ModalStep modal = OnNextModal([&](QDialog* shown) {
        auto* compare = qobject_cast<CalCompareForm*>(shown);
        ASSERT_TRUE(compare);
        EXPECT_EQ(compare->Slots().Cal1Data().SerialNum, "L4030117");
        EXPECT_EQ(compare->Slots().Cal1Data().DeviceType, DeviceLumivane4);
        seen = true;
        // Closes the dialog, which lets Choose return.
        compare->reject();
    });
    Choose(slot, "CompareCalItem");
    EXPECT_TRUE(seen);
}

TEST_F(WindowCalCommandsTest, AClickOnTheSourceBoxOfAWindowWithoutCalibrationShowsAnEmptyOne)
{
    const int slot = OpenWindow();
    // Takes away any calibration the new window may have, so that the one found after the click
    // can only have come from the click.
    InstInfo(slot).Calibration.reset();
    Form(slot).UpdateCalSourceBox();
    auto* box = Form(slot).findChild<QLineEdit*>("CalSourceBox");
    ASSERT_TRUE(box);
    // Qt does not deliver mouse clicks to a disabled widget, so the box is enabled and shown by
    // hand.
    box->setEnabled(true);
    box->show();
    QString caption;
    const ModalStep modal = OnNextModal([&](QDialog* shown) {
        caption = shown->windowTitle();
        shown->reject();
    });
    QTest::mouseClick(box, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(InstInfo(slot).Calibration);
    // DeviceUnknown marks the new calibration as empty: it was created for the viewer and not
    // loaded from a file.
    EXPECT_EQ(InstInfo(slot).Calibration->DeviceType, DeviceUnknown);
    // The caption is filled only in the modal step, so an empty one means that no dialog came up.
    EXPECT_FALSE(caption.isEmpty()) << "the viewer was shown";
}

} // namespace
