// The connect dialog while a connection reads the sensor's calibration out:
// its status line tells the read-out's progress until the dialog closes on
// the connection.

#include "ProgramWindowsFixture.h"

#include "instdialogs/forms/ConnectForm.h"
#include "instrument/connection/CalReminder.h"
#include "instrument/link/SerialPorts.h"
#include "support/SimulatedSensor.h"
#include "util/SerialLink.h"

#include <QLabel>
#include <QTimer>

namespace {

class ConnectDialogReadOutTest : public ProgramWindowsFixture {};

TEST_F(ConnectDialogReadOutTest, TheStatusLineTellsTheCalibrationAndEachChannelAsTheyAreRead)
{
    SimulatedSensor sensor(DeviceLumivane4);
    ASSERT_TRUE(sensor.Start()) << sensor.ErrorText().toStdString();
    ScopedPortTable ports({{1, sensor.DevicePath()}});
    const SerialLinkFactory fakes = InstallSerialLinkFactory({});
    // The sensor's calibration is old enough for the reminder, which waits for a person.
    const CalReminderPresenter reminder =
        InstallCalReminderPresenter([](const QString&, const QString&, double) {});
    SaveSetting("Connection", "Port", PortName(1));
    SaveSetting("Connection", "Baud", "19200");
    const int slot = OpenWindow();
    QStringList shown;
    {
        ConnectForm connect(slot, &Form(slot));
        connect.SetLoadCalibration(true);
        connect.show();
        const auto* status = connect.findChild<QLabel*>(QStringLiteral("StatusBox"));
        ASSERT_TRUE(status);
        // Every text the status line holds while the connection runs; each
        // stays up at least while the sensor's reply is awaited.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (shown.isEmpty() || shown.last() != status->text())
                shown << status->text();
        });
        watch.start();
        connect.ConnectClicked();
        watch.stop();
        shown << status->text();
        shown.removeDuplicates();
    }
    ASSERT_TRUE(InstInfo(slot).Connected) << user.messages().join('\n').toStdString();
    const QStringList readOut{" Loading Calibration", " Loading channel1", " Loading channel2",
                              " Loading channel3", " Loading channel4"};
    const qsizetype first = shown.indexOf(readOut.first());
    ASSERT_GE(first, 0) << shown.join('|').toStdString();
    EXPECT_EQ(shown.mid(first, readOut.size()), readOut) << shown.join('|').toStdString();
    ClosePort(slot);
    InstallSerialLinkFactory(fakes);
    InstallCalReminderPresenter(reminder);
}

} // namespace
