#include "instrument/link/LogInputHold.h"

#include "instrument/WindowContext.h"
#include "instrument/link/InputScan.h"
#include "instrument/link/WindowLogs.h"

#include <utility>

bool LogInputHold::LogsOpen() const
{
    return ::LogsOpen(m_window.Record.Files);
}

void LogInputHold::DropHeld()
{
    m_heldText.clear();
    if (LinesHeld())
        m_window.Queue.Clear();
}

void LogInputHold::AttemptBegun()
{
    DropHeld();
    m_attempt = true;
    m_state = State::Waiting;
}

void LogInputHold::PortOpened()
{
    // Nothing an earlier opening sent is the new one's, kept back or not.
    m_heldText.clear();
    m_window.Queue.Clear();
    m_portOpen = true;
    m_state = m_attempt ? State::Waiting : State::None;
}

OperationResult LogInputHold::OwnSensorIdentified()
{
    if (m_state != State::Waiting)
        return {};
    m_state = State::None;
    const QString held = std::exchange(m_heldText, QString());
    if (held.isEmpty() || !LogsOpen())
        return {};
    m_window.Record.UnsavedData = true;
    return WriteToRawLog(m_window, held);
}

void LogInputHold::OtherSensorIdentified()
{
    if (m_state != State::Waiting)
        return;
    m_heldText.clear();
    // Without logs there is nothing to keep it from (the window shows a
    // file of the earlier sensor's).
    m_state = LogsOpen() ? State::Dropped : State::None;
}

void LogInputHold::PortClosed()
{
    DropHeld();
    m_portOpen = false;
    // Within an attempt the next opening decides; outside one nothing is
    // left to keep back.
    if (!m_attempt)
        m_state = State::None;
}

void LogInputHold::AttemptOver()
{
    if (!m_attempt)
        return;
    m_attempt = false;
    if (m_state == State::None)
        return;
    DropHeld();
    // Neither the logs' own sensor nor one the window was handed to answered
    // on the port still open: whatever it sends is nobody's, and so are the
    // lines it sent that the tick has not taken yet.
    if (m_portOpen) {
        m_window.Queue.Clear();
        m_state = State::Unidentified;
        return;
    }
    m_state = State::None;
}

void LogInputHold::LogsClosed()
{
    if (m_state != State::Waiting && m_state != State::Dropped)
        return;
    // What was kept back for the logs goes with them (the lines too: logs
    // that are closed no longer say whether they waited).
    m_heldText.clear();
    m_window.Queue.Clear();
    // The sensor that answered owns the window now; one still to answer has
    // nothing kept back from a window without logs.
    if (m_state == State::Dropped)
        m_state = State::None;
}

void LogInputHold::Reset()
{
    m_heldText.clear();
    m_state = State::None;
    m_attempt = false;
    m_portOpen = false;
}

bool LogInputHold::TakeText(const QString& chunk)
{
    switch (m_state) {
    case State::None:
        return true;
    case State::Waiting:
        // A window without logs has nothing to keep it from.
        if (!LogsOpen())
            return true;
        AppendKeepingNewest(m_heldText, chunk);
        return false;
    case State::Dropped:
    case State::Unidentified:
        return false;
    }
    return false;
}

bool LogInputHold::LinesHeld() const
{
    return (m_state == State::Waiting && LogsOpen()) || m_state == State::Dropped;
}

bool LogInputHold::LogsTakeInput() const
{
    return m_state == State::None && LogsOpen();
}
