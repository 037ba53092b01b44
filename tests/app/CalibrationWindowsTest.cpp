// A window's calibration as the user reaches it from the main window: the
// select and save items, the calibration-source box, and the save-changes
// question when the window closes.

#include "ProgramWindowsFixture.h"
#include "app/WindowTick.h"
#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/link/SerialPorts.h"
#include "support/ClickButton.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

class CalibrationWindowsTest : public ProgramWindowsFixture {
protected:
    QString CopyOf(const char* fixture)
    {
        const QString path = temp.filePath(QString::fromLatin1(fixture).section(u'/', -1));
        QFile::copy(TestDataPath(fixture), path);
        return path;
    }
};

TEST_F(CalibrationWindowsTest, ASelectedCalibrationShowsInTheWindow)
{
    const int slot = OpenWindow();
    EXPECT_FALSE(Form(slot).MenuItem("SaveCalFileItem")->isEnabled());
    user.QueueFilesToOpen({CopyOf("cal/nerio2.cal")});
    Choose(slot, "SelectCalItem");
    EXPECT_EQ(qobject_cast<QLineEdit*>(Form(slot).Control("CalSourceBox"))->text(), "Cal: nerio2.cal");
    EXPECT_TRUE(Form(slot).MenuItem("SaveCalFileItem")->isEnabled());
    EXPECT_EQ(InstInfo(slot).Instrument.DeviceType, DeviceNerio2);

    user.QueueFilesToSave({temp.filePath("copy.cal")});
    Choose(slot, "SaveCalFileItem");
    EXPECT_TRUE(QFile::exists(temp.filePath("copy.cal")));
    EXPECT_EQ(qobject_cast<QLineEdit*>(Form(slot).Control("CalSourceBox"))->text(), "Cal: copy.cal");
}

// A long calibration file name is shown whole, however long.
TEST_F(CalibrationWindowsTest, TheCalibrationBoxIsAsWideAsItsName)
{
    const int slot = OpenWindow();
    const QString path = temp.filePath("LV6-0342 harbour survey recalibrated after service.cal");
    QFile::copy(TestDataPath("cal/nerio2.cal"), path);
    user.QueueFilesToOpen({path});
    Choose(slot, "SelectCalItem");
    auto* box = qobject_cast<QLineEdit*>(Form(slot).Control("CalSourceBox"));
    const QFontMetrics metrics(box->font());
    EXPECT_GE(box->width(), metrics.horizontalAdvance(box->text() + "  "));
    EXPECT_LE(box->width(), metrics.horizontalAdvance(box->text() + "  ") + 20);
}

// The last calibration file is loaded into a new window; one that is no
// longer a calibration is named to the user, and the window starts without.
TEST_F(CalibrationWindowsTest, ANewWindowTellsWhyTheLastCalibrationDidNotLoad)
{
    const QString notACalibration = CopyOf("conversion/acorvo.raw");
    const QString previous = CalFile;
    CalFile = notACalibration;
    const int slot = OpenWindow();
    CalFile = previous;
    EXPECT_EQ(user.messages(), QStringList{"No calibration data found in file: " + notACalibration});
    EXPECT_FALSE(InstInfo(slot).CalLoaded);
    EXPECT_FALSE(Form(slot).MenuItem("SaveCalFileItem")->isEnabled());
}

// Closing a window with a changed calibration asks first; Cancel keeps the
// window, Don't Save lets it close.
TEST_F(CalibrationWindowsTest, ClosingAWindowOffersToSaveItsChangedCalibration)
{
    const int slot = OpenWindow();
    user.QueueFilesToOpen({CopyOf("cal/nerio2.cal")});
    Choose(slot, "SelectCalItem");
    EnsureCalibration(InstInfo(slot)).Changed = CalPartGain;
    user.QueueAnswers({AnswerCancel});
    EXPECT_FALSE(Form(slot).close());
    EXPECT_TRUE(MainFormOf(slot));
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions().front().captions, (QStringList{"Save As...", "Don't Save", "Cancel"}));
    user.QueueAnswers({AnswerNo});
    EXPECT_TRUE(Form(slot).close());
}

// A port opened without identifying the sensor: the window counts as
// connected to the chosen model, and a command to it is paced out by the
// window's tick. Connect again then asks whether to replace the connection.
TEST_F(CalibrationWindowsTest, APortOpenedWithoutIdentificationTakesCommands)
{
    const int slot = OpenWindow();
    user.QueueFilesToOpen({CopyOf("cal/nerio2.cal")});
    Choose(slot, "SelectCalItem");
    const ModalStep modal = OnNextModal([](QDialog* dialog) {
        dialog->findChild<QComboBox*>("Instrument_Box")->setCurrentText("Nerio-2");
        ClickButton(dialog->findChild<QCheckBox*>("NoQueryCheck"));
        ClickButton(dialog->findChild<QPushButton*>("OK"));
    });
    Choose(slot, "Connect_menu");
    ASSERT_TRUE(Window(slot).OnPort.IsOwnSensor());
    EXPECT_EQ(InstInfo(slot).Instrument.DeviceType, DeviceNerio2);
    EXPECT_EQ(Form(slot).findChild<QMenu*>("Inst_menu")->title(), "&Nerio-2");
    EXPECT_EQ(GetSetting("Connection", "Port"), PortName(1));

    InstInfo(slot).State = StateStopped;
    ASSERT_TRUE(SendInstrumentCommand("STOP", Window(slot)));
    FakeSerialLink& sensor = AsFake(Window(slot).Link());
    RunWindowTick(slot);
    EXPECT_LT(sensor.Written().size(), 5) << "paced, not sent at once";
    for (int tick = 0; tick < 20 && !Window(slot).OutgoingText.isEmpty(); ++tick)
        RunWindowTick(slot);
    EXPECT_EQ(sensor.TakeWritten(), "STOP\r");

    // Connect again: Cancel keeps everything; New Window opens one, no dialog.
    user.QueueAnswers({AnswerCancel, AnswerNo});
    auto* connect = qobject_cast<QAbstractButton*>(Form(slot).Control("Connect_Button"));
    ClickButton(connect);
    EXPECT_EQ(user.questions().size(), 1u);
    EXPECT_TRUE(Window(slot).OnPort.IsOwnSensor());
    ClickButton(connect);
    QApplication::processEvents();
    EXPECT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(user.questions().back().captions, (QStringList{"This Window", "New Window", "Cancel"}));
    EXPECT_TRUE(MainFormOf(slot + 1));
    EXPECT_FALSE(QApplication::activeModalWidget());
}

} // namespace
