#include "instrument/link/PortOwner.h"

#include "instrument/WindowContext.h"
#include "instrument/link/InputScan.h"
#include "instrument/link/WindowLogs.h"

#include <utility>

bool PortOwner::LogsOpen() const
{
    return ::LogsOpen(m_window.Record.Files);
}

void PortOwner::DropHeld()
{
    m_heldText.clear();
    if (LinesHeld())
        m_window.Queue.Clear();
}

void PortOwner::AttemptBegun()
{
    DropHeld();
    m_attempt = true;
    m_state = State::BeingProbed;
    m_sensor = InstrumentIdentity{};
}

void PortOwner::PortOpened()
{
    // A line an earlier opening left unfinished is no part of what this one
    // sends.
    m_window.Record.InputBuffer.clear();
    m_window.InputScan = InputScanState{};
    m_heldText.clear();
    m_sensor = InstrumentIdentity{};
    if (!m_attempt) {
        m_state = State::Nobody;
        return;
    }
    // Nothing an earlier opening sent is the new one's, kept back or not.
    m_window.Queue.Clear();
    m_state = State::BeingProbed;
}

void PortOwner::SensorSaidWhoItIs(const InstrumentIdentity& sensor)
{
    if (m_state != State::BeingProbed)
        return;
    m_state = State::Identified;
    m_sensor = sensor;
}

OperationResult PortOwner::OwnSensorIdentified()
{
    if (m_state != State::Identified || !LogsOpen())
        return {};
    m_state = State::LogsSensor;
    const QString held = std::exchange(m_heldText, QString());
    if (held.isEmpty())
        return {};
    m_window.Record.UnsavedData = true;
    return WriteToRawLog(m_window, held);
}

void PortOwner::OtherSensorIdentified()
{
    if (m_state != State::Identified || !LogsOpen())
        return;
    DropHeld();
    m_state = State::OtherSensor;
}

void PortOwner::SensorBecameOwn(const InstrumentIdentity& sensor)
{
    // What waited for the logs' verdict never had it: none of it reaches
    // them, raw or calibrated. In a window without logs its lines go on.
    if (LogsOpen())
        DropHeld();
    m_heldText.clear();
    m_state = State::OwnSensor;
    m_sensor = sensor;
    m_window.InputCounters.DroppedDataLines = 0;
}

void PortOwner::PortClosed()
{
    DropHeld();
    m_state = State::Nobody;
    m_sensor = InstrumentIdentity{};
}

void PortOwner::AttemptOver()
{
    if (!m_attempt)
        return;
    m_attempt = false;
    if (m_state != State::BeingProbed && m_state != State::Identified)
        return;
    // Whatever waited was nobody's the window kept.
    DropHeld();
    if (m_state == State::BeingProbed)
        m_state = State::Nobody;
}

void PortOwner::LogsClosed()
{
    if (m_state != State::BeingProbed && m_state != State::Identified && m_state != State::OtherSensor &&
        m_state != State::LogsSensor)
        return;
    // What was kept back for the logs goes with them (the lines too: logs
    // that are closed no longer say whether they waited, and what another
    // sensor sent while they were open was never anybody's).
    if (LinesHeld())
        m_window.Queue.Clear();
    m_heldText.clear();
    // A sensor that said who it is has no logs to be judged by any more: it
    // waits to become the window's (the window handed over to it).
    if (m_state != State::BeingProbed)
        m_state = State::Identified;
}

void PortOwner::Reset()
{
    m_heldText.clear();
    m_state = State::Nobody;
    m_attempt = false;
    m_sensor = InstrumentIdentity{};
}

bool PortOwner::SensorOnPort() const
{
    return m_state != State::Nobody && m_state != State::BeingProbed;
}

bool PortOwner::HoldsBackText(const QString& chunk)
{
    switch (m_state) {
    case State::LogsSensor:
    case State::OwnSensor:
        return false;
    case State::BeingProbed:
    case State::Identified:
        // A window without logs has nothing to keep it from.
        if (!LogsOpen())
            return false;
        AppendKeepingNewest(m_heldText, chunk);
        return true;
    case State::OtherSensor:
    case State::Nobody:
        return true;
    }
    return true;
}

bool PortOwner::LinesHeld() const
{
    return m_state == State::BeingProbed || m_state == State::Identified || m_state == State::OtherSensor;
}

bool PortOwner::LinesAreOwnSensors() const
{
    return m_state == State::LogsSensor || m_state == State::OwnSensor;
}

bool PortOwner::LogsTakeInput() const
{
    return LinesAreOwnSensors() && LogsOpen();
}
