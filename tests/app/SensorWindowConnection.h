#pragma once
// A main window connected to a simulated sensor as the user connects it:
// through the connect dialog, on port 1 at 19200 baud, with "Load
// Calibration From Instrument" ticked. While it lives the windows talk over
// real serial links and the window notes the calibration reminder instead of
// waiting for a person (the test calibrations are old enough for it); Release
// closes the window's port and gives all of that back, and must run before
// the windows are discarded.
//
//     SimulatedSensor& sensor = connection.Make(DeviceLumivane6);
//     sensor.SetSerial("LV6-1");
//     ASSERT_TRUE(connection.Connect(slot, &Form(slot)));

#include "ReminderRecordingView.h"
#include "instdialogs/forms/ConnectForm.h"
#include "instrument/WindowContext.h"
#include "instrument/link/SerialPorts.h"
#include "support/SimulatedSensor.h"
#include "util/SerialLink.h"
#include "util/SettingsStore.h"
#include "mainwindows/MainWindowSlots.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

class SensorWindowConnection {
public:
    SensorWindowConnection() = default;
    ~SensorWindowConnection() { Release(); }
    SensorWindowConnection(const SensorWindowConnection&) = delete;
    SensorWindowConnection& operator=(const SensorWindowConnection&) = delete;

    // The sensor, not yet serving: set it up, then Connect.
    SimulatedSensor& Make(DeviceType type)
    {
        m_sensor = std::make_unique<SimulatedSensor>(type);
        return *m_sensor;
    }
    SimulatedSensor& Sensor() { return *m_sensor; }

    ::testing::AssertionResult Connect(int slot, QWidget* owner)
    {
        if (!m_sensor->Start())
            return ::testing::AssertionFailure() << m_sensor->ErrorText().toStdString();
        m_slot = slot;
        m_ports = std::make_unique<ScopedPortTable>(QMap<int, QString>{{1, m_sensor->DevicePath()}});
        if (!m_fakes)
            m_fakes = InstallSerialLinkFactory({});
        m_reminders.reset();
        if (MainForm* form = MainFormOf(slot))
            m_reminders = std::make_unique<ReminderRecordingView>(*form);
        SaveSetting("Connection", "Port", PortName(1));
        SaveSetting("Connection", "Baud", "19200");
        ConnectForm connect(Window(slot), owner);
        connect.SetLoadCalibration(true);
        connect.ConnectClicked();
        if (!Window(slot).Record.Connected)
            return ::testing::AssertionFailure() << "the window did not connect";
        return ::testing::AssertionSuccess();
    }

    // The window's reminder recording ends, for a test that closes the
    // window itself.
    void ForgetWindow() { m_reminders.reset(); }

    void Release()
    {
        if (m_slot >= 0 && Window(m_slot).Record.Connected)
            ClosePort(Window(m_slot));
        m_slot = -1;
        if (m_fakes) {
            for (int slot = 0; slot < MainWindowSlotCount; ++slot)
                Window(slot).ReleaseLink();
            InstallSerialLinkFactory(*m_fakes);
            m_fakes.reset();
        }
        m_reminders.reset();
        m_ports.reset();
        m_sensor.reset();
    }

private:
    std::unique_ptr<SimulatedSensor> m_sensor;
    std::unique_ptr<ScopedPortTable> m_ports;
    std::optional<SerialLinkFactory> m_fakes;
    std::unique_ptr<ReminderRecordingView> m_reminders;
    int m_slot = -1;
};
