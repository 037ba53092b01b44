// The connect dialog while a connection reads the sensor's calibration out:
// its status line tells the read-out's progress until the dialog closes on
// the connection.

#include "ProgramWindowsFixture.h"
#include "SensorOnPortOne.h"

#include "app/InstanceRegistration.h"
#include "calibration/CalFile.h"
#include "instdialogs/forms/ConnectForm.h"
#include "instrument/link/SerialPorts.h"
#include "support/SimulatedSensor.h"
#include "util/ProgramFolders.h"
#include "util/SerialLink.h"

#include <QDir>
#include <QLineEdit>
#include <memory>
#include <optional>

namespace {

class ConnectDialogReadOutTest : public ProgramWindowsFixture {
protected:
    void TearDown() override
    {
        m_port.Release();
        ProgramWindowsFixture::TearDown();
    }

    // A window whose connection finds the sensor, started here, on port 1 at
    // 19200 baud; its calibration is old enough for a reminder, which is
    // only recorded.
    void OpenWindowOnSensor(SimulatedSensor& sensor)
    {
        ASSERT_TRUE(m_port.Serve(sensor));
        slot = OpenWindow();
        m_port.RecordReminders(Form(slot));
    }

    int slot = 0;

private:
    SensorOnPortOne m_port;
};

TEST_F(ConnectDialogReadOutTest, TheStatusLineTellsTheCalibrationAndEachChannelAsTheyAreRead)
{
    SimulatedSensor sensor(DeviceLumivane4);
    ASSERT_NO_FATAL_FAILURE(OpenWindowOnSensor(sensor));
    QStringList shown;
    {
        ConnectForm connect(Window(slot), &Form(slot));
        connect.SetLoadCalibration(true);
        connect.show();
        // Every text the status line is given while the connection runs, in
        // order; a tick may show the connection's own status in between.
        QObject::connect(&connect, &ConnectForm::StatusTextShown, [&](const QString& text) {
            if (shown.isEmpty() || shown.last() != text)
                shown << text;
        });
        connect.ConnectClicked();
    }
    ASSERT_TRUE(Window(slot).OnPort.IsOwnSensor()) << user.messages().join('\n').toStdString();
    const QStringList readOut{" Loading Calibration", " Loading channel1", " Loading channel2",
                              " Loading channel3", " Loading channel4"};
    qsizetype at = -1;
    for (const QString& text : readOut) {
        at = shown.indexOf(text, at + 1);
        ASSERT_GE(at, 0) << text.toStdString() << " not shown in order: " << shown.join('|').toStdString();
    }
    ClosePort(Window(slot));
}

// The calibration read out of the sensor is kept as a copy in the temporary
// folder. A copy that cannot be written (a folder in its place, or no
// temporary folder could be written when the program started) is told with
// the file and why, the last calibration file stays what it was, and the
// calibration-source box does not read as if the copy were kept.
TEST_F(ConnectDialogReadOutTest, ACalibrationCopyThatCannotBeWrittenIsTold)
{
    SimulatedSensor sensor(DeviceNerio4);
    ASSERT_NO_FATAL_FAILURE(OpenWindowOnSensor(sensor));
    const QString copy =
        temp.filePath("temp" + QString::number(InstanceNumber) + QString::number(slot) + ".cal");
    const QString notKept = "The calibration read from the instrument could not be kept as " + copy + ": ";
    const QString earlier = CalPath("nerio2.cal");
    const struct {
        const char* name;
        bool folderInPlace;
        bool noTemporaryFolder;
        QStringList told;
        QString box;
        QString calFile;
    } cases[] = {
        {"kept", false, false, {}, "Cal: from instrument", copy},
        {"a folder in its place",
         true,
         false,
         {notKept + copy + " is a folder, not a file: nothing was written."},
         "Cal: from instrument (no copy kept)",
         earlier},
        {"no temporary folder",
         false,
         true,
         {notKept + "Keldavine could not write to a temporary folder when it started."},
         "Cal: from instrument (no copy kept)",
         earlier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user.ClearRecords();
        CalFile = earlier;
        QFile::remove(copy);
        QDir().rmdir(copy);
        if (c.folderInPlace) {
            ASSERT_TRUE(QDir().mkdir(copy));
        }
        std::optional<InstanceRegistration> unwritable;
        if (c.noTemporaryFolder) {
            QFile(temp.filePath("file")).open(QIODevice::WriteOnly);
            unwritable.emplace(QStringList{temp.filePath("file/tmp/")});
            ASSERT_EQ(unwritable->Register(), 0);
        }
        {
            ConnectForm connect(Window(slot), &Form(slot));
            connect.SetLoadCalibration(true);
            connect.show();
            connect.ConnectClicked();
        }
        EXPECT_TRUE(Window(slot).OnPort.IsOwnSensor());
        EXPECT_TRUE(InstInfo(slot).CalLoaded);
        EXPECT_EQ(user.messages(), c.told) << user.messages().join('\n').toStdString();
        EXPECT_EQ(qobject_cast<QLineEdit*>(Form(slot).Control("CalSourceBox"))->text(), c.box);
        EXPECT_EQ(CalFile, c.calFile);
        ClosePort(Window(slot));
    }
    QDir().rmdir(copy);
}

// A Corvo sends its calibration as an image: with no temporary folder it can
// write to, the window still reads the image, connects with it and tells
// the copy it could not keep, as it does for a sensor that sends text.
TEST_F(ConnectDialogReadOutTest, ACorvoConnectsWithoutAWritableTemporaryFolder)
{
    SimulatedSensor sensor(DeviceCCorvo);
    sensor.SetSerial("CV190342");
    ASSERT_NO_FATAL_FAILURE(OpenWindowOnSensor(sensor));
    const QString earlier = CalPath("nerio2.cal");
    CalFile = earlier;
    ASSERT_TRUE(QFile(temp.filePath("file")).open(QIODevice::WriteOnly));
    const QString unwritable = temp.filePath("file/tmp/");
    InstanceRegistration refused(QStringList{unwritable});
    ASSERT_EQ(refused.Register(), 0);
    KeepTempFolderForThisRun(unwritable);
    const std::unique_ptr<void, void (*)(void*)> keptFolder(this,
                                                            [](void*) { KeepTempFolderForThisRun({}); });
    user.QueueAnswers({AnswerCancel}); // were the read-out to fail: no second attempt
    {
        ConnectForm connect(Window(slot), &Form(slot));
        connect.SetLoadCalibration(true);
        connect.show();
        connect.ConnectClicked();
    }
    EXPECT_EQ(user.questionTexts().join('\n').toStdString(), "");
    EXPECT_TRUE(Window(slot).OnPort.IsOwnSensor());
    EXPECT_TRUE(InstInfo(slot).CalLoaded);
    ASSERT_TRUE(InstInfo(slot).Calibration);
    EXPECT_EQ(InstInfo(slot).Calibration->SerialNum, "CV190342");
    // One message, naming the window's copy in that folder and why.
    ASSERT_EQ(user.messages().size(), 1) << user.messages().join('\n').toStdString();
    const QString told = user.messages().first();
    EXPECT_TRUE(told.startsWith("The calibration read from the instrument could not be kept as " +
                                unwritable + "temp"))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(".cal: Keldavine could not write to a temporary folder when it started."))
        << told.toStdString();
    EXPECT_EQ(qobject_cast<QLineEdit*>(Form(slot).Control("CalSourceBox"))->text(),
              "Cal: from instrument (no copy kept)");
    EXPECT_EQ(CalFile, earlier);
    EXPECT_FALSE(QFileInfo::exists(unwritable));
    ClosePort(Window(slot));
}

} // namespace
