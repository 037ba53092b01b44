#pragma once
// What a window makes of what its port sends before a sensor there has said
// who it is: the one owner of that decision, driven by named events.
//
// A connection attempt opens port after port and baud rate after baud rate.
// Until a sensor on the opening it is probing says who it is, nothing it sends
// reaches the window's open logs: the received text waits here, and the data
// lines wait in the window's queue (the tick leaves them there). Each opening
// of a port (another port, or the same port at another rate) starts afresh:
// what an earlier opening sent is dropped, text and data lines. What waited
// reaches the logs only when the sensor that answers is their own; when
// another sensor answers, nothing it sends reaches them. However else the
// attempt ends (nobody answered, Stop, a refusal), the logs and their
// unsaved-data state stay as they were.
//
// A port an attempt left open with nobody identified on it (a search that
// found nothing) is nobody's: whatever it sends is shown by the terminal
// only. It reaches no log, queues no data line, counts no dropped line and
// moves none of the window's state, until the port closes or is lost, the
// user names the sensor on it, or the next attempt begins. This holds whether
// or not logs are open.
//
// A window whose logs are closed keeps nothing back: while an attempt
// probes, what arrives goes on as it always did in a window without logs.

#include "util/OperationResult.h"

#include <QString>

class WindowContext;

class LogInputHold {
public:
    enum class State {
        None,         // the port's input goes on as it arrives
        Waiting,      // an attempt probes the port: nobody there has said who they are
        Dropped,      // another sensor than the logs' said who it is: nothing of it is the logs'
        Unidentified, // the attempt is over and nobody said who they are: the port is nobody's
    };

    explicit LogInputHold(WindowContext& window) : m_window(window) {}
    LogInputHold(const LogInputHold&) = delete;
    LogInputHold& operator=(const LogInputHold&) = delete;

    // ---- Events ----
    // A connection attempt begins. Whatever an earlier hold kept back goes.
    void AttemptBegun();
    // The window's port opened at a baud rate. Within an attempt the sensor
    // there has yet to say who it is, and what an earlier opening sent goes;
    // outside one the user opened it naming the sensor, whose input it is.
    void PortOpened();
    // The sensor on the port said who it is, and the window's logs are its
    // own (or the window has none): what waited goes to the raw log as it
    // would have gone there on arrival, and the data lines go on. The result
    // is the raw log's (WindowLogs.h).
    OperationResult OwnSensorIdentified();
    // Another sensor than the one the window's logs belong to said who it
    // is: what waited goes, and whatever it sends until the attempt is over
    // reaches no log.
    void OtherSensorIdentified();
    // The window's port closed, or its device went: what the opening sent and
    // nobody claimed goes.
    void PortClosed();
    // The attempt is over, however it ended.
    void AttemptOver();
    // The window's logs were closed: nothing is kept back for them any more.
    void LogsClosed();
    // The window starts afresh (a new window loads into its slot).
    void Reset();

    // ---- What becomes of the port's input ----
    // Received text: true when it goes on as it arrives (to the raw log
    // while one is open); text that must wait for the logs is kept (the
    // newest ReceivedTextCap characters).
    bool TakeText(const QString& chunk);
    // Whether the window's data lines wait in its queue: the tick does not
    // take them, and a line the full queue drops is nobody's loss yet.
    bool LinesHeld() const;
    // Whether the port is nobody's (State::Unidentified): its lines are
    // shown and nothing more.
    bool PortIsNobodys() const { return m_state == State::Unidentified; }
    // Whether what the port sends now goes to the window's open logs.
    bool LogsTakeInput() const;

    State Current() const { return m_state; }
    // The text waiting for the logs.
    const QString& HeldText() const { return m_heldText; }

private:
    bool LogsOpen() const;
    // What was kept back goes: the text, and the data lines when they waited.
    void DropHeld();

    WindowContext& m_window;
    State m_state = State::None;
    bool m_attempt = false;  // a connection attempt runs
    bool m_portOpen = false; // the port opened and has not closed since
    QString m_heldText;
};
