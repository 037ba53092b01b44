// The Load/Store tab of the calibration dialog through its buttons: the
// baseline from a file or the sensor, the viewers and the comparison, the
// revised calibration into a file or the sensor, and labels that say truly
// where a calibration went.

#include "ProgramWindowsFixture.h"
#include "SensorOnPortOne.h"

#include "calibration/BinaryCalImage.h"
#include "calibration/CalFile.h"
#include "calprocedures/forms/CalMasterForm.h"
#include "calview/forms/CalCompareForm.h"
#include "calview/forms/CalibrationForm.h"
#include "instdialogs/forms/ConnectForm.h"
#include "instrument/WindowCalibration.h"
#include "instrument/link/SerialPorts.h"
#include "processing/LineTypes.h"
#include "processing/RawSample.h"
#include "support/DeviceTypePrinting.h"
#include "support/FormCheck.h"
#include "support/ModalDriver.h"
#include "support/SimulatedSensor.h"
#include "support/WhenReady.h"
#include "util/DateUtils.h"
#include "util/PathUtils.h"
#include "util/SerialLink.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <vector>

namespace {

class CalLoadStoreTest : public ProgramWindowsFixture {
protected:
    void TearDown() override
    {
        if (dialog)
            dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_port.Release();
        ProgramWindowsFixture::TearDown();
    }

    // A window with the test calibration, "connected" to that model without
    // a sensor (enough for what talks to no sensor), and its dialog.
    void OpenDialog(const char* file, bool connected)
    {
        slot = OpenWindow();
        CalibrationDataClass& calibration = EnsureCalibration(InstInfo(slot));
        ASSERT_TRUE(calibration.SetSourceFile(CalPath(file)).ok);
        InstrumentRecord& record = InstInfo(slot);
        record.Instrument.DeviceType = calibration.DeviceType;
        record.Instrument.Serial = calibration.SerialNum;
        record.CalLoaded = true;
        if (connected)
            Window(slot).OnPort.SensorBecameOwn(record.Instrument);
        ShowDialog();
    }
    void ShowDialog()
    {
        dialog = new CalMasterForm(Window(slot), &Form(slot));
        dialog->show();
        QCoreApplication::processEvents();
    }
    // The revised viewer, opened from the dialog and unlocked for typing.
    CalibrationForm* UnlockedRevisedView()
    {
        Click("ShowOutCalButton");
        CalibrationForm* revised = dialog->RevisedView();
        if (revised)
            revised->findChild<QToolButton*>("EditCheck")->click();
        return revised;
    }

    // A window connected to a simulated sensor with its calibration read.
    void ConnectToSensor(SimulatedSensor& sensor)
    {
        ASSERT_TRUE(m_port.Serve(sensor));
        slot = OpenWindow();
        m_port.RecordReminders(Form(slot));
        ConnectForm connect(Window(slot), &Form(slot));
        connect.SetLoadCalibration(true);
        connect.ConnectClicked();
        ASSERT_TRUE(Window(slot).OnPort.IsOwnSensor()) << user.messages().join('\n').toStdString();
        user.ClearRecords();
    }

    void Click(const char* name)
    {
        auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
        QCoreApplication::processEvents();
    }
    QString Label(const char* name) const { return dialog->findChild<QLabel*>(QLatin1String(name))->text(); }
    CalDialogModel& Model() { return dialog->Model(); }

    int slot = -1;
    QPointer<CalMasterForm> dialog;

private:
    SensorOnPortOne m_port;
};

// A file of another model's calibration with the given serial number.
QString WriteCalWithSerial(const QTemporaryDir& temp, const char* from, const QString& serial)
{
    QFile in(CalPath(from));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QString text = QString::fromLatin1(in.readAll());
    text.replace(QRegularExpression("Serial=[^\\r\\n]*"), "Serial=" + serial);
    const QString path = temp.filePath(serial.isEmpty() ? "blank.cal" : serial + ".cal");
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toLatin1());
    return path;
}

TEST_F(CalLoadStoreTest, FromFileTakesOnlyAFileThatLoadsAndFits)
{
    QFile garbage(temp.filePath("garbage.cal"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("nothing of a calibration\r\n");
    garbage.close();
    struct Case {
        const char* name;
        const char* dialogFile;
        bool connected;
        QString chosen;
        std::initializer_list<int> answers;
        QString source; // the label afterwards
        QStringList messages;
        int questions;
    };
    const QString kept = "File \"acorvo.cal\"";
    const Case cases[] = {
        {"unconnected, another model",
         "acorvo.cal",
         false,
         CalPath("lumivane6.cal"),
         {},
         "File \"lumivane6.cal\"",
         {},
         0},
        {"another model connected",
         "acorvo.cal",
         true,
         CalPath("ccorvo.cal"),
         {},
         kept,
         {"The selected calibration file cannot be loaded because it is for a c-Corvo, but a a-Corvo is "
          "connected."},
         0},
        {"serial unknown",
         "acorvo.cal",
         true,
         WriteCalWithSerial(temp, "acorvo.cal", "unknown"),
         {},
         "File \"unknown.cal\"",
         {},
         0},
        {"another serial, Cancel",
         "acorvo.cal",
         true,
         WriteCalWithSerial(temp, "acorvo.cal", "AV999"),
         {AnswerCancel},
         kept,
         {},
         1},
        {"another serial, Yes",
         "acorvo.cal",
         true,
         WriteCalWithSerial(temp, "acorvo.cal", "AV998"),
         {AnswerYes},
         "File \"AV998.cal\"",
         {},
         1},
        {"missing",
         "acorvo.cal",
         false,
         temp.filePath("gone.cal"),
         {},
         kept,
         {"Could not find '" + temp.filePath("gone.cal") + "'"},
         0},
        {"raw data", "acorvo.cal", false, TestDataPath("conversion/acorvo.raw"), {}, kept, {}, 0},
        {"no calibration in it", "acorvo.cal", false, temp.filePath("garbage.cal"), {}, kept, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user.ClearRecords();
        OpenDialog(c.dialogFile, c.connected);
        const QString serialBefore = Model().BaselineCal->SerialNum;
        user.QueueFilesToOpen({c.chosen});
        user.QueueAnswers(c.answers);
        Click("FileFromButton");
        EXPECT_EQ(Label("SourceFileLabel"), c.source);
        EXPECT_EQ(int(user.questions().size()), c.questions);
        if (c.source == kept) {
            EXPECT_EQ(Model().BaselineCal->SerialNum, serialBefore);
            if (c.messages.isEmpty() && c.questions == 0) {
                ASSERT_EQ(user.messages().size(), 1);
                EXPECT_TRUE(user.messages()[0].startsWith("The file could not be loaded.  "))
                    << user.messages()[0].toStdString();
            }
        }
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(user.messages(), c.messages);
        }
        EXPECT_EQ(Model().RevisedCal->SerialNum, Model().BaselineCal->SerialNum) << "the revision follows";
        dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Window(slot).OnPort.PortClosed();
        ASSERT_TRUE(Form(slot).close());
    }
}

// "Yes" to a new baseline lets go of what was typed only once a baseline
// has come. Whatever stops it on the way (the file chooser cancelled, a
// missing file, a file that does not load, the serial question cancelled, a
// file of another model than the connected one) leaves the typed values in
// the revision, still typed: a gain run that starts asks before it would
// replace them, and closing asks. So do values left in the open viewer.
TEST_F(CalLoadStoreTest, TypedValuesStayTypedWhenNoBaselineCame)
{
    QFile garbage(temp.filePath("garbage.cal"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("nothing of a calibration\r\n");
    garbage.close();
    const QString replacing = "Selecting a new baseline calibration will overwrite any changes you manually "
                              "typed into the revised calibration.  Proceed?";
    const QString otherModel =
        "The selected calibration file cannot be loaded because it is for a Lumivane-6, "
        "but a Lumivane-4 is connected.";
    struct Case {
        const char* name;
        bool connected;
        QString chosen;
        bool confirmed; // OK pressed in the viewer before
        QStringList questions;
        QStringList messages;
    };
    const Case cases[] = {
        {"chooser cancelled", false, "", true, {replacing}, {}},
        {"chooser cancelled, the viewer left open", false, "", false, {replacing}, {}},
        {"missing file",
         false,
         temp.filePath("gone.cal"),
         true,
         {replacing},
         {"Could not find '" + temp.filePath("gone.cal") + "'"}},
        {"a file that does not load", false, temp.filePath("garbage.cal"), true, {replacing}, {}},
        {"another serial, Cancel",
         true,
         WriteCalWithSerial(temp, "lumivane4.cal", "L4999999"),
         true,
         {replacing,
          "The serial number of the file (L4999999) does not match that of the connected instrument "
          "(L4030117).  Use it anyway?"},
         {}},
        {"another model connected", true, CalPath("lumivane6.cal"), true, {replacing}, {otherModel}},
        {"another model connected, the viewer left open",
         true,
         CalPath("lumivane6.cal"),
         false,
         {replacing},
         {otherModel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDialog("lumivane4.cal", c.connected);
        CalibrationForm* revised = UnlockedRevisedView();
        ASSERT_TRUE(revised);
        revised->findChild<QLineEdit*>("GainBox_2")->setText("123");
        revised->findChild<QLineEdit*>("Channel_Num")->setText("2");
        revised->findChild<QLineEdit*>("Beta2bbBox")->setText("1.25");
        if (c.confirmed) {
            revised->findChild<QPushButton*>("OK_Button")->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const double calTime = Model().RevisedCal->CalTime;
        const double clicked = NowDayNumber();
        user.ClearRecords();
        user.QueueFilesToOpen({c.chosen});
        if (c.questions.size() == 2)
            user.QueueAnswers({AnswerYes, AnswerCancel});
        else
            user.QueueAnswers({AnswerYes});
        Click("FileFromButton");
        EXPECT_EQ(user.questionTexts().join('\n').toStdString(), c.questions.join('\n').toStdString());
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(user.messages().join('\n').toStdString(), c.messages.join('\n').toStdString());
        }
        EXPECT_EQ(Model().BaselineCal->SerialNum, "L4030117");
        if (c.confirmed || !c.connected) {
            EXPECT_EQ(Model().RevisedCal->CalTime, calTime) << "the time of the typing stays";
        } else {
            EXPECT_GE(Model().RevisedCal->CalTime, clicked) << "confirmed as the baseline was applied again";
        }
        // Confirmed values stay in the record; pending ones in the viewer
        // (a refused file of another model keeps them as confirmed).
        const bool recorded = c.confirmed || c.connected;
        EXPECT_EQ(Model().Typed().Parts(), recorded ? CalPartGain | CalPartAttenuation : 0);
        EXPECT_EQ(dialog->RevisedView() != nullptr, !c.confirmed);
        if (dialog->RevisedView()) {
            EXPECT_EQ(dialog->RevisedView()->findChild<QLineEdit*>("Beta2bbBox")->text(), "1.25");
        }
        EXPECT_EQ(Model().RevisedForOutput().gain(0, 3), 123);
        EXPECT_EQ(Model().RevisedCal->beta2bb(1), 1.25);
        // A gain run that starts asks, and Cancel keeps the typed gain.
        user.ClearRecords();
        user.QueueAnswers({AnswerCancel, AnswerNo});
        EXPECT_EQ(Model().ConfirmOverwriteRevisedParts(CalPartGain), AnswerCancel);
        EXPECT_EQ(Model().RevisedForOutput().gain(0, 3), 123);
        EXPECT_FALSE(dialog->close());
        ASSERT_EQ(user.questions().size(), 2u);
        EXPECT_EQ(user.questions()[1].text, "You have unsaved calibration data.  Do you wish to discard?");
        dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Window(slot).OnPort.PortClosed();
        ASSERT_TRUE(Form(slot).close());
    }
}

// The same from the sensor: a read-out that fails after "Yes" leaves what
// was typed typed.
TEST_F(CalLoadStoreTest, TypedValuesStayTypedWhenTheReadOutFails)
{
    SimulatedSensor sensor(DeviceLumivane4);
    ConnectToSensor(sensor);
    ShowDialog();
    CalibrationForm* revised = UnlockedRevisedView();
    ASSERT_TRUE(revised);
    revised->findChild<QLineEdit*>("GainBox_2")->setText("123");
    revised->findChild<QPushButton*>("OK_Button")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString serial = Model().BaselineCal->SerialNum;
    sensor.SetSilent(true);
    user.ClearRecords();
    user.QueueAnswers({AnswerYes});
    Click("GetInstCalButton");
    ASSERT_FALSE(user.questions().empty());
    EXPECT_EQ(user.questions()[0].text, "Selecting a new baseline calibration will overwrite any changes you "
                                        "manually typed into the revised calibration.  Proceed?");
    EXPECT_FALSE(user.messages().isEmpty()) << "the failed connection said why";
    EXPECT_EQ(Model().BaselineCal->SerialNum, serial);
    EXPECT_EQ(Model().Typed().Parts(), CalPartGain);
    EXPECT_EQ(Model().RevisedCal->gain(0, 3), 123);
    ClosePort(Window(slot));
}

TEST_F(CalLoadStoreTest, ToFileNamesOnlyAFileThatWasWritten)
{
    OpenDialog("lumivane4.cal", false);
    Model().Measured.OffsetsDone = true;
    Model().UpdateNewDataChecks();
    EXPECT_EQ(Label("DestFileLabel"), "Not saved");

    user.QueueFilesToSave({""}); // cancelled
    Click("FileToButton");
    EXPECT_EQ(Label("DestFileLabel"), "Not saved");
    EXPECT_FALSE(Model().RevisedSaved);

    user.QueueFilesToSave({temp.filePath("missing folder/revised.cal")});
    Click("FileToButton");
    EXPECT_EQ(Label("DestFileLabel"), "Not saved");
    EXPECT_FALSE(Model().RevisedSaved);
    EXPECT_EQ(user.messages().size(), 1) << "the write failed and said why";

    user.QueueFilesToSave({temp.filePath("revised.cal")});
    Click("FileToButton");
    EXPECT_EQ(Label("DestFileLabel"), "File \"revised.cal\"");
    EXPECT_TRUE(Model().RevisedSaved);
    EXPECT_TRUE(QFile::exists(temp.filePath("revised.cal")));

    // Closing asks nothing once the measured data are in a file.
    user.ClearRecords();
    dialog->close();
    EXPECT_TRUE(user.questions().empty());
}

// What is typed into the revised viewer, not yet confirmed there, is what
// goes into the file.
TEST_F(CalLoadStoreTest, ToFileWritesWhatTheRevisedViewerShows)
{
    OpenDialog("lumivane4.cal", false);
    CalibrationForm* revised = UnlockedRevisedView();
    ASSERT_TRUE(revised);
    qobject_cast<QPlainTextEdit*>(revised->findChild<QWidget*>("CommentBox"))
        ->setPlainText("typed, not confirmed");
    const QString path = temp.filePath("revised.cal");
    user.QueueFilesToSave({path});
    Click("FileToButton");
    EXPECT_EQ(Label("DestFileLabel"), "File \"revised.cal\"");
    EXPECT_EQ(Model().RevisedCal->Comment, "typed, not confirmed");
    CalibrationDataClass written;
    ASSERT_TRUE(written.SetSourceFile(path).ok);
    EXPECT_EQ(written.Comment, "typed, not confirmed");
    EXPECT_TRUE(revised->isVisible());
}

// Values the viewer shows but the calibration's own comparison leaves out
// (bb/beta, the third sigma coefficient, the transmission counts) reach the
// file like every other edit.
TEST_F(CalLoadStoreTest, ToFileWritesEveryValueEditedInTheRevisedViewer)
{
    struct Case {
        const char* fixture;
        bool transmission;
    };
    for (const Case& c : {Case{"acorvo.cal", true}, Case{"lumivane4.cal", false}}) {
        SCOPED_TRACE(c.fixture);
        OpenDialog(c.fixture, false);
        CalibrationForm* revised = UnlockedRevisedView();
        ASSERT_TRUE(revised);
        const auto type = [&](const char* box, const char* text) {
            auto* line = revised->findChild<QLineEdit*>(QLatin1String(box));
            ASSERT_TRUE(line) << box;
            line->setText(QLatin1String(text));
        };
        type("Beta2bbBox", "1.25");
        type("SigmaBox_2", "0.05");
        if (c.transmission)
            type("TrNought_box", "1235");
        const QString path = temp.filePath(QStringLiteral("edited-") + QLatin1String(c.fixture));
        user.QueueFilesToSave({path});
        Click("FileToButton");
        EXPECT_EQ(Label("DestFileLabel"), "File \"" + GetFileName(path) + '"');
        CalibrationDataClass written;
        ASSERT_TRUE(written.SetSourceFile(path).ok);
        EXPECT_DOUBLE_EQ(written.beta2bb(0), 1.25);
        EXPECT_DOUBLE_EQ(written.Sigma(0, 2), 0.05);
        if (c.transmission) {
            EXPECT_EQ(written.TrNought(0), 1235);
        }
        dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(Form(slot).close());
    }
}

// A value the revised viewer refuses holds back both ways out, with the
// viewer's own note, and survives a reload; once mended, exactly the mended
// value reaches the file and the sensor.
TEST_F(CalLoadStoreTest, ARefusedValueHoldsBackEverySaveUntilItIsMended)
{
    SimulatedSensor sensor(DeviceACorvo);
    ConnectToSensor(sensor);
    ShowDialog();
    CalibrationForm* revised = UnlockedRevisedView();
    ASSERT_TRUE(revised);
    const auto box = [&](const char* name) { return revised->findChild<QLineEdit*>(QLatin1String(name)); };
    const CalibrationDataClass before = *Model().RevisedCal;
    const QString label = Label("DestFileLabel");
    box("DepthCal_box")->setText("2.5"); // an edit that may go out only with the rest

    struct Case {
        const char* box;
        const char* text;
        const char* note; // what the note says of it
    };
    const Case cases[] = {
        {"OffsetBox_0", "40000", "Offset 1: 40000 is out of range: this box takes -128 to 127."},
        {"OffsetBox_0", "12O", "Offset 1: 12O is not a number: this box takes -128 to 127."},
        {"OffsetBox_0", "-5abc", "Offset 1: -5abc is not a number: this box takes -128 to 127."},
        {"OffsetBox_1", "200", "Offset 2: 200 is out of range: this box takes -128 to 127."},
        {"TrPure_box", "3000000000", "Trans Pure: 3000000000 is out of range: this box takes 0 to 8388607."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        const QString kept = box(c.box)->text();
        box(c.box)->setText(QLatin1String(c.text));
        const QString note = revised->RefusalNote();
        EXPECT_TRUE(note.startsWith(QLatin1String(c.note))) << note.toStdString();
        if (&c == &cases[0]) {
            EXPECT_EQ(LayoutFaults(revised), QStringList());
            EXPECT_FALSE(SaveFormPicture(dialog, "CalMasterForm_LoadStoreRefused").isEmpty());
            EXPECT_FALSE(SaveFormPicture(revised, "CalMasterForm_RevisedViewRefused").isEmpty());
        }

        user.ClearRecords();
        Click("FileToButton");
        Click("ToInstButton");
        EXPECT_EQ(user.messages(), (QStringList{note, note}));
        EXPECT_TRUE(user.questions().empty());
        EXPECT_TRUE(user.saveRequests().empty()) << "no file was asked for";
        EXPECT_EQ(sensor.SavedImages(), 0);
        EXPECT_EQ(Label("DestFileLabel"), label);
        EXPECT_FALSE(Model().RevisedSaved);
        EXPECT_EQ(Model().RevisedCal->Compare(before, -1), 0) << "nothing went into the revision";

        // A merge keeps what was typed, still refused; the other edits go in.
        Model().MergeRevisedCalibration(0, OffsetBoxParts, true);
        EXPECT_EQ(box(c.box)->text(), QLatin1String(c.text));
        EXPECT_EQ(revised->RefusalNote(), note);
        EXPECT_FLOAT_EQ(Model().RevisedCal->DepthCal, 2.5f);
        Model().ApplyBaselineCalibration();
        EXPECT_EQ(box(c.box)->text(), QLatin1String(c.text));
        EXPECT_EQ(revised->RefusalNote(), note);

        // Closing asks as for unsaved data; "No" keeps the dialog.
        user.ClearRecords();
        user.QueueAnswers({AnswerNo});
        EXPECT_FALSE(dialog->close());
        EXPECT_EQ(user.questionTexts(),
                  QStringList{"You have unsaved calibration data.  Do you wish to discard?"});
        ASSERT_TRUE(dialog && dialog->isVisible());
        box(c.box)->setText(kept);
        box("DepthCal_box")->setText("2.5");
        *Model().RevisedCal = before;
    }

    // Mended: the file and the sensor carry exactly the mended value.
    box("OffsetBox_0")->setText("100");
    EXPECT_EQ(revised->RefusalNote(), QString());
    user.ClearRecords();
    const QString path = temp.filePath("mended.cal");
    user.QueueFilesToSave({path});
    Click("FileToButton");
    CalibrationDataClass written;
    ASSERT_TRUE(written.SetSourceFile(path).ok) << user.messages().join('\n').toStdString();
    EXPECT_EQ(written.DarkOffset(0, 1), 100);
    EXPECT_FLOAT_EQ(written.DepthCal, 2.5f);
    user.QueueAnswers({AnswerYes, AnswerYes});
    Click("ToInstButton");
    EXPECT_EQ(sensor.SavedImages(), 1) << user.messages().join('\n').toStdString();
    QFile image(temp.filePath("sent.bin"));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write(sensor.CalibrationImage());
    image.close();
    CalibrationDataClass sent;
    ASSERT_TRUE(LoadBinaryCalFile(image.fileName(), sent).ok);
    EXPECT_EQ(sent.DarkOffset(0, 1), 100);
    EXPECT_EQ(Label("DestFileLabel"), "a-Corvo");
    ClosePort(Window(slot));
}

TEST_F(CalLoadStoreTest, WrittenOverTheBaselinesFileTheBaselineIsReloaded)
{
    const QString own = temp.filePath("own.cal");
    ASSERT_TRUE(QFile::copy(CalPath("lumivane4.cal"), own));
    OpenDialog("lumivane4.cal", false);
    user.QueueFilesToOpen({own});
    Click("FileFromButton");
    ASSERT_EQ(Label("SourceFileLabel"), "File \"own.cal\"");
    Model().RevisedCal->Label = "Revised label";
    user.QueueFilesToSave({temp.path() + "/./own.cal"});
    user.QueueAnswers({AnswerYes}); // replace it
    Click("FileToButton");
    EXPECT_EQ(Label("DestFileLabel"), "File \"own.cal\"");
    EXPECT_EQ(Model().BaselineCal->Label, "Revised label");
    EXPECT_EQ(Label("SourceFileLabel"), "File \"own.cal\"");
}

TEST_F(CalLoadStoreTest, TheViewersAreOneEachAndEditsReachTheRevision)
{
    OpenDialog("lumivane4.cal", false);
    Click("ShowSourceButton");
    Click("ShowSourceButton");
    const auto viewers = dialog->findChildren<CalibrationForm*>();
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_EQ(viewers[0]->windowTitle(), "Baseline Calibration");
    for (const char* hidden : {"EditCheck", "OK_Button", "SelectFileButton", "CompareButton", "SaveButton"})
        EXPECT_FALSE(viewers[0]->findChild<QWidget*>(hidden)->isVisible()) << hidden;

    Click("ShowOutCalButton");
    CalibrationForm* revised = dialog->RevisedView();
    ASSERT_TRUE(revised);
    EXPECT_EQ(revised->windowTitle(), "Revised Calibration");
    EXPECT_TRUE(revised->findChild<QWidget*>("OK_Button")->isVisible());
    revised->findChild<QToolButton*>("EditCheck")->click();
    auto* comment = revised->findChild<QWidget*>("CommentBox");
    ASSERT_TRUE(comment);
    qobject_cast<QPlainTextEdit*>(comment)->setPlainText("typed in the viewer");
    revised->findChild<QPushButton*>("OK_Button")->click();
    EXPECT_EQ(Model().RevisedCal->Comment, "typed in the viewer");
    EXPECT_TRUE(Model().RevisedCal->Changed & CalPartComment);
    EXPECT_NE(Model().BaselineCal->Comment, "typed in the viewer");
}

TEST_F(CalLoadStoreTest, CompareShowsTheBaselineAgainstTheRevision)
{
    OpenDialog("lumivane4.cal", false);
    Model().RevisedCal->SerialNum = "REVISED";
    bool seen = false;
    const ModalStep modal = OnNextModal([&](QDialog* shown) {
        auto* compare = qobject_cast<CalCompareForm*>(shown);
        ASSERT_TRUE(compare);
        EXPECT_EQ(compare->Slots().Cal1Data().SerialNum, Model().BaselineCal->SerialNum);
        EXPECT_EQ(compare->Slots().Cal2Data().SerialNum, "REVISED");
        seen = true;
        compare->reject();
    });
    Click("CompareButton");
    EXPECT_TRUE(seen);
}

// From the sensor: the baseline becomes the sensor's calibration; a read-out
// stopped in the loading dialog, or a sensor that does not answer, leaves
// it as it was.
TEST_F(CalLoadStoreTest, FromInstrumentChangesTheBaselineOnlyOnASuccessfulReadOut)
{
    SimulatedSensor sensor(DeviceLumivane4);
    sensor.SetSerial("LV4NEW");
    ConnectToSensor(sensor);
    ShowDialog();
    Model().BaselineCal->SerialNum = "OLD";
    Model().ApplyBaselineCalibration();

    Click("GetInstCalButton");
    EXPECT_EQ(Model().BaselineCal->SerialNum, "LV4NEW") << user.messages().join('\n').toStdString();
    EXPECT_EQ(Model().RevisedCal->SerialNum, "LV4NEW");

    // Stopped in the loading dialog once the read-out began: the baseline stays.
    Model().BaselineCal->SerialNum = "OLD";
    Model().ApplyBaselineCalibration();
    user.ClearRecords();
    const int before = int(sensor.Commands().size());
    bool stopped = false;
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [&] {
        if (stopped || !sensor.Commands().mid(before).contains("gcf"))
            return;
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            auto* close = shown->findChild<QPushButton*>("Cancel");
            if (shown->isVisible() && shown->windowTitle() == "Loading Calibration" && close) {
                close->click();
                stopped = true;
            }
        }
    });
    stop.start(1);
    Click("GetInstCalButton");
    stop.stop();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(Model().BaselineCal->SerialNum, "OLD");

    // A sensor gone silent (the window connected again after the Stop):
    // the connection fails and the baseline stays.
    {
        ConnectForm connect(Window(slot), &Form(slot));
        connect.ConnectClicked();
    }
    ASSERT_TRUE(Window(slot).OnPort.IsOwnSensor());
    Model().BaselineCal->SerialNum = "OLD";
    Model().ApplyBaselineCalibration();
    sensor.SetSilent(true);
    user.ClearRecords();
    Click("GetInstCalButton");
    EXPECT_EQ(Model().BaselineCal->SerialNum, "OLD");
    EXPECT_FALSE(user.messages().isEmpty()) << "the failed connection said why";
    ClosePort(Window(slot));
}

// The buttons that talk to the sensor refuse, saying why, when the window
// lost its sensor since the dialog opened, or while a procedure talks to
// it; nothing goes out.
TEST_F(CalLoadStoreTest, TheSensorButtonsRefuseWithoutASensorOrWhileAProcedureRuns)
{
    struct Case {
        const char* name;
        bool connected;
        bool procedureRuns;
        QString fromInstrument;
        QString toInstrument;
    };
    const QString busy = "An offset calibration is in progress.  You must quit or finish that process before "
                         "starting another.";
    const Case cases[] = {
        {"sensor gone", false, false,
         "No instrument is connected. Close the calibration dialog box and connect to an instrument.",
         "Cannot send data because no instrument is connected."},
        {"a procedure runs", true, true, busy, busy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user.ClearRecords();
        OpenDialog("acorvo.cal", true);
        if (!c.connected)
            Window(slot).OnPort.PortClosed();
        Model().ProcState = c.procedureRuns ? ProcOffset : ProcIdle;
        Window(slot).OutgoingText.clear();
        const QString baseline = Model().BaselineCal->SerialNum;
        Model().BaselineCal->SerialNum = "KEPT";
        Click("GetInstCalButton");
        Click("ToInstButton");
        EXPECT_EQ(user.messages(), (QStringList{c.fromInstrument, c.toInstrument}));
        EXPECT_TRUE(user.questions().empty());
        EXPECT_TRUE(Window(slot).OutgoingText.isEmpty());
        EXPECT_EQ(Model().BaselineCal->SerialNum, "KEPT");
        EXPECT_EQ(Label("DestFileLabel"), "Not saved");
        Model().BaselineCal->SerialNum = baseline;
        Model().ProcState = ProcIdle;
        dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Window(slot).OnPort.PortClosed();
        ASSERT_TRUE(Form(slot).close());
    }
}

// Into an a-Corvo: a refused question sends nothing; a stored image is
// permanent.
TEST_F(CalLoadStoreTest, ToInstrumentOnACorvoSaysWhereTheCalibrationWent)
{
    SimulatedSensor sensor(DeviceACorvo);
    ConnectToSensor(sensor);
    ShowDialog();
    const QString label = Label("DestFileLabel");

    user.QueueAnswers({AnswerCancel});
    Click("ToInstButton");
    EXPECT_EQ(user.questionTexts(),
              QStringList{"Load the calibration data permanently into the instrument?"});
    EXPECT_EQ(sensor.SavedImages(), 0);
    EXPECT_EQ(Label("DestFileLabel"), label);

    // Another serial number: the identification differs.
    user.ClearRecords();
    Model().RevisedCal->SerialNum = "AV000001";
    user.QueueAnswers({AnswerYes, AnswerCancel});
    Click("ToInstButton");
    ASSERT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(user.questions()[1].text,
              "The identifying information of the instrument does not match that "
              "indicated in the calibration file.  Are you sure you want to load it?");
    EXPECT_EQ(sensor.SavedImages(), 0);

    user.ClearRecords();
    Model().RevisedCal->SerialNum = Model().InstCal->SerialNum;
    Model().Measured.OffsetsDone = true;
    Model().UpdateNewDataChecks();
    user.QueueAnswers({AnswerYes});
    Click("ToInstButton");
    EXPECT_EQ(Label("DestFileLabel"), "a-Corvo") << user.messages().join('\n').toStdString();
    EXPECT_TRUE(Model().RevisedSaved);
    EXPECT_EQ(sensor.SavedImages(), 1);
    ClosePort(Window(slot));
}

// Sending the same revision into a Corvo twice: the sensor's identification
// and configuration, as the window took them back after the first send, are
// still those of the revision, so the second send asks only whether to store
// it. Each model keeps its own: the x-Corvo's image names no model.
class CorvoSentTwice : public CalLoadStoreTest, public ::testing::WithParamInterface<DeviceType> {};

TEST_P(CorvoSentTwice, TheSecondSendAsksNothingAboutTheIdentification)
{
    const DeviceType model = GetParam();
    SimulatedSensor sensor(model);
    ConnectToSensor(sensor);
    ShowDialog();
    ASSERT_EQ(Model().InstCal->DeviceType, model);
    const int16_t firstOffset = static_cast<int16_t>(Model().InstCal->DarkOffset(0, 1) + 3 + int(model));
    for (int g = 1; g <= 5; ++g)
        Model().RevisedCal->SetDarkOffset(0, g, static_cast<int16_t>(firstOffset + g));
    const QStringList sendTexts{"Load the calibration data permanently into the instrument?",
                                "The calibration was successfully loaded and stored."};
    for (int send = 1; send <= 2; ++send) {
        SCOPED_TRACE(send);
        user.ClearRecords();
        user.QueueAnswers({AnswerYes});
        Click("ToInstButton");
        EXPECT_EQ(user.questionTexts(), sendTexts);
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
        EXPECT_EQ(sensor.SavedImages(), send);
        EXPECT_EQ(Label("DestFileLabel"), DeviceTypeName(model));
        const CalibrationDataClass& held = *Model().InstCal;
        EXPECT_EQ(held.DeviceType, model);
        for (int g = 1; g <= 5; ++g)
            EXPECT_EQ(held.DarkOffset(0, g), firstOffset + g) << "gain " << g;
    }
    ClosePort(Window(slot));
}

INSTANTIATE_TEST_SUITE_P(EveryCorvo, CorvoSentTwice,
                         ::testing::Values(DeviceACorvo, DeviceCCorvo, DeviceXCorvo),
                         [](const ::testing::TestParamInfo<DeviceType>& info) {
                             return DeviceTypeName(info.param).remove(u'-').toStdString();
                         });

// After a permanent send into an a-Corvo the window calibrates its live
// samples with what the sensor now holds: the revision's dark offset and mu,
// not those the window held before.
TEST_F(CalLoadStoreTest, AfterAStoredSendToACorvoLiveSamplesUseWhatTheSensorHolds)
{
    using namespace std::chrono_literals;
    SimulatedSensor sensor(DeviceACorvo);
    ConnectToSensor(sensor);
    ShowDialog();
    CalibrationDataClass& revised = *Model().RevisedCal;
    ASSERT_EQ(revised.DarkOffset(0, 1), 0);
    ASSERT_NEAR(revised.Mu(0), 0.0002, 1e-9);
    for (int g = 1; g <= 5; ++g)
        revised.SetDarkOffset(0, g, 7);
    revised.SetMu(0, revised.MuGain(0), 0.0003);
    // The window's calibration kept as a file of its own, which the
    // calibration-source box names.
    const QString own = temp.filePath("window.cal");
    ASSERT_TRUE(SaveCalibrationFile(Window(slot), *InstInfo(slot).Calibration, own).ok);
    const auto* source = qobject_cast<QLineEdit*>(Form(slot).Control("CalSourceBox"));
    ASSERT_EQ(source->text(), "Cal: window.cal");

    user.QueueAnswers({AnswerYes});
    Click("ToInstButton");
    EXPECT_EQ(user.questionTexts(), (QStringList{"Load the calibration data permanently into the instrument?",
                                                 "The calibration was successfully loaded and stored."}));
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
    EXPECT_EQ(sensor.SavedImages(), 1);
    ASSERT_EQ(Model().InstCal, InstInfo(slot).Calibration)
        << "the dialog's InstCal is the window's calibration";
    EXPECT_EQ(Model().InstCal->DarkOffset(0, 1), 7);
    // The file holds the old calibration: the window's is the sensor's now.
    EXPECT_EQ(source->text(), "Cal: from instrument");
    EXPECT_EQ(CalFile, InstInfo(slot).Calibration->SavedFile());
    EXPECT_NE(CalFile, own);

    std::vector<RawSample> decoded;
    QObject receiver;
    QObject::connect(&Window(slot), &WindowContext::LineDecoded, &receiver,
                     [&](LineType, const RawSample& raw) { decoded.push_back(raw); });
    sensor.SetDataInterval(100ms);
    sensor.SetSampling(true);
    // Each tick calibrates the lines it decodes, so between two ticks the
    // window's last calibrated sample is that of the last line decoded.
    ASSERT_TRUE(PollUntil([&] { return decoded.size() >= 3; }, 20s));
    sensor.SetSampling(false);
    const RawSample& raw = decoded.back();
    const int g = raw.Gain[0];
    ASSERT_TRUE(g >= 1 && g <= 5) << g;
    const double expected = (raw.Ratio[0] - 7) * 0.0003 / Model().BaselineCal->gain(0, g);
    EXPECT_NEAR(InstInfo(slot).LastCalibrated.beta[0], expected, 1e-6 * expected);
    ClosePort(Window(slot));
}

// Into an a-Corvo, values typed into the revised viewer that its image has
// no field for, or keeps with fewer digits, are not stored as typed: the
// message after the send names them, and they stay unsaved until they go
// into a file. A typed value the image keeps as typed is saved by the send.
TEST_F(CalLoadStoreTest, TypedValuesTheSensorDoesNotKeepStayUnsaved)
{
    SimulatedSensor sensor(DeviceACorvo);
    ConnectToSensor(sensor);
    ShowDialog();
    CalibrationForm* revised = UnlockedRevisedView();
    ASSERT_TRUE(revised);
    const auto type = [&](const char* box, const QString& text) {
        auto* line = revised->findChild<QLineEdit*>(QLatin1String(box));
        ASSERT_TRUE(line) << box;
        line->setText(text);
    };
    const QString mu = CalBoxText(CalBoxForm::Real, 0.009937);
    const QString depthOffset = CalBoxText(CalBoxForm::Single, -13.2);
    type("TrAir_box", "3960000");
    type("MuBox", mu);
    type("DepthOffset_box", depthOffset);
    type("OffsetBox_0", "7");
    revised->findChild<QPushButton*>("OK_Button")->click();

    user.QueueAnswers({AnswerYes});
    Click("ToInstButton");
    ASSERT_EQ(sensor.SavedImages(), 1) << user.messages().join('\n').toStdString();
    EXPECT_EQ(Label("DestFileLabel"), "a-Corvo");
    ASSERT_EQ(user.messages().size(), 1) << user.messages().join('\n').toStdString();
    const QString message = user.messages()[0];
    for (const QString& named :
         QStringList{"Trans Air: 3960000, kept as 0",
                     "Mu: " + mu + ", kept as " + CalBoxText(CalBoxForm::Real, 0.00994),
                     "Depth Offset: " + depthOffset + ", kept as -13"})
        EXPECT_TRUE(message.contains(named)) << named.toStdString() << "\n" << message.toStdString();
    EXPECT_FALSE(message.contains("Offset 1")) << message.toStdString();
    EXPECT_EQ(Model().InstCal->DarkOffset(0, 1), 7);

    // Unsaved until they go into a file.
    user.ClearRecords();
    user.QueueAnswers({AnswerNo});
    ASSERT_FALSE(dialog->close());
    EXPECT_EQ(user.questionTexts(),
              QStringList{"You have unsaved calibration data.  Do you wish to discard?"});
    user.ClearRecords();
    user.QueueFilesToSave({temp.filePath("typed.cal")});
    Click("FileToButton");
    EXPECT_TRUE(dialog->close());
    EXPECT_TRUE(user.questions().empty()) << user.questionTexts().join('\n').toStdString();
    ClosePort(Window(slot));
}

// Into a Lumivane-6: a revision that does not match the sensor is sent only
// after a question naming what differs, and Cancel there sends nothing.
TEST_F(CalLoadStoreTest, ToInstrumentAsksBeforeSendingACalibrationThatDoesNotMatch)
{
    SimulatedSensor sensor(DeviceLumivane6);
    ConnectToSensor(sensor);
    ShowDialog();
    const QString label = Label("DestFileLabel");
    struct Case {
        const char* subject;
        bool serial;
        bool channelName;
    };
    const Case cases[] = {
        {"identifying", true, false},
        {"configuration", false, true},
        {"configuration and identifying", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        user.ClearRecords();
        Model().ApplyBaselineCalibration();
        if (c.serial)
            Model().RevisedCal->SerialNum = "LV999999";
        if (c.channelName)
            Model().RevisedCal->Setname(0, "999 nm");
        const int before = int(sensor.Commands().size());
        user.QueueAnswers({AnswerCancel});
        Click("ToInstButton");
        EXPECT_EQ(user.questionTexts(),
                  QStringList{QStringLiteral("The %1 information of the instrument does not match that "
                                             "indicated in the calibration file.  Are you sure you want to "
                                             "load it?")
                                  .arg(c.subject)});
        EXPECT_EQ(user.questions()[0].captions, (QStringList{"Yes", "", "Cancel"}));
        QCoreApplication::processEvents();
        const QStringList sent = sensor.Commands().mid(before);
        EXPECT_FALSE(std::any_of(sent.cbegin(), sent.cend(), [](const QString& command) {
            return command.startsWith("ccl,") || command.startsWith("gcf,");
        })) << sent.join('|').toStdString();
        EXPECT_EQ(Label("DestFileLabel"), label);
    }
}

// Into a Lumivane-6: the label says where the revision went, and the
// sensor keeps it over a reset only when the user had it stored.
TEST_F(CalLoadStoreTest, ToInstrumentOnALumivaneSaysWhereTheCalibrationWent)
{
    SimulatedSensor sensor(DeviceLumivane6);
    ConnectToSensor(sensor);
    ShowDialog();
    const auto storedDepthCal = [&] {
        float depth = 0;
        sensor.WithConversation(
            [&](SensorConversation& lumivane) { depth = lumivane.Calibration().Stored().DepthCal; });
        return depth;
    };
    const auto workingDepthCal = [&] {
        float depth = 0;
        sensor.WithConversation(
            [&](SensorConversation& lumivane) { depth = lumivane.Calibration().Calibration().DepthCal; });
        return depth;
    };
    const float original = storedDepthCal();
    const QString storeQuestion =
        "The calibration has been loaded and verified.  Store it in the Lumivane-6's nonvolatile memory?";

    // "No": in the sensor until it is reset.
    Model().RevisedCal->DepthCal = 0.5f;
    user.QueueAnswers({AnswerNo});
    Click("ToInstButton");
    EXPECT_EQ(user.questionTexts(), QStringList{storeQuestion});
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
    EXPECT_EQ(Label("DestFileLabel"), "Lumivane-6 (not permanent)");
    EXPECT_FALSE(Model().RevisedSaved);
    EXPECT_FLOAT_EQ(workingDepthCal(), 0.5f);
    EXPECT_FLOAT_EQ(storedDepthCal(), original);
    EXPECT_FLOAT_EQ(Model().InstCal->DepthCal, 0.5f) << "the window holds what the sensor read back";

    // "Yes": stored.
    user.ClearRecords();
    Model().RevisedCal->DepthCal = 0.75f;
    user.QueueAnswers({AnswerYes});
    Click("ToInstButton");
    EXPECT_EQ(user.questionTexts(), QStringList{storeQuestion});
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
    EXPECT_EQ(Label("DestFileLabel"), "Lumivane-6");
    EXPECT_TRUE(Model().RevisedSaved);
    EXPECT_FLOAT_EQ(storedDepthCal(), 0.75f);
    ClosePort(Window(slot));
}

// A sensor that stops answering while the calibration is read back: the
// send failed, the label and the window's calibration stay as they were.
TEST_F(CalLoadStoreTest, ToInstrumentThatCannotBeCheckedLeavesTheWindowsCalibration)
{
    SimulatedSensor sensor(DeviceLumivane4);
    ConnectToSensor(sensor);
    ShowDialog();
    const QString label = Label("DestFileLabel");
    const CalibrationDataClass instCal = *Model().InstCal;
    // Silent once the sent calibration is being read back: the read-out
    // stops half-way, and every later connection finds no sensor.
    QTimer silence;
    QObject::connect(&silence, &QTimer::timeout, [&] {
        const QStringList commands = sensor.Commands();
        qsizetype sent = -1;
        for (qsizetype i = 0; i < commands.size(); ++i) {
            if (commands[i].startsWith("gcf,*"))
                sent = i;
        }
        if (sent >= 0 && commands.indexOf("gcf", sent) > sent)
            sensor.SetSilent(true);
    });
    silence.start(1);
    Model().RevisedCal->DepthCal = 0.5f;
    user.QueueAnswers({AnswerNo, AnswerNo});
    Click("ToInstButton");
    silence.stop();
    EXPECT_EQ(
        user.questionTexts(),
        (QStringList{"Some calibration information did not load properly.  Try again?",
                     "Data were not received properly from the instrument.  Check the connections and "
                     "try again.  If you cancel, you must close the calibration dialog and reconnect to "
                     "the instrument."}));
    EXPECT_EQ(
        user.messages().last(),
        "The calibration was not completely loaded.  You should send it again or reset the instrument to "
        "restore its internal calibration.");
    EXPECT_EQ(Label("DestFileLabel"), label);
    EXPECT_FALSE(Model().RevisedSaved);
    EXPECT_EQ(Model().InstCal, InstInfo(slot).Calibration) << "still the window's own object";
    EXPECT_EQ(Model().InstCal->Compare(instCal, -1), 0);
    EXPECT_FLOAT_EQ(Model().InstCal->DepthCal, instCal.DepthCal);
    EXPECT_TRUE(InstInfo(slot).CalLoaded);
}

// Sigma k2 and k3 typed into the revised viewer and confirmed, the viewer
// opened again for another edit, then the offsets of a finished run merged
// in: the viewer still shows what was typed, and closing the dialog asks
// before it is dropped.
TEST_F(CalLoadStoreTest, TypedValuesOutliveTheMergesAndAreAskedAboutAtClose)
{
    OpenDialog("lumivane4.cal", false);
    const auto edit = [this](const std::vector<std::pair<const char*, const char*>>& typed) {
        CalibrationForm* revised = UnlockedRevisedView();
        ASSERT_TRUE(revised);
        for (const auto& [box, text] : typed)
            revised->findChild<QLineEdit*>(QLatin1String(box))->setText(QLatin1String(text));
        revised->findChild<QPushButton*>("OK_Button")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    edit({{"SigmaBox_1", "0.123"}, {"SigmaBox_2", "0.05"}});
    edit({{"GainBox_2", "10.5"}});
    // What a dark-offset run measured.
    for (int chan = 0; chan < Model().ChannelCount; ++chan) {
        for (int gain = 1; gain <= 5; ++gain) {
            Model().NewCal->SetDarkOffset(chan, gain, int16_t(38 + 3 * chan + gain));
            Model().NewCal->SetNomOffset(chan, gain, int16_t(51 + 2 * chan + gain));
        }
    }
    Model().Measured.OffsetsDone = true;
    Model().TakeNewParts(CalPartOffset);
    ASSERT_TRUE(Model().Check(NewDataBox::Offset).checked);
    EXPECT_EQ(Model().RevisedCal->Sigma(0, 1), 0.123);
    EXPECT_EQ(Model().RevisedCal->Sigma(0, 2), 0.05);
    EXPECT_EQ(Model().RevisedCal->gain(0, 3), 10.5);
    EXPECT_EQ(Model().RevisedCal->DarkOffset(0, 2), 40);

    Click("ShowOutCalButton");
    CalibrationForm* revised = dialog->RevisedView();
    ASSERT_TRUE(revised);
    revised->findChild<QTabWidget*>("SSTab")->setCurrentIndex(1);
    EXPECT_EQ(revised->findChild<QLineEdit*>("SigmaBox_1")->text(), "0.123");
    EXPECT_EQ(revised->findChild<QLineEdit*>("SigmaBox_2")->text(), "0.05");
    EXPECT_EQ(LayoutFaults(revised), QStringList());
    EXPECT_FALSE(SaveFormPicture(revised, QStringLiteral("CalMasterForm_RevisedViewTypedKept")).isEmpty());

    user.QueueAnswers({AnswerNo});
    EXPECT_FALSE(dialog->close());
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, "You have unsaved calibration data.  Do you wish to discard?");
    EXPECT_TRUE(dialog->isVisible());
}

// Values typed into the revised calibration are unsaved data even when
// nothing was measured: closing asks before they go, and asks nothing once
// they went into a file.
TEST_F(CalLoadStoreTest, ClosingAsksBeforeTypedValuesThatWentNowhereAreDropped)
{
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "not saved");
        OpenDialog("lumivane4.cal", false);
        CalibrationForm* revised = UnlockedRevisedView();
        ASSERT_TRUE(revised);
        revised->findChild<QLineEdit*>("GainBox_2")->setText("10.5");
        revised->findChild<QPushButton*>("OK_Button")->click();
        if (saved) {
            user.QueueFilesToSave({temp.filePath("typed.cal")});
            Click("FileToButton");
        }
        const std::size_t before = user.questions().size();
        user.QueueAnswers({AnswerNo});
        EXPECT_EQ(dialog->close(), saved);
        ASSERT_EQ(user.questions().size() - before, saved ? 0u : 1u);
        if (!saved) {
            EXPECT_EQ(user.questions().back().text,
                      "You have unsaved calibration data.  Do you wish to discard?");
            user.QueueAnswers({AnswerYes});
            EXPECT_TRUE(dialog->close());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(Form(slot).close());
    }
}

TEST_F(CalLoadStoreTest, TheTabWithBothViewersLaysOutCleanlyAtTwoFontSizes)
{
    for (const double scale : {1.0, 1.5}) {
        ScopedFontScale font(scale);
        // No sensor is there: the fluorescence query the dialog opens with is
        // answered as the sensor would.
        const WhenReady flReply([this] { return Window(slot).OutgoingText.contains(QStringLiteral("FL\r")); },
                                [this] { InstInfo(slot).SampleParamsReceived = true; });
        OpenDialog("lumivane6.cal", true);
        Click("ShowSourceButton");
        Click("ShowOutCalButton");
        EXPECT_EQ(LayoutFaults(dialog), QStringList());
        EXPECT_FALSE(SaveFormPicture(dialog, QStringLiteral("CalMasterForm_LoadStoreViewers@%1x").arg(scale))
                         .isEmpty());
        EXPECT_FALSE(
            SaveFormPicture(dialog->RevisedView(), QStringLiteral("CalMasterForm_RevisedView@%1x").arg(scale))
                .isEmpty());
        dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Window(slot).OnPort.PortClosed();
        ASSERT_TRUE(Form(slot).close());
    }
}

} // namespace
