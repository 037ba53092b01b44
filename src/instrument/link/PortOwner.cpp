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
    m_window.Queue.DropHeld();
}

void PortOwner::GiveToLogs(qint64 start, qint64 end)
{
    const uint64_t opening = m_window.Record.Files.Opening;
    // Text that follows what the same logs took goes on their run.
    if (m_given.opening == opening && m_given.end == start) {
        m_given.end = end;
        return;
    }
    m_given = {opening, start, end};
}

uint64_t PortOwner::LogsThatTook(const ReceivedSpan& span) const
{
    const uint64_t opening = m_window.Record.Files.Opening;
    if (opening == 0 || m_given.opening != opening)
        return 0;
    return span.Start >= m_given.start && span.End <= m_given.end ? opening : 0;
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
    m_sensor = InstrumentIdentity{};
    // Nothing an earlier opening sent and nobody claimed is the new one's.
    DropHeld();
    m_state = m_attempt ? State::BeingProbed : State::Nobody;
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
    // The held text is the newest of what the port received.
    const QString held = std::exchange(m_heldText, QString());
    OperationResult written;
    if (!held.isEmpty()) {
        GiveToLogs(m_received - held.size(), m_received);
        m_window.Record.UnsavedData = true;
        written = WriteToRawLog(m_window, held);
    }
    // A line whose start was older than the text kept back is not whole in
    // the raw log, and so goes to the calibrated log no more than to it.
    m_window.Queue.ReleaseHeld([this](const ReceivedSpan& span) { return LogsThatTook(span); });
    return written;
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
    // them, raw or calibrated. Its lines go on to the window.
    m_heldText.clear();
    m_window.Queue.ReleaseHeld([](const ReceivedSpan&) { return uint64_t{0}; });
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
    DropHeld();
    // A sensor that said who it is has no logs to be judged by any more: it
    // waits to become the window's (the window handed over to it).
    if (m_state != State::BeingProbed)
        m_state = State::Identified;
}

void PortOwner::Reset()
{
    DropHeld();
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
    const qint64 start = std::exchange(m_received, m_received + chunk.size());
    switch (m_state) {
    case State::LogsSensor:
    case State::OwnSensor:
        if (LogsOpen())
            GiveToLogs(start, m_received);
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
