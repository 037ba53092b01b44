#pragma once
// Who is on a window's port, as the window knows it: the one answer every
// display, message, question and the input side ask. It changes only through
// the named events below; nothing else keeps a flag of its own about it.
//
// Who it can be:
//   - nobody: the port is closed, or nobody on it has said who they are and
//     no attempt is probing it (a search that found nobody left it open, a
//     reset opened it). What such a port sends is shown by the terminal only:
//     it reaches no log, queues no data line, counts no dropped line and
//     moves none of the window's state.
//   - being probed: a connection attempt opened the port and nobody there has
//     said who they are yet.
//   - a sensor that said who it is: an attempt identified it, and it has not
//     become the window's. Whether what it sends reaches the window's open
//     logs depends on whose logs they are: its own (the same sensor
//     connecting again), another's (nothing of it is theirs), or undecided.
//   - the window's sensor: a connection completed, or the user named the
//     model on the port. Only its lines are the window's: they alone set the
//     window's last samples, its panels and the time data last arrived.
//
// What a port sends before its sensor is known waits here: the received text
// (while logs are open) and the data lines (in the window's queue, which the
// tick then leaves). Each opening of a port within an attempt starts afresh:
// what an earlier opening sent is dropped. What waited reaches the logs only
// when the sensor that answers is the logs' own; when another sensor
// answers, nothing it sends reaches them. However else an attempt ends
// (nobody answered, Stop, a refusal), the logs, their unsaved-data state and
// the window's last samples stay as they were.

#include "util/InstUtils.h"
#include "util/OperationResult.h"

#include <QString>

class WindowContext;

class PortOwner {
public:
    enum class State {
        Nobody,      // nobody the window knows is on the port
        BeingProbed, // an attempt probes the port: nobody there has said who they are
        Identified,  // a sensor said who it is; its input waits (for the logs' verdict, or for it to
                     // become the window's)
        LogsSensor,  // a sensor said who it is, and the window's open logs are its own
        OtherSensor, // a sensor said who it is, and the window's open logs are another's
        OwnSensor,   // the window's sensor
    };

    explicit PortOwner(WindowContext& window) : m_window(window) {}
    PortOwner(const PortOwner&) = delete;
    PortOwner& operator=(const PortOwner&) = delete;

    // ---- Events ----
    // A connection attempt begins: nobody is known on the port until someone
    // says who they are. Whatever an earlier attempt kept back goes.
    void AttemptBegun();
    // The window's port opened at a baud rate. Within an attempt what an
    // earlier opening sent goes, kept back or queued. Outside one, nobody has
    // said who they are, and the lines the tick has yet to take stay queued:
    // they are already in the raw log, and go on to the calibrated one.
    void PortOpened();
    // The sensor on the port being probed said who it is.
    void SensorSaidWhoItIs(const InstrumentIdentity& sensor);
    // The sensor that said who it is is the one the window's open logs
    // belong to: what waited goes to the raw log as it would have gone there
    // on arrival, and its data lines go on. The result is the raw log's
    // (WindowLogs.h). A window without logs has nothing to decide: the
    // sensor's input waits until it becomes the window's.
    OperationResult OwnSensorIdentified();
    // Another sensor than the one the window's open logs belong to said who
    // it is: what waited goes, and whatever it sends reaches no log until
    // the logs close (the window handed over to it) or the attempt is over.
    void OtherSensorIdentified();
    // The sensor on the port became the window's: a connection completed
    // with it, or the user named its model. Its data lines go on, and the
    // lines the window's queue dropped before are no loss of its.
    void SensorBecameOwn(const InstrumentIdentity& sensor);
    // The window's port closed, or its device went and the loss was taken:
    // nobody is on it, and what it sent that nobody claimed goes.
    void PortClosed();
    // The attempt is over, however it ended. A port still being probed is
    // nobody's; a sensor that said who it is and did not become the window's
    // stays known (a loss of its port names it) with nothing of it kept back.
    void AttemptOver();
    // The window's logs were closed: nothing is kept back for them any more.
    // A sensor that said who it is waits from now on to become the window's.
    void LogsClosed();
    // The window starts afresh (a new window loads into its slot).
    void Reset();

    // ---- Who is on the port ----
    State Current() const { return m_state; }
    // A sensor is on the port: it said who it is, or the user named it.
    bool SensorOnPort() const;
    // The sensor on the port is the window's.
    bool IsOwnSensor() const { return m_state == State::OwnSensor; }
    // The sensor on the port is the window's, and it is that sensor (model
    // and serial number, IsSameSensor): what a companion opened for one
    // sensor may ask it now.
    bool IsOwnSensor(const InstrumentIdentity& sensor) const
    {
        return IsOwnSensor() && IsSameSensor(m_sensor, sensor);
    }
    // A connection attempt runs (between AttemptBegun and AttemptOver).
    bool AttemptRunning() const { return m_attempt; }
    // Nobody the window knows is on the port: what it sends is shown and
    // nothing more.
    bool PortIsNobodys() const { return m_state == State::Nobody; }
    // The sensor on the port (valid while SensorOnPort()): as it said who it
    // is, or as the user named it.
    const InstrumentIdentity& Sensor() const { return m_sensor; }

    // ---- What becomes of the port's input ----
    // Received text: true when it does not go to the logs now (it waits for
    // a sensor to claim it, the newest ReceivedTextCap characters kept, or
    // it is nobody's); false when it goes on as it arrives.
    bool HoldsBackText(const QString& chunk);
    // Whether the window's data lines wait in its queue: the tick does not
    // take them, and a line the full queue drops is nobody's loss yet.
    bool LinesHeld() const;
    // Whether the lines the port sends now are the window's sensor's: only
    // they set the window's last samples and panels.
    bool LinesAreOwnSensors() const;
    // Whether what the port sends now goes to the window's open logs.
    bool LogsTakeInput() const;
    // The text waiting for the logs.
    const QString& HeldText() const { return m_heldText; }

private:
    bool LogsOpen() const;
    // What was kept back goes: the text, and the data lines when they waited.
    void DropHeld();

    WindowContext& m_window;
    State m_state = State::Nobody;
    bool m_attempt = false; // a connection attempt runs
    InstrumentIdentity m_sensor;
    QString m_heldText;
};
