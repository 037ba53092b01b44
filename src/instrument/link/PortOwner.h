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
// (while logs are open) and the data lines (held in the window's queue,
// behind the lines of the window's sensor that the tick has yet to take;
// the tick takes none while lines are held). Each opening of a port starts
// afresh: what an earlier opening sent and nobody claimed is dropped. What
// waited reaches the logs only when the sensor that answers is the logs'
// own; when another sensor answers, nothing it sends reaches them. However
// else an attempt ends (nobody answered, Stop, a refusal), the logs, their
// unsaved-data state and the window's last samples stay as they were.
//
// The owner also keeps which of the received text the window's open logs
// took, counted in characters since the window first received any: a data
// line goes to the calibrated log only when the raw log took the whole of
// its text while those logs were open (WindowLogs.h). Lines that arrived
// before the logs opened, or whose text waited and never reached them, go
// to the window's chart alone.

#include "instrument/link/DataLineQueue.h"
#include "util/InstUtils.h"
#include "util/OperationResult.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>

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
    // says who they are. Whatever an earlier attempt kept back goes; the
    // lines of the window's sensor the tick has yet to take stay queued, and
    // the tick takes them once the owner holds no lines any more.
    void AttemptBegun();
    // The window's port opened at a baud rate: what an earlier opening sent
    // and nobody claimed goes, kept back or held. The window's sensor's
    // lines the tick has yet to take stay queued: they are already in the
    // raw log, and go on to the calibrated one. Within an attempt the port
    // is being probed; outside one, nobody has said who they are.
    void PortOpened();
    // The sensor on the port being probed said who it is.
    void SensorSaidWhoItIs(const InstrumentIdentity& sensor);
    // The sensor that said who it is is the one the window's open logs
    // belong to: what waited goes to the raw log as it would have gone there
    // on arrival, and its data lines go on, to the calibrated log too when
    // the raw log now holds the whole of their text (the text kept back is
    // the newest ReceivedTextCap characters). The result is the raw log's
    // (WindowLogs.h). A window without logs has nothing to decide: the
    // sensor's input waits until it becomes the window's.
    OperationResult OwnSensorIdentified();
    // Another sensor than the one the window's open logs belong to said who
    // it is: what waited goes, and whatever it sends reaches no log until
    // the logs close (the window handed over to it) or the attempt is over.
    void OtherSensorIdentified();
    // The sensor on the port became the window's: a connection completed
    // with it, or the user named its model. Its data lines go on, and the
    // lines the window's queue dropped before are no loss of its. What it
    // sent before and the logs never took (it waited, or no logs were open)
    // reaches the window's chart and no log, also the logs opened next.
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
    // Received text, each piece once as it arrives: true when it does not go
    // to the logs now (it waits for a sensor to claim it, the newest
    // ReceivedTextCap characters kept, or it is nobody's); false when it
    // goes on as it arrives (to the open logs, which then took it).
    bool HoldsBackText(const QString& chunk);
    // Characters the window's port received so far (never counted back).
    qint64 Received() const { return m_received; }
    // The opening of the window's open logs (LogFileSet::Opening) when they
    // took the whole of the received text in span while open; else 0.
    uint64_t LogsThatTook(const ReceivedSpan& span) const;
    // Whether the data lines the port sends now wait in the window's queue
    // for the owner's word: the tick takes no line meanwhile, and a held
    // line the full queue drops is nobody's loss yet.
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
    // What was kept back goes: the text, and the held data lines.
    void DropHeld();
    // The open logs took the received text from start to end.
    void GiveToLogs(qint64 start, qint64 end);

    WindowContext& m_window;
    State m_state = State::Nobody;
    bool m_attempt = false; // a connection attempt runs
    InstrumentIdentity m_sensor;
    QString m_heldText;
    qint64 m_received = 0;
    // The run of received text the open logs last took, without a gap.
    struct {
        uint64_t opening = 0; // LogFileSet::Opening of the logs that took it
        qint64 start = 0;
        qint64 end = 0;
    } m_given;
};
