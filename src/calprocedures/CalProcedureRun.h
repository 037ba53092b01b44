#pragma once
// What every calibration procedure stands on while it talks to the sensor:
// the stop request the dialog's buttons and its closing set, the lines the
// window's tick hands over, and the waits and sample requests built on them.
// The waits run the windows' event loop, so the ticks keep sending and
// reading meanwhile; none of them spins.
//
// CancelRequested is the procedure's own flag, never the answer to a
// question. A cancelled token cannot be reset, so every clearing gives the
// waits a fresh token.

#include "processing/RawSample.h"
#include "util/CancellationToken.h"
#include "util/InstUtils.h"
#include "util/StringQueue.h"

#include <QString>

class WindowContext;

// What became of one sample request.
enum class RawSampleOutcome {
    Decoded,  // CurrentSample holds it
    Garbled,  // a line arrived that does not decode
    NoSample, // no line (the user gave up), not sent, or stopped
};

class CalProcedureRun {
public:
    explicit CalProcedureRun(WindowContext& window);

    WindowContext& Window() const { return m_window; }
    DeviceType InstrumentModel = DeviceUnknown;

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

    // ---- Lines from the window's tick ----
    // Holds at most 9 lines; the oldest goes when the sensor is faster than
    // the procedure.
    StringQueue Queue;
    void AddLine(const QString& line) { Queue.Add(line); }

    // ---- Waits ----
    // Pauses and time-outs are counted on the steady clock (SteadyClock.h),
    // so a test steps them with its manual clock; the waits look at the
    // clock and the queue this often (ms of real time).
    int CheckIntervalMs = 10;
    // Lets the seconds pass. A stop requested during the wait ends it
    // (false); one that was already set when the wait began does not, so a
    // procedure on its way out still keeps its pauses.
    bool IdleSeconds(double seconds) const;
    // True as soon as the queue holds a line; false when the time passes or
    // a stop is requested (at once when one is already set).
    bool WaitForCommandResponse(double seconds) const;

    // ---- Samples ----
    // The sample last decoded by RequestRawSample or a collection loop.
    RawSample CurrentSample{};
    // Asks the sensor for one sample and decodes the first line that comes
    // into CurrentSample: 1 when it decoded, -1 otherwise. An unanswered
    // request is repeated; after retries + 2 unanswered ones the user decides
    // whether to keep trying. A request that cannot be sent (the window
    // stays unconnected) stops the procedure.
    int RequestRawSample(double seconds, int retries);
    // The same, telling a line that does not decode from no line at all.
    RawSampleOutcome RequestSample(double seconds, int retries);

private:
    WindowContext& m_window;
    CancellationToken m_cancel;
    bool m_undo = false;
};
