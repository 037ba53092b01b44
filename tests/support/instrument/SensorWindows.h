#pragma once
// Main-window slots talking to simulated sensors over pseudo-terminals, for
// the tests of commands and replies. TestTick runs the link's part of the
// window's tick as the program does (instrument/link/LinkTick.h): the serial
// input, the reply dispatcher, and the outgoing text sent at the sensor's
// pace, a few characters a tick.

#include "support/SimulatedSensor.h"

#include <QByteArray>
#include <QStringList>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class WindowContext;

// The slot as a test starts and leaves it: a fresh record (with a new, empty
// calibration object and directory queue), no outgoing text, a closed port,
// fresh plot variables with no chart, legend or plot controls, and not in
// use.
void ResetWindow(int window);

// The record of a window connected to a sensor of that type: the sensor is
// the window's (PortOwner::SensorBecameOwn).
void MarkConnected(int window, DeviceType deviceType);

// The window connected on its link's port (a fake link, see
// FakeSerialLink.h): the port open and its sensor the window's.
void ConnectOnPort(WindowContext& window, int port);

// Makes the lines the window's stored reply, as the input side would have
// stored them while the command was pending.
void StoreReply(int window, const QStringList& lines);

// One tick of the window (see above).
void TestTick(int window);

// Ticks the window until its outgoing text has all been sent; false when it
// was not sent within MaxTicksToSend ticks.
constexpr qsizetype MaxTicksToSend = 1000;
bool TickUntilSent(int window);

// Ticks the windows until `done` holds or the time is up.
bool TickUntil(std::initializer_list<int> windows, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// One simulated sensor per model; window i is connected to sensor i.
class SensorWindows {
public:
    explicit SensorWindows(std::initializer_list<DeviceType> models);
    ~SensorWindows();
    SensorWindows(const SensorWindows&) = delete;
    SensorWindows& operator=(const SensorWindows&) = delete;

    bool Started() const { return m_started; }
    QString Error() const { return m_error; }
    SimulatedSensor& Sim(int window) { return *m_sims.at(window); }

    // The bytes the window's sensor received since the last call.
    QByteArray TakeReceived(int window);
    // Waits until the window's sensor received at least `size` new bytes.
    bool WaitForReceived(int window, qsizetype size);

private:
    std::vector<std::unique_ptr<SimulatedSensor>> m_sims;
    std::vector<qsizetype> m_seen;
    std::unique_ptr<ScopedPortTable> m_ports;
    bool m_started = false;
    QString m_error;
};
