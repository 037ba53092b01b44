// The connect dialog while a connection reads the sensor's calibration out:
// its status line tells the read-out's progress until the dialog closes on
// the connection.

#include "ProgramWindowsFixture.h"
#include "ReminderRecordingView.h"

#include "instdialogs/forms/ConnectForm.h"
#include "instrument/link/SerialPorts.h"
#include "support/SimulatedSensor.h"
#include "util/SerialLink.h"

namespace {

class ConnectDialogReadOutTest : public ProgramWindowsFixture {};

TEST_F(ConnectDialogReadOutTest, TheStatusLineTellsTheCalibrationAndEachChannelAsTheyAreRead)
{
    SimulatedSensor sensor(DeviceLumivane4);
    ASSERT_TRUE(sensor.Start()) << sensor.ErrorText().toStdString();
    ScopedPortTable ports({{1, sensor.DevicePath()}});
    const SerialLinkFactory fakes = InstallSerialLinkFactory({});
    SaveSetting("Connection", "Port", PortName(1));
    SaveSetting("Connection", "Baud", "19200");
    const int slot = OpenWindow();
    ReminderRecordingView reminders(Form(slot)); // the sensor's calibration is old enough for it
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
    ASSERT_TRUE(InstInfo(slot).Connected) << user.messages().join('\n').toStdString();
    const QStringList readOut{" Loading Calibration", " Loading channel1", " Loading channel2",
                              " Loading channel3", " Loading channel4"};
    qsizetype at = -1;
    for (const QString& text : readOut) {
        at = shown.indexOf(text, at + 1);
        ASSERT_GE(at, 0) << text.toStdString() << " not shown in order: " << shown.join('|').toStdString();
    }
    ClosePort(Window(slot));
    InstallSerialLinkFactory(fakes);
}

} // namespace
