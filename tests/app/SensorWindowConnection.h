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

#include "SensorOnPortOne.h"
#include "instdialogs/forms/ConnectForm.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowSlots.h"
#include "support/SimulatedSensor.h"

#include <gtest/gtest.h>
#include <memory>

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

    // With loadCalibration false, the window's own calibration is checked
    // against the sensor instead of reading the sensor's out.
    ::testing::AssertionResult Connect(int slot, QWidget* owner, bool loadCalibration = true)
    {
        if (::testing::AssertionResult served = Attempt(slot, owner, loadCalibration, false); !served)
            return served;
        if (!Window(slot).OnPort.IsOwnSensor())
            return ::testing::AssertionFailure() << "the window did not connect";
        return ::testing::AssertionSuccess();
    }

    // The same through Search: the search finds the sensor on port 1 (or
    // nobody, as the sensor answers). What the window asks comes from the
    // user's answers.
    ::testing::AssertionResult Search(int slot, QWidget* owner) { return Attempt(slot, owner, true, true); }

    // The window's reminder recording ends, for a test that closes the
    // window itself.
    void ForgetWindow() { m_port.ForgetWindow(); }

    void Release()
    {
        if (m_slot >= 0 && Window(m_slot).OnPort.IsOwnSensor())
            ClosePort(Window(m_slot));
        m_slot = -1;
        m_port.Release();
        m_sensor.reset();
    }

private:
    // The sensor serves, and the connect dialog's Connect or Search runs.
    ::testing::AssertionResult Attempt(int slot, QWidget* owner, bool loadCalibration, bool search)
    {
        if (::testing::AssertionResult served = m_port.Serve(*m_sensor); !served)
            return served;
        m_slot = slot;
        m_port.ForgetWindow();
        if (MainForm* form = MainFormOf(slot))
            m_port.RecordReminders(*form);
        ConnectForm connect(Window(slot), owner);
        connect.SetLoadCalibration(loadCalibration);
        if (search)
            connect.SearchClicked();
        else
            connect.ConnectClicked();
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<SimulatedSensor> m_sensor;
    SensorOnPortOne m_port;
    int m_slot = -1;
};
