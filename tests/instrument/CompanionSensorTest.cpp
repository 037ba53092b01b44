// A companion's sensor: the window's own sensor when it opened, there only
// while it is the window's own sensor again (the same model and serial
// number), and the window's commands held to it while a companion's
// operation runs: nothing goes to another sensor or to nobody, and no
// connection is offered for it.

#include "instrument/CompanionSensor.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/instrument/SensorWindows.h"

#include <gtest/gtest.h>

namespace {

constexpr int Slot = 2;

InstrumentIdentity Sensor(DeviceType type, const QString& serial, const QString& firmware = {})
{
    InstrumentIdentity sensor;
    sensor.DeviceType = type;
    sensor.Model = DeviceTypeName(type);
    sensor.Serial = serial;
    sensor.Firmware = firmware;
    return sensor;
}

const InstrumentIdentity A = Sensor(DeviceNerio2, "N20107", "1.2");
const InstrumentIdentity B = Sensor(DeviceLumivane2, "L21044");

// Who the window's port has: A, B, nobody, A having said who it is in an
// attempt that ended without making it the window's, or an attempt running
// that A has just answered.
enum class OnPort {
    A,
    AAgain,
    ACalledOtherwise,
    ASameSerialOtherModel,
    B,
    Nobody,
    AIdentified,
    AttemptFindsA
};

void Put(WindowContext& window, OnPort who)
{
    window.OnPort.AttemptOver();
    window.OnPort.PortClosed();
    switch (who) {
    case OnPort::A:
        window.OnPort.SensorBecameOwn(A);
        break;
    case OnPort::AAgain: // firmware asked again, configuration read anew
        window.OnPort.SensorBecameOwn(Sensor(DeviceNerio2, "N20107", "0"));
        break;
    case OnPort::ACalledOtherwise:
        window.OnPort.SensorBecameOwn(Sensor(DeviceNerio2, " n20107 "));
        break;
    case OnPort::ASameSerialOtherModel:
        window.OnPort.SensorBecameOwn(Sensor(DeviceNerio4, "N20107"));
        break;
    case OnPort::B:
        window.OnPort.SensorBecameOwn(B);
        break;
    case OnPort::Nobody:
        break;
    case OnPort::AIdentified:
        window.OnPort.AttemptBegun();
        window.OnPort.SensorSaidWhoItIs(A);
        window.OnPort.AttemptOver();
        break;
    case OnPort::AttemptFindsA:
        window.OnPort.AttemptBegun();
        window.OnPort.SensorSaidWhoItIs(A);
        break;
    }
}

class CompanionSensorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWindow(Slot);
        window.Link().SetCommPort(1);
        window.Link().SetPortOpen(true);
        window.Record.Instrument = A;
        window.SetView(&view);
    }
    void TearDown() override
    {
        window.SetView(nullptr);
        ResetWindow(Slot);
    }

    struct CountingView : WindowView {
        int ShowConnectDialog() override
        {
            ++connectDialogs;
            return AnswerCancel;
        }
        int connectDialogs = 0;
    };

    ScopedFakeSerialLinks links;
    FakeUserServices user;
    WindowContext& window = Window(Slot);
    CountingView view;
};

TEST(SameSensorTest, TheSameModelAndSerialNumberAsTheSensorSaysThem)
{
    const struct {
        const char* what;
        InstrumentIdentity other;
        bool same;
    } cases[] = {
        {"the same", Sensor(DeviceNerio2, "N20107"), true},
        {"other letters' case and blanks", Sensor(DeviceNerio2, " n20107"), true},
        {"another firmware and configuration",
         [] {
             InstrumentIdentity sensor = Sensor(DeviceNerio2, "N20107", "0");
             sensor.Config = "F";
             return sensor;
         }(),
         true},
        {"another serial number", Sensor(DeviceNerio2, "N20108"), false},
        {"another model", Sensor(DeviceNerio4, "N20107"), false},
        {"no serial number", Sensor(DeviceNerio2, ""), false},
        {"a serial number that reads unknown", Sensor(DeviceNerio2, "unknown"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsSameSensor(A, c.other), c.same);
        EXPECT_EQ(IsSameSensor(c.other, A), c.same);
    }
    // Two sensors named by hand, with no serial number, are told apart by
    // their model only.
    EXPECT_TRUE(IsSameSensor(Sensor(DeviceNerio2, ""), Sensor(DeviceNerio2, "Unknown")));
    EXPECT_FALSE(IsSameSensor(Sensor(DeviceNerio2, ""), Sensor(DeviceNerio4, "")));
    EXPECT_EQ(SensorName(A), "Nerio-2 N20107");
    EXPECT_EQ(SensorName(Sensor(DeviceLumivane6, " unknown ")), "Lumivane-6");
}

// Opened while A was the window's: there whenever A is the window's own
// sensor again, whatever else it says of itself; else it says why not.
TEST_F(CompanionSensorTest, ThereOnlyWhileItIsTheWindowsOwnSensor)
{
    Put(window, OnPort::A);
    const CompanionSensor companion(window);
    ASSERT_TRUE(companion.Known());
    EXPECT_EQ(companion.Name(), "Nerio-2 N20107");
    const QString notConnected = "The Nerio-2 N20107 is not connected.";
    const struct {
        OnPort now;
        bool there;
        QString absence;
    } cases[] = {
        {OnPort::A, true, ""},
        {OnPort::Nobody, false, notConnected},
        {OnPort::B, false,
         "This dialog belongs to the Nerio-2 N20107; the window now holds another sensor, the Lumivane-2 "
         "L21044."},
        {OnPort::AIdentified, false, notConnected},
        {OnPort::AttemptFindsA, false, notConnected},
        {OnPort::AAgain, true, ""},
        {OnPort::ACalledOtherwise, true, ""},
        {OnPort::ASameSerialOtherModel, false,
         "This dialog belongs to the Nerio-2 N20107; the window now holds another sensor, the Nerio-4 "
         "N20107."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.now));
        Put(window, c.now);
        EXPECT_EQ(companion.There(), c.there);
        EXPECT_EQ(companion.Gone(), !c.there);
        EXPECT_EQ(window.OnPort.IsOwnSensor(A), c.there);
        EXPECT_EQ(companion.AbsenceText(), c.absence);
    }

    // Opened with no sensor of the window's own: none of its own, never gone.
    Put(window, OnPort::AIdentified);
    const CompanionSensor without(window);
    EXPECT_FALSE(without.Known());
    for (const OnPort now : {OnPort::A, OnPort::B, OnPort::Nobody}) {
        Put(window, now);
        EXPECT_FALSE(without.There());
        EXPECT_FALSE(without.Gone());
    }
}

// While a companion's operation for A runs, the window's commands reach A
// only: nothing is sent or queued for another sensor or for nobody, and no
// connect dialog is offered; without an operation (or once it ended) the
// commands go as ever, offering the connect dialog on an unconnected window.
TEST_F(CompanionSensorTest, AnOperationHoldsTheWindowsCommandsToItsSensor)
{
    const struct {
        OnPort now;
        bool held; // an operation for A runs
        bool sent;
        int connectDialogs;
    } cases[] = {
        {OnPort::A, true, true, 0},
        {OnPort::B, true, false, 0},
        {OnPort::Nobody, true, false, 0},
        {OnPort::AIdentified, true, false, 0},
        {OnPort::B, false, true, 0},
        {OnPort::Nobody, false, false, 1},
        {OnPort::AIdentified, false, true, 0},
        // The attempt's own traffic: the probe, and a read-back connecting
        // again.
        {OnPort::AttemptFindsA, true, true, 0},
    };
    Put(window, OnPort::A);
    const CompanionSensor companion(window);
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(static_cast<int>(c.now)).arg(c.held).toStdString());
        Put(window, c.now);
        window.OutgoingText.clear();
        view.connectDialogs = 0;
        {
            std::optional<CompanionOperation> operation;
            if (c.held)
                operation.emplace(window, companion);
            EXPECT_EQ(SendInstrumentCommand("DIR", window), c.sent);
            QueueToInstrument(window, QStringLiteral("Y\r"));
            EXPECT_EQ(window.OutgoingText, c.sent ? "DIR\rY\r" : c.held ? "" : "Y\r");
            EXPECT_EQ(view.connectDialogs, c.connectDialogs);
        }
        EXPECT_FALSE(window.OperationSensor.has_value()) << "the operation ended";
    }

    // A companion without a sensor of its own holds nothing.
    Put(window, OnPort::Nobody);
    const CompanionSensor without(window);
    Put(window, OnPort::B);
    window.OutgoingText.clear();
    {
        const CompanionOperation operation(window, without);
        EXPECT_TRUE(SendInstrumentCommand("DIR", window));
    }
    EXPECT_EQ(window.OutgoingText, "DIR\r");
}

} // namespace
