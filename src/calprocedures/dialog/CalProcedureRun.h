#pragma once
// What every calibration procedure stands on while it talks to the sensor:
// the stop request the dialog's buttons and its closing set, the samples of
// the lines the window's tick decoded, and the waits and sample requests
// built on them.
// The waits run the windows' event loop, so the ticks keep sending and
// reading meanwhile; none of them spins.
//
// CancelRequested is the procedure's own flag, never the answer to a
// question. A cancelled token cannot be reset, so every clearing gives the
// waits a fresh token.

#include "instrument/CompanionSensor.h"
#include "processing/RawSample.h"
#include "util/CancellationToken.h"
#include "util/InstUtils.h"

#include <QString>
#include <deque>

class WindowContext;

// What became of one sample request.
enum class RawSampleOutcome {
    Decoded,  // CurrentSample holds it
    NoSample, // no line (the user gave up), not sent, or stopped
};

// The samples the window's line path decoded, oldest first. Holds at most
// nine: the oldest goes when the sensor is faster than the procedure.
class SampleQueue {
public:
    void Add(const RawSample& sample);
    int size() const { return int(m_samples.size()); }
    // Removes and returns the oldest sample; a clean one when none is queued.
    RawSample GetNext();
    void Clear() { m_samples.clear(); }

private:
    std::deque<RawSample> m_samples;
};

class CalProcedureRun {
public:
    explicit CalProcedureRun(WindowContext& window);

    WindowContext& Window() const { return m_window; }
    DeviceType InstrumentModel = DeviceUnknown;
    // The sensor the procedures measure: the window's own sensor when the
    // run was made (with the dialog); none when the window had none. Once
    // it is no longer the window's own, every wait ends as Quit ends it,
    // no request goes out, and no other sensor's sample is taken.
    const CompanionSensor Sensor;

    // ---- Stop requests ----
    bool CancelRequested() const { return m_cancel.IsCancelled(); }
    bool UndoRequested() const { return m_undo; }
    // Quit: the running procedure ends at its next wait.
    void RequestCancel() const { m_cancel.Cancel(); }
    // Undo: as Quit, and the procedure puts back what it changed.
    void RequestUndo();
    // Each procedure clears both when it starts and at each of its steps.
    void ClearRequests();
    // A new step of a procedure forgets an Undo that ended the step before.
    void ClearUndo() { m_undo = false; }
    // The stop alone is cleared (a fresh token); an Undo stays requested.
    void ClearCancel();
    // The token the waits of the running step watch (the sensor commands
    // that wait take it too).
    const CancellationToken& StopToken() const { return m_cancel; }

    // ---- Samples from the window's tick ----
    SampleQueue Queue;
    // Only the run's sensor's samples are taken.
    void AddSample(const RawSample& sample)
    {
        if (!Sensor.Gone())
            Queue.Add(sample);
    }

    // ---- Waits ----
    // Pauses and time-outs are counted on the steady clock (SteadyClock.h),
    // so a test steps them with its manual clock; the waits look at the
    // clock and the queue this often (ms of real time).
    int CheckIntervalMs = 10;
    // Lets the seconds pass. A stop requested during the wait ends it
    // (false); one that was already set when the wait began does not, so a
    // procedure on its way out still keeps its pauses.
    bool IdleSeconds(double seconds) const;
    // True as soon as the queue holds a sample; false when the time passes or
    // a stop is requested (at once when one is already set).
    bool WaitForCommandResponse(double seconds) const;

    // ---- Samples ----
    // The sample last taken by RequestRawSample or a collection loop.
    RawSample CurrentSample{};
    // Asks the sensor for one sample and takes the first that comes into
    // CurrentSample: 1 when one came, -1 otherwise. An unanswered
    // request is repeated; after retries + 2 unanswered ones the user decides
    // whether to keep trying. A request that cannot be sent (the window
    // stays unconnected) stops the procedure.
    int RequestRawSample(double seconds, int retries);
    // The same as an outcome.
    RawSampleOutcome RequestSample(double seconds, int retries);

private:
    // A sensor that went stops the procedure; true when a stop is requested.
    bool StopWhenSensorGone() const;

    WindowContext& m_window;
    CancellationToken m_cancel;
    bool m_undo = false;
};
