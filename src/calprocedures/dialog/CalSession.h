#pragma once
// What the calibration procedures share while the calibration dialog serves a
// main window: the window and its sensor model, its calibration and the
// new-data calibration the procedures fill, what they have measured, the
// procedure in progress with its stop and undo requests, and the dialog's
// queue of decoded samples. The dialog owns one; its tabs' runs take it.
//
// A procedure runs inside the click of its Start button and waits in the
// waits below, which keep the program running: the main window's tick sends
// what is queued for the sensor, reads its replies and hands the sample of
// every data line it decodes to Queue (OfferSample), and the dialog's Quit and Undo
// buttons set the requests the waits watch. Pauses and time-outs are counted
// on the steady clock, so a test steps them with its manual clock.

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/CalMeasurements.h"
#include "calprocedures/CalThresholds.h"
#include "calprocedures/dialog/CalDialogModel.h"
#include "calprocedures/dialog/CalProcedureRun.h"
#include "processing/RawSample.h"
#include "util/CancellationToken.h"

#include <QString>
#include <cstdint>
#include <functional>

class WindowContext;

// The procedure in progress.
enum class ProcedureState : int32_t {
    None = ProcIdle,
    Gains = ProcGain, // the gain procedure, or the mu procedure's gain search
    Offsets = ProcOffset,
};

// What the procedures ask of the dialog around them; do-nothing defaults.
class CalSessionHost {
public:
    virtual ~CalSessionHost() = default;
    // May the revised calibration's parts be overwritten (the operator is
    // asked about his own edits)? On true their change bits are cleared.
    virtual bool ConfirmOverwriteRevisedParts(uint32_t /*parts*/) { return true; }
    // The "New Calibration Data" boxes follow GainsDone, OffsetsDone and MuDone.
    virtual void UpdateNewDataChecks() {}
    // A procedure finished with these parts measured (its done flag set):
    // the boxes follow the done flags and the parts go into the revised
    // calibration (their box ticked, or merged again when it was ticked).
    // The one way a finished run's values reach the revised calibration.
    virtual void TakeNewParts(uint32_t /*parts*/) {}
    // The gains measured before were computed again with the new dark
    // offsets (set: refused when not): the gains tab shows the ratios they
    // came from and what became of them.
    virtual void ShowRecomputedGains(bool /*set*/) {}
    // Shows the main window's channels that the procedure measures.
    virtual void TurnOnGraphChannels(uint32_t /*parts*/) {}
    // Brings the dialog to the front after a question.
    virtual void BringToFront() {}
    // Runs a procedure's button action; the dialog stays alive meanwhile,
    // even when it closes.
    virtual void RunProcedure(const std::function<void()>& action) { action(); }
};

class CalSession {
public:
    // Works on the dialog's model: its window, calibrations, measurements,
    // thresholds, procedure state, and its run's sample queue, requests and
    // waits.
    explicit CalSession(CalDialogModel& model);
    CalSession(const CalSession&) = delete;
    CalSession& operator=(const CalSession&) = delete;

    CalDialogModel& Model;
    WindowContext& Window;
    const ::DeviceType InstrumentModel;
    // Rows of the mu and gain grids: the backscattering channels (1 for a Corvo).
    const int PrimaryChannelCount;
    // Rows of channels in the offset grid (1 for a Corvo).
    const int ChannelCount;
    CalibrationDataClass& InstCal;
    CalibrationDataClass& NewCal;
    CalThresholds& Thresholds;
    CalMeasurements& Measured;
    SampleQueue& Queue;
    RawSample& CurrentSample;
    RawSample PeakSample{};

    ProcedureState ProcState() const { return ProcedureState(Model.ProcState); }
    void SetProcState(ProcedureState state) { Model.ProcState = int(state); }

    // The sensor the procedures measure (CalProcedureRun::Sensor).
    const CompanionSensor& Sensor() const { return Run().Sensor; }

    void SetHost(CalSessionHost* host) { m_host = host ? host : &m_noHost; }
    CalSessionHost& Host() const { return *m_host; }

    // The window's tick hands the sample of every data line it decodes.
    void OfferSample(const RawSample& sample);

    // The stop request (Quit, Undo, an abandoned procedure, the dialog
    // closing, a request that could not be sent). Clearing it starts a new
    // token: the old one stays cancelled for whoever still holds it.
    void RequestStop() { Run().RequestCancel(); }
    bool StopRequested() const { return Run().CancelRequested(); }
    void ClearStop();
    // Undo: a stop that starts the step again.
    void RequestUndo() { Run().RequestUndo(); }
    bool UndoRequested() const { return Run().UndoRequested(); }
    void ClearUndo() { Run().ClearUndo(); }
    // The dialog has gone: every request stays set, so a procedure on its way
    // out ends at its next wait, and it reaches neither the dialog (the host
    // is dropped) nor the tabs (the runs show nothing more). The dialog keeps
    // the session itself alive until its runs have returned.
    void Close();
    bool Closed() const { return m_closed; }

    bool IdleSeconds(double seconds) { return Run().IdleSeconds(seconds); }
    bool WaitForCommandResponse(double seconds) { return Run().WaitForCommandResponse(seconds); }
    int RequestRawSample(double seconds, int retries) { return Run().RequestRawSample(seconds, retries); }
    RawSampleOutcome RequestSample(double seconds, int retries)
    {
        return Run().RequestSample(seconds, retries);
    }

    // 1 when no procedure runs, or the operator has just abandoned it (ask);
    // without ask the refusal is shown and the result is -1.
    int CheckProcedureIdle(bool ask) { return Model.CheckProcedureIdle(ask); }

    // The window's raw log has failed to write: what was received since is
    // lost, so a run that relies on it must stop.
    bool RawLogFailed() const;

private:
    CalProcedureRun& Run() const { return Model.Run(); }

    CalSessionHost m_noHost;
    CalSessionHost* m_host = &m_noHost;
    bool m_closed = false;
};

// The wait of a sample request of the averaging loops: up to four requests of
// 2 s each (after a pause of pauseSeconds), then the question whether to go
// on. True with a sample in Queue; false when stopped or the operator gave up.
bool RequestCollectionSample(CalSession& session, double pauseSeconds);
