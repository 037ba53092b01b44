// Whether a port can be opened: the connect dialog lists the ports that pass.

#include "support/instrument/RecordingWindowView.h"

#include "instrument/WindowContext.h"
#include "instrument/link/SerialPorts.h"
#include "support/FakeSerialLink.h"
#include "support/SimulatedSensor.h"

#include <gtest/gtest.h>

namespace {

// A port counts as available when it opens or when the refusal only says that it is open already,
// be it in this program or in another one.
TEST(SerialPortsTest, APortIsAvailableWhenItOpensOrIsOpenAlready)
{
    ScopedFakeSerialLinks links({1, 2, 3, 4});
    links.SetPortPresent(4, false);
    links.SetPortInUseElsewhere(2, true);
    WindowContext& window = Window(1);
    window.ResetForNewWindow();
    window.Link().SetCommPort(3);
    window.Link().SetPortOpen(true);

    struct Case {
        int16_t port;
        bool available;
    };
    // Port 1 simply opens, port 2 is held by another program, port 3 by the window itself. Port 4
    // was taken away above, and port 9 was not in the list given to the fake links.
    for (const Case& c : {Case{1, true}, Case{2, true}, Case{3, true}, Case{4, false}, Case{9, false}}) {
        const int linksBefore = links.LinksMade();
        EXPECT_EQ(IsPortAvailable(c.port), c.available) << c.port;
        // The test opens a link of its own and leaves nothing open behind it.
        EXPECT_EQ(links.LinksMade(), linksBefore + 1) << c.port;
        // Port 3 is exempt because the window holds it open throughout; for the others an open
        // port here would mean that the check kept its link open.
        EXPECT_FALSE(links.IsPortOpen(c.port) && c.port != 3) << c.port;
    }
    // The window's own connection is not disturbed by testing its port.
    EXPECT_TRUE(window.Link().PortOpen());
    EXPECT_TRUE(links.IsPortOpen(3));
    window.ResetForNewWindow();
}

TEST(SerialPortsTest, AnyOtherRefusalMakesThePortAbsent)
{
    ScopedFakeSerialLinks links({1});
    for (int number : {SerialErrorHardwareUnavailable, SerialErrorSetCommState, SerialErrorInvalidPort}) {
        // The link the test makes refuses to open.
        const auto factory = InstallSerialLinkFactory([&links, number]() -> std::unique_ptr<SerialLink> {
            // The link shares the port list in which port 1 exists, so the queued error is the
            // only reason for it not to open.
            auto link = std::make_unique<FakeSerialLink>(links.Ports());
            link->FailNextOpen(number);
            return link;
        });
        EXPECT_FALSE(IsPortAvailable(1)) << number;
        // The previous factory goes back in before the next round and before the last check, which
        // needs a link that opens.
        InstallSerialLinkFactory(factory);
    }
    // The same port passes with ordinary links, so the refusals above came from the error numbers
    // and not from the port.
    EXPECT_TRUE(IsPortAvailable(1));
}

TEST(SerialPortsTest, ThePortOfASimulatedSensorIsAvailable)
{
    SimulatedSensor sim(DeviceLumivane4);
    ASSERT_TRUE(sim.Start()) << sim.ErrorText().toStdString();
    ScopedPortTable ports({{2, sim.DevicePath()}});
    EXPECT_TRUE(IsPortAvailable(2));
    // The port table has an entry for port 2 only.
    EXPECT_FALSE(IsPortAvailable(3));
    // And free again for the window that connects.
    SerialLink& link = WindowSerialPort(0);
    link.SetCommPort(2);
    EXPECT_NO_THROW(link.SetPortOpen(true));
    // Now the window holds the port, so this is the "open already" case on a real device.
    EXPECT_TRUE(IsPortAvailable(2));
    ResetInstrumentRecordForWindow(0);
}

} // namespace

namespace {

TEST(SerialPortsTest, PortNamesShowTheDeviceBesideTheNumber)
{
    ScopedFakeSerialLinks links({1, 3});
    EXPECT_EQ(PortName(1), "Com 1 (/dev/fake1)");
    // Port 2 is not among the fake ports, so there is no device to name and the number stands
    // alone.
    EXPECT_EQ(PortName(2), "Com 2");
    for (const QString& name : {PortName(3), QStringLiteral("Com 3"), QStringLiteral("Com3")})
        EXPECT_EQ(PortNumberFromName(name), 3) << name.toStdString();
    // The number is the one after "Com", not the 3 at the end of the device path, and the port
    // need not exist.
    EXPECT_EQ(PortNumberFromName("Com 12 (/dev/ttyUSB3)"), 12);
    EXPECT_EQ(PortNumberFromName("Com"), 0);
}

TEST(SerialPortsTest, OpenPortOpensAtTheBaudRateOrSaysWhyNot)
{
    ScopedFakeSerialLinks links({1, 2, 3});
    links.SetPortInUseElsewhere(2, true);
    WindowContext& window = Window(1);
    window.ResetForNewWindow();
    QString error;
    ASSERT_EQ(OpenPort(window, 1, 19200, error), 0) << error.toStdString();
    FakeSerialLink& link = AsFake(window.Link());
    // These bytes wait unread on port 1; without the clearing they would pass for input from port
    // 3.
    link.Receive("stale");
    // Opening again moves the open port to another one, with its input emptied.
    ASSERT_EQ(OpenPort(window, 3, 4800, error), 0);
    EXPECT_EQ(window.Link().CommPort(), 3);
    EXPECT_EQ(link.AppliedSettings(), (QStringList{"19200,N,8,1", "4800,N,8,1"}));
    EXPECT_FALSE(links.IsPortOpen(1));
    EXPECT_EQ(window.Link().InBufferCount(), 0);

    EXPECT_EQ(OpenPort(window, 2, 9600, error), SerialErrorPortAlreadyOpen);
    EXPECT_FALSE(error.isEmpty());
    // Emptied so that the next check cannot pass on the text of the first refusal.
    error.clear();
    EXPECT_EQ(OpenPort(window, 9, 9600, error), SerialErrorInvalidPort);
    EXPECT_FALSE(error.isEmpty());
    // The window was open on port 3 before the two refusals, so a failed OpenPort leaves it with
    // no open port rather than with its old one.
    EXPECT_FALSE(window.Link().PortOpen());
    window.ResetForNewWindow();
}

TEST(SerialPortsTest, ClosePortLeavesTheWindowUnconnected)
{
    ScopedFakeSerialLinks links({1});
    RecordingWindowView hooks{2};
    WindowContext& window = Window(2);
    window.ResetForNewWindow();
    QString error;
    ASSERT_EQ(OpenPort(window, 1, 9600, error), 0);
    // The record is made to look like that of a connected, sampling window, so that each check
    // after ClosePort sees a value that had to change.
    window.Record.CommPort = 1;
    window.OnPort.SensorBecameOwn(window.Record.Instrument);
    window.Record.State = StateSampling;
    ClosePort(Window(2));
    EXPECT_FALSE(window.Link().PortOpen());
    EXPECT_EQ(window.Record.CommPort, 0);
    EXPECT_FALSE(window.OnPort.SensorOnPort());
    EXPECT_EQ(window.Record.State, StateNoConnection);
    EXPECT_EQ(hooks.calls, QStringList{"menus 2"});
    // A closed port closes quietly.
    ClosePort(window);
    // The second close throws nothing, yet it still calls the view once more, which takes the
    // count from one to two.
    EXPECT_EQ(hooks.calls.size(), 2);
}

} // namespace
