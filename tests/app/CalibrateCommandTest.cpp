// The main window's calibrate command and the calibration dialog it opens,
// wired as the program wires them: its questions and refusals by sensor and
// state, one dialog per window, the dialog closing with its window (also
// while a procedure waits), a Nerio's calibration file sent instead, and the
// sensor's set-up and clean-up on a simulated sensor.

#include "ProgramWindowsFixture.h"
#include "SensorWindowConnection.h"

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/forms/CalMasterForm.h"
#include "instdialogs/forms/ConnectForm.h"
#include "support/ModalDriver.h"
#include "support/SimulatedSensorCalibration.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace std::chrono_literals;

const QString Warning =
    "Calibration of instruments requires special equipment and procedures.  For information about how to "
    "perform calibrations, please contact Varkon Labs.  Do you really want to proceed with calibration?";
const QString ConnectNow =
    "No instrument is connected, so only limited functions will be available.  Do you wish to connect now?";
const QString CannotProceed =
    "Calibration cannot proceed because no calibration file is loaded to specify the instrument type.";
const QString Asleep = "The instrument is asleep.  Wake it before starting the calibration.";

// Runs the windows until the sensor has received the command after the
// first commands it had.
bool WaitForNewCommand(const SimulatedSensor& sensor, int after, const QString& command)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        if (sensor.Commands().mid(after).contains(command))
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
}

class CalibrateCommandTest : public ProgramWindowsFixture {
protected:
    void TearDown() override
    {
        if (CalMasterForm* dialog = CalMasterForm::Instance())
            dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        connection.Release();
        ProgramWindowsFixture::TearDown();
    }

    // A window whose calibration is the test file ("" for none), of that
    // model; "connected" over its fake link when asked.
    int WindowWithCalibration(const char* file, bool connected)
    {
        const int slot = OpenWindow();
        InstrumentRecord& record = InstInfo(slot);
        CalibrationDataClass& calibration = EnsureCalibration(record);
        if (*file) {
            EXPECT_TRUE(
                calibration.SetSourceFile(TestDataPath(QStringLiteral("cal/") + QLatin1String(file))).ok);
            record.CalLoaded = true;
        }
        record.Instrument.DeviceType = calibration.DeviceType;
        record.Instrument.Serial = calibration.SerialNum;
        if (connected) {
            Window(slot).Link().SetCommPort(1);
            Window(slot).Link().SetPortOpen(true);
            Window(slot).OnPort.SensorBecameOwn(record.Instrument);
            record.State = StateStopped;
        }
        return slot;
    }

    static CalMasterForm* DialogOf(int slot)
    {
        return qobject_cast<CalMasterForm*>(Window(slot).Companions.CalDialog.data());
    }

    SensorWindowConnection connection;
};

// Which question or refusal each window meets, and whether the dialog opens
// at the end. The warning's "No" is its third button.
TEST_F(CalibrateCommandTest, QuestionsAndRefusalsBySensorAndState)
{
    struct Case {
        const char* name;
        const char* file;
        bool connected;
        InstState state;
        bool unsavedLog;
        std::initializer_list<int> answers;
        QStringList questions;
        QString message;
        bool opens;
    };
    CalibrationDataClass lumivane4;
    ASSERT_TRUE(lumivane4.SetSourceFile(TestDataPath("cal/lumivane4.cal")).ok);
    const QString saveLog = "The graph contains unsaved data from Lumivane-4 " + lumivane4.SerialNum +
                            ".  Save the data before proceeding?";
    const Case cases[] = {
        {"No at the warning",
         "lumivane4.cal",
         true,
         StateStopped,
         false,
         {AnswerCancel},
         {Warning},
         "",
         false},
        {"no calibration", "", false, StateNoConnection, false, {AnswerYes}, {Warning}, CannotProceed, false},
        {"not connected, Cancel",
         "lumivane4.cal",
         false,
         StateNoConnection,
         false,
         {AnswerYes, AnswerCancel},
         {Warning, ConnectNow},
         "",
         false},
        {"not connected, No: limited functions",
         "lumivane4.cal",
         false,
         StateNoConnection,
         false,
         {AnswerYes, AnswerNo},
         {Warning, ConnectNow},
         "",
         true},
        // Without a connection the sensor's sleep is not asked about.
        {"not connected, asleep",
         "acorvo.cal",
         false,
         StateSleeping,
         false,
         {AnswerYes, AnswerNo},
         {Warning, ConnectNow},
         "",
         true},
        {"connected", "acorvo.cal", true, StateStopped, false, {AnswerYes}, {Warning}, "", true},
        {"connected, asleep",
         "lumivane4.cal",
         true,
         StateSleeping,
         false,
         {AnswerYes},
         {Warning},
         Asleep,
         false},
        {"unsaved data, Cancel at saving them",
         "lumivane4.cal",
         true,
         StateStopped,
         true,
         {AnswerYes, AnswerCancel},
         {Warning, saveLog},
         "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user.ClearRecords();
        CalFile.clear(); // the window recalls no calibration of the case before
        const int slot = WindowWithCalibration(c.file, c.connected);
        InstInfo(slot).State = c.state;
        if (c.unsavedLog) {
            InstInfo(slot).Files.RawFileNum = 1;
            InstInfo(slot).UnsavedData = true;
        }
        user.QueueAnswers(c.answers);
        Form(slot).CalibrateCommand();
        QCoreApplication::processEvents();

        EXPECT_EQ(user.questionTexts(), c.questions);
        EXPECT_EQ(user.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        CalMasterForm* dialog = DialogOf(slot);
        EXPECT_EQ(dialog != nullptr, c.opens);
        EXPECT_EQ(CalMasterForm::Instance() != nullptr, c.opens);
        if (dialog) {
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->findChild<QPushButton*>("ToInstButton")->isEnabled(), c.connected);
            dialog->Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_FALSE(user.questions().empty());
        EXPECT_EQ(user.questions()[0].captions, (QStringList{"Yes", "", "No"}));
        EXPECT_EQ(user.questions()[0].defaultAnswer, AnswerCancel);
        if (user.questions().size() > 1 && user.questions()[1].text == ConnectNow) {
            EXPECT_EQ(user.questions()[1].captions, (QStringList{"Yes", "No", "Cancel"}));
            EXPECT_EQ(user.questions()[1].defaultAnswer, AnswerYes);
            EXPECT_TRUE(user.questions()[1].centreOnOwner);
        }
        InstInfo(slot).Files.RawFileNum = 0;
        InstInfo(slot).UnsavedData = false;
        Window(slot).OnPort.PortClosed();
        Window(slot).Link().SetPortOpen(false);
        ASSERT_TRUE(Form(slot).close());
    }
}

// "Yes" to connecting now shows the connect dialog, set to read the
// sensor's calibration; leaving it with Close ends the command.
TEST_F(CalibrateCommandTest, ConnectingNowReadsTheCalibrationAndCloseEndsTheCommand)
{
    const int slot = WindowWithCalibration("lumivane4.cal", false);
    bool shown = false;
    const ModalStep cancelConnect = OnNextModal([&](QDialog* modal) {
        auto* connect = qobject_cast<ConnectForm*>(modal);
        ASSERT_TRUE(connect);
        shown = true;
        EXPECT_TRUE(connect->findChild<QCheckBox*>("UploadCal_Check")->isChecked());
        connect->reject();
    });
    user.QueueAnswers({AnswerYes, AnswerYes});
    Form(slot).CalibrateCommand();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_EQ(user.questionTexts(), (QStringList{Warning, ConnectNow}));
    EXPECT_FALSE(CalMasterForm::Instance());
}

// Calibrate again while the window's dialog is open: no warning, the same
// dialog comes forward; its sensor asleep meanwhile is refused.
TEST_F(CalibrateCommandTest, AWindowOpensOneDialog)
{
    const int slot = WindowWithCalibration("acorvo.cal", true);
    user.QueueAnswers({AnswerYes});
    Form(slot).CalibrateCommand();
    CalMasterForm* first = DialogOf(slot);
    ASSERT_TRUE(first);
    first->Model().Measured.OffsetsDone = true; // would be lost by a fresh load
    first->Model().UpdateNewDataChecks();

    user.ClearRecords();
    Form(slot).CalibrateCommand();
    EXPECT_TRUE(user.questions().empty());
    EXPECT_EQ(CalMasterForm::Instance(), first);
    EXPECT_EQ(DialogOf(slot), first);
    EXPECT_TRUE(first->Model().Measured.OffsetsDone);
    EXPECT_EQ(QApplication::topLevelWidgets().count(first), 1);

    InstInfo(slot).State = StateSleeping;
    Form(slot).CalibrateCommand();
    EXPECT_TRUE(user.questions().empty());
    EXPECT_EQ(user.messages(), QStringList{Asleep});
    EXPECT_EQ(CalMasterForm::Instance(), first);
    Window(slot).OnPort.PortClosed();
    Window(slot).Link().SetPortOpen(false);
}

// The dialog while its window lives: the window's Window menu brings it
// forward, and closing the window asks the dialog first; "No" there keeps
// both.
TEST_F(CalibrateCommandTest, ClosingTheWindowAsksItsDialogFirst)
{
    const int slot = WindowWithCalibration("lumivane4.cal", false);
    user.QueueAnswers({AnswerYes, AnswerNo});
    Form(slot).CalibrateCommand();
    QPointer<CalMasterForm> dialog = DialogOf(slot);
    ASSERT_TRUE(dialog);
    QAction* entry = nullptr;
    for (QAction* action : Form(slot).findChildren<QAction*>()) {
        if (action->isVisible() && action->text() == "   Calibration")
            entry = action;
    }
    ASSERT_TRUE(entry) << "the Window menu lists the dialog";
    dialog->hide();
    entry->trigger();
    EXPECT_TRUE(dialog->isVisible());

    dialog->Model().Measured.OffsetsDone = true;
    dialog->Model().UpdateNewDataChecks();
    user.ClearRecords();
    user.QueueAnswers({AnswerNo});
    EXPECT_FALSE(Form(slot).close());
    EXPECT_EQ(user.questionTexts(),
              QStringList{"You have unsaved calibration data.  Do you wish to discard?"});
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->Unloaded());

    Window(slot).OutgoingText.clear();
    user.QueueAnswers({AnswerYes});
    EXPECT_TRUE(Form(slot).close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(CalMasterForm::Instance());
}

// The window closes while a procedure of its dialog waits: the user is
// asked whether to abandon it; "No" keeps everything, "Yes" ends the wait
// at once, and the dialog goes only once the procedure has returned.
TEST_F(CalibrateCommandTest, TheWindowClosesWhileAProcedureWaits)
{
    const int slot = WindowWithCalibration("lumivane4.cal", false);
    user.QueueAnswers({AnswerYes, AnswerNo});
    Form(slot).CalibrateCommand();
    QPointer<CalMasterForm> dialog = DialogOf(slot);
    ASSERT_TRUE(dialog);
    const QString abandon = "An offset calibration is in progress.  Do you wish to abandon it?";
    user.ClearRecords();
    user.QueueAnswers({AnswerNo, AnswerYes});
    bool keptOpen = false;
    bool closed = false;
    // Both closes come while the procedure waits, one after the other.
    QTimer::singleShot(0, [&] {
        keptOpen = !Form(slot).close();
        QTimer::singleShot(0, [&] { closed = Form(slot).close(); });
    });
    QElapsedTimer clock;
    clock.start();
    {
        // As a procedure runs: inside the dialog's scope, waiting.
        CalMasterForm::ProcedureScope running(*dialog);
        dialog->Model().ProcState = ProcOffset;
        dialog->IdleSeconds(30);
        EXPECT_TRUE(dialog) << "not destroyed while the procedure runs";
    }
    EXPECT_LT(clock.elapsed(), 10000) << "the wait ended when the window closed";
    EXPECT_TRUE(keptOpen);
    EXPECT_TRUE(closed);
    EXPECT_EQ(user.questionTexts(), (QStringList{abandon, abandon}));
    EXPECT_FALSE(WindowInUse(slot));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

// A Nerio keeps its calibration as a file: the command sends one after a
// question, and opens no dialog.
TEST_F(CalibrateCommandTest, ANerioIsSentACalibrationFileInstead)
{
    SimulatedSensor& sensor = connection.Make(DeviceNerio2);
    const int slot = OpenWindow();
    ASSERT_TRUE(connection.Connect(slot, &Form(slot))) << user.messages().join('\n').toStdString();
    user.ClearRecords();
    const QString question = "Do you wish to load a new calibration file into the connected " +
                             InstInfo(slot).Instrument.Model + ", " + sensor.Serial() +
                             "?  The current calibration will be deleted from the instrument.";

    const int before = int(sensor.Commands().size());
    user.QueueAnswers({AnswerCancel});
    Choose(slot, "DoCalMenu");
    ASSERT_EQ(user.questionTexts(), QStringList{question});
    EXPECT_EQ(user.questions()[0].captions, (QStringList{"Yes", "", "Cancel"}));
    EXPECT_EQ(user.questions()[0].defaultAnswer, AnswerCancel);
    EXPECT_TRUE(user.questions()[0].centreOnOwner);
    EXPECT_TRUE(user.fileRequests().empty());

    // A calibration file of the sensor's serial number.
    QStringList lines = DefaultCalibrationText(DeviceNerio2);
    for (QString& line : lines) {
        if (line.startsWith("Serial="))
            line = "Serial=" + sensor.Serial();
    }
    const QString file = temp.filePath("unit.cal");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write((lines.join("\r\n") + "\r\n").toLatin1());
    out.close();
    user.ClearRecords();
    user.QueueAnswers({AnswerYes});
    user.QueueFilesToOpen({file});
    Choose(slot, "DoCalMenu");
    EXPECT_EQ(user.questionTexts(), QStringList{question});
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
    // Sent, and read back to check it: the sensor's file is the one chosen.
    EXPECT_TRUE(sensor.Commands().mid(before).contains("sendcal"));
    QStringList kept;
    sensor.WithConversation([&](SensorConversation& nerio) { kept = nerio.File("cal.cal"); });
    EXPECT_EQ(kept, lines);
    EXPECT_FALSE(CalMasterForm::Instance());
}

// On the simulated sensor: a Lumivane-6 is asked for its fluorescence
// settings before the procedures' set-up, and gets them back at the end.
TEST_F(CalibrateCommandTest, ALumivane6IsSetUpAndRestoredOnTheSensor)
{
    SimulatedSensor& sensor = connection.Make(DeviceLumivane6);
    const int slot = OpenWindow();
    ASSERT_TRUE(connection.Connect(slot, &Form(slot))) << user.messages().join('\n').toStdString();
    const int before = int(sensor.Commands().size());

    user.QueueAnswers({AnswerYes});
    Choose(slot, "DoCalMenu");
    CalMasterForm* dialog = CalMasterForm::Instance();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(WaitForNewCommand(sensor, before, "STOP"));
    const QStringList opened = sensor.Commands().mid(before);
    const qsizetype fl = opened.indexOf("FL");
    ASSERT_GE(fl, 0) << opened.join('|').toStdString();
    EXPECT_LT(fl, opened.indexOf("again,0,0"));
    EXPECT_LT(opened.indexOf("again,0,0"), opened.indexOf("am,1"));
    EXPECT_LT(opened.indexOf("am,1"), opened.indexOf("POWER,1"));

    const int atClose = int(sensor.Commands().size());
    dialog->close();
    ASSERT_TRUE(WaitForNewCommand(sensor, atClose, "gain,0,3"));
    const QStringList closed = sensor.Commands().mid(atClose);
    EXPECT_TRUE(closed.contains("again,0,1")) << closed.join('|').toStdString();
    EXPECT_TRUE(std::any_of(closed.cbegin(), closed.cend(), [](const QString& c) {
        return c.startsWith("fl");
    })) << "the fluorescence settings went back";
}

} // namespace
