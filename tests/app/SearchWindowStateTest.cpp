// A main window whose Nerio-2 is connected and stopped searches again (This
// Window) while port 1 streams the records of a device that never says who
// it is, as the user does it through the Connect menu and the connect
// dialog. While the search probes that port, the window shows that it
// searches, offers Start and keeps its sampling panels grey: the streaming
// device is not its sensor. Stop leaves it without a connection.

#include "ProgramWindowsFixture.h"

#include "instdialogs/forms/ConnectForm.h"
#include "instrument/link/SerialPorts.h"
#include "support/FormCheck.h"
#include "support/ModalDriver.h"
#include "support/SimulatedSensorLines.h"
#include "support/WhenReady.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using SearchWindowStateTest = ProgramWindowsFixture;

// What the main window shows of its sensor: the status box and the status
// bar's first panel, the Start/Stop button, and whether the Elapsed Time,
// Depth, Voltage, Temp. and Start Time panels look live.
std::string WindowShows(MainForm& form)
{
    const QString box = qobject_cast<QLineEdit*>(form.Control(QStringLiteral("Status_Box")))->text();
    const QString panel = form.findChild<QLabel*>(QStringLiteral("StatusPanel_1"))->text();
    const bool start = form.Control(QStringLiteral("Start_Button"))->isVisibleTo(&form);
    const bool stop = form.Control(QStringLiteral("Stop_Button"))->isVisibleTo(&form);
    QStringList live;
    for (int index = 2; index <= 6; ++index) {
        if (form.findChild<QLabel*>(QStringLiteral("StatusPanel_%1").arg(index))->isEnabled())
            live << QString::number(index);
    }
    return QStringLiteral("\"%1\" / \"%2\" / %3%4 / live panels: %5")
        .arg(box, panel, start ? QStringLiteral("Start") : QString(),
             stop ? QStringLiteral("Stop") : QString(),
             live.isEmpty() ? QStringLiteral("none") : live.join(u','))
        .toStdString();
}

TEST_F(SearchWindowStateTest, AStreamingPortBeingSearchedIsNotTheWindowsSensor)
{
    const int slot = OpenWindow();
    MainForm& form = Form(slot);
    WindowContext& window = Window(slot);
    // The window's Nerio-2 N20918, connected on port 2 and stopped.
    window.Link().SetCommPort(2);
    window.Link().SetPortOpen(true);
    window.Record.CommPort = 2;
    window.Record.Instrument.DeviceType = DeviceNerio2;
    window.Record.Instrument.Model = DeviceTypeName(DeviceNerio2);
    window.Record.Instrument.Serial = QStringLiteral("N20918");
    window.OnPort.SensorBecameOwn(window.Record.Instrument);
    AsFake(window.Link()).Receive("Stopped\r\n");
    ASSERT_TRUE(
        PollUntil([&] { return window.Record.ShownState == StateStopped; }, std::chrono::seconds(10)));
    ASSERT_EQ(WindowShows(form), "\"Stopped\" / \"Stopped\" / Start / live panels: none");

    // The device on port 1 streams a record every 20 ms while its port is open.
    int sequence = 0;
    QTimer streaming;
    QObject::connect(&streaming, &QTimer::timeout, [&] {
        SerialLink& link = window.Link();
        if (link.PortOpen() && link.CommPort() == 1)
            AsFake(link).Receive(SensorLines::WireLines(
                {SensorLines::DataLine(DeviceLumivane2, ++sequence, 1'700'000'000'000)}));
    });
    streaming.start(20);

    // Once port 1 has streamed for half a second of its probe, the user
    // looks at the window, then presses Stop.
    std::string during;
    const WhenReady looked(
        [&] { return window.Link().CommPort() == 1 && sequence >= 25; },
        [&] {
            during = WindowShows(form);
            form.resize(1000, 700);
            EXPECT_EQ(LayoutFaults(&form).join(u'\n').toStdString(), "");
            EXPECT_FALSE(
                SaveFormPicture(&form, QStringLiteral("MainForm_searching_streaming_port")).isEmpty());
            auto* stop =
                QApplication::activeModalWidget()->findChild<QAbstractButton*>(QStringLiteral("Cancel"));
            ASSERT_TRUE(stop);
            EXPECT_EQ(stop->text(), "Stop");
            stop->click();
        });
    std::string after;
    const ModalStep search = OnNextModal([&](QDialog* dialog) {
        dialog->findChild<QAbstractButton*>(QStringLiteral("AutoDetect"))->click();
        after = WindowShows(form);
        dialog->reject();
    });
    user.QueueAnswers({AnswerYes}); // This Window
    Choose(slot, "Connect_menu");
    streaming.stop();

    ASSERT_TRUE(looked.Done());
    EXPECT_EQ(during, "\" Searching\" / \" Searching\" / Start / live panels: none");
    EXPECT_EQ(after, "\"No Connection\" / \"No Connection\" / Start / live panels: none");
    EXPECT_EQ(user.messages(), QStringList());
    EXPECT_FALSE(window.Link().PortOpen());
}

} // namespace
