#pragma once
// A simulated sensor served on port 1 at 19200 baud over real serial links,
// and the windows' calibration reminders noted instead of shown (the test
// calibrations are old enough for one, and the dialog would wait for a
// person). Release, or the destructor, gives the windows' links, the link
// factory and the port table back; it must run before the windows are
// discarded.
//
//     ASSERT_TRUE(port.Serve(sensor));
//     slot = OpenWindow();
//     port.RecordReminders(Form(slot));

#include "ReminderRecordingView.h"
#include "instrument/WindowContext.h"
#include "instrument/link/SerialPorts.h"
#include "mainwindows/MainWindowSlots.h"
#include "support/SimulatedSensor.h"
#include "util/SerialLink.h"
#include "util/SettingsStore.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

class SensorOnPortOne {
public:
    SensorOnPortOne() = default;
    ~SensorOnPortOne() { Release(); }
    SensorOnPortOne(const SensorOnPortOne&) = delete;
    SensorOnPortOne& operator=(const SensorOnPortOne&) = delete;

    // The sensor starts serving, port 1 leads to it, and the connection
    // settings name port 1 at 19200 baud.
    ::testing::AssertionResult Serve(SimulatedSensor& sensor)
    {
        if (!sensor.Start())
            return ::testing::AssertionFailure() << sensor.ErrorText().toStdString();
        m_ports = std::make_unique<ScopedPortTable>(QMap<int, QString>{{1, sensor.DevicePath()}});
        if (!m_fakes)
            m_fakes = InstallSerialLinkFactory({});
        SaveSetting("Connection", "Port", PortName(1));
        SaveSetting("Connection", "Baud", "19200");
        return ::testing::AssertionSuccess();
    }

    // The form's window notes its reminders from now on (one window at a time).
    void RecordReminders(MainForm& form) { m_reminders = std::make_unique<ReminderRecordingView>(form); }
    // For a test that closes the window itself.
    void ForgetWindow() { m_reminders.reset(); }

    void Release()
    {
        if (m_fakes) {
            for (int slot = 0; slot < MainWindowSlotCount; ++slot)
                Window(slot).ReleaseLink();
            InstallSerialLinkFactory(*m_fakes);
            m_fakes.reset();
        }
        m_reminders.reset();
        m_ports.reset();
    }

private:
    std::unique_ptr<ScopedPortTable> m_ports;
    std::optional<SerialLinkFactory> m_fakes;
    std::unique_ptr<ReminderRecordingView> m_reminders;
};
