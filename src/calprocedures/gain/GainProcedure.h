#pragma once
// The guided gain run of the gains tab. It starts at gain 5 and works down
// one gain at a time: at each step the operator moves the target until every
// channel that still needs the step is in its band and holds it still, then
// the run averages samples at that gain, lowers the gain by one, averages
// again and keeps both means as the pair's values. A channel that was not
// ready keeps its gain for the next step, so channels can finish at different
// steps; the run ends when no channel is above gain 1, and the ratios become
// the gains of the new calibration.
//
// Grid: row channel + 1; column 1 the signal (coloured by the gain code),
// 2 the relative uncertainty in percent while averaging, 3..6 the ratios
// 2/1 to 5/4.

#include "calprocedures/ProcedureView.h"
#include "calprocedures/RunRawLog.h"
#include "calprocedures/gain/CalGainCode.h"
#include "calprocedures/gain/GainPositioning.h"

#include <array>

class CalSession;
struct CalMeasurements;
struct SampleStats;

class GainProcedureView : public ProcedureView {
public:
    virtual void ShowTargetPicture(TargetPicture /*picture*/) {}
    // Start disabled and Quit and Undo enabled while running, the other way
    // round when not.
    virtual void SetRunning(bool /*running*/) {}
    virtual void SetUndoEnabled(bool /*enabled*/) {}
    // OK takes the focus when it is enabled.
    virtual void SetOkEnabled(bool /*enabled*/) {}
};

class GainProcedure {
public:
    GainProcedure(CalSession& session, GainProcedureView& view);

    // "Start": the whole run, returning when it has ended.
    void Start();
    // "Quit": asks whether to discard the gain data, and stops on Yes.
    void Quit();
    // "Undo": drops the step in progress (between steps, the last completed
    // one) and starts it again.
    void Undo();
    // "OK": the target is held still; the run starts averaging.
    void PressOk() { m_okPressed = true; }

    // The averaging loop at fixed gains: at least 16 samples and 5 s (on the
    // steady clock), then until the largest relative uncertainty of the
    // normalized ratio of the channels being collected is at most the limit.
    // Lines that do not decode never come (the window's line path drops
    // them). Writes the mean signal and
    // the uncertainty in percent into columns column and column + 1. False
    // when stopped or the sensor stopped answering.
    bool CollectGainStats(SampleStats& table, int channelCount, float limit, int column);

private:
    GainProcedureView& View();
    void RunSteps(TargetStart start);
    void StartStep();
    bool PositionTarget(TargetStart start, std::array<GainCode, RawChannelCount>& codes);
    void ShowReading(std::array<GainCode, RawChannelCount>& codes);
    bool CollectStep(const std::array<GainCode, RawChannelCount>& codes, int& largestGain);
    void MarkHighPairs(const std::array<GainCode, RawChannelCount>& codes);
    void LowerGains(const SampleStats& stats);
    int CloseStep(const SampleStats& stats);
    void UndoStep();
    // However the run ended: its results taken (completed, or refused), and
    // its raw log asked about.
    void Finish();
    void AskAboutRawLog(const QString& outcome);
    void ResetGrid();

    CalSession& m_session;
    GainProcedureView& m_view;
    bool m_okPressed = false;
    bool m_okEnabled = false;
    bool m_collecting = false;
    RunRawLog m_rawLog;
};

// The gains tab's message once the dark offsets are measured after the gain
// run and the gains were computed again with them (set), or refused.
QString GainsRecomputedMessage(bool set);

// Writes the ratios 2/1 to 5/4 of every channel into the gain grid's columns
// 3 to 6, as the new calibration's gains were computed from them (with the
// dark offsets once they are measured).
void ShowGainRatios(const CalMeasurements& measured, int channels, ProcedureView& grid);
