// The main window's calibrate command and the calibration dialog it opens,
// wired as the program wires them: its questions and refusals, the sensor's
// set-up and clean-up on a simulated sensor, the lines the tick hands over,
// and a main window that closes while a procedure waits.

#include "ProgramWindowsFixture.h"

#include "calprocedures/forms/CalMasterForm.h"
#include "instdialogs/forms/ConnectForm.h"
#include "instrument/connection/CalReminder.h"
#include "instrument/link/SerialPorts.h"
#include "support/SimulatedSensor.h"
#include "util/SerialLink.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTimer>

namespace {

using namespace std::chrono_literals;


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
        ProgramWindowsFixture::TearDown();
    }

    // A window whose calibration is the test file, unconnected.
    int WindowWithCalibration(const char* file)
    {
        const int slot = OpenWindow();
        CalibrationDataClass& calibration = EnsureCalibration(InstInfo(slot));
        EXPECT_TRUE(calibration.SetSourceFile(TestDataPath(QStringLiteral("cal/") + QLatin1String(file))).ok);
        InstInfo(slot).Instrument.DeviceType = calibration.DeviceType;
        InstInfo(slot).CalLoaded = true;
        return slot;
    }
};

// On the simulated sensor: a Lumivane-6 is asked for its fluorescence
// settings before the procedures' set-up, and gets them back at the end.
TEST_F(CalibrateCommandTest, ALumivane6IsSetUpAndRestoredOnTheSensor)
{
    SimulatedSensor sensor(DeviceLumivane6);
    ASSERT_TRUE(sensor.Start()) << sensor.ErrorText().toStdString();
    ScopedPortTable ports({{1, sensor.DevicePath()}});
    const SerialLinkFactory fakes = InstallSerialLinkFactory({});
    // The test calibration is old enough for the reminder, which waits for a person.
    const CalReminderPresenter reminder =
        InstallCalReminderPresenter([](const QString&, const QString&, double) {});
    SaveSetting("Connection", "Port", PortName(1));
    SaveSetting("Connection", "Baud", "19200");
    const int slot = OpenWindow();
    {
        ConnectForm connect(slot, &Form(slot));
        connect.SetLoadCalibration(true);
        connect.ConnectClicked();
    }
    ASSERT_TRUE(InstInfo(slot).Connected) << user.messages().join('\n').toStdString();
    const int before = int(sensor.Commands().size());

    user.QueueAnswers({AnswerYes});
    Form(slot).CalibrateCommand();
    QApplication::processEvents();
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
    ClosePort(slot);
    InstallSerialLinkFactory(fakes);
    InstallCalReminderPresenter(reminder);
}

} // namespace
