#pragma once
// The guided dark-offset run of the dark-offsets tab: with the target away
// and the face covered, it averages the signal and background of every
// channel at each gain 1 to 5 (on a Lumivane-6 once with the fluorescence
// off and once with it on) and turns the means into the new calibration's
// dark, nominal and fluorescence offsets. The measured gains are computed
// again with the new offsets.
//
// Grid: row gain + 5 x channel (after the heading row); columns 2 signal,
// 3 N, 4 uncertainty, 5 dark, 6 nominal (Lumivane), 7 fluorescence dark
// (Lumivane-6).

#include "calprocedures/ProcedureView.h"
#include "calprocedures/RunRawLog.h"

#include <QString>
#include <functional>

class CalSession;
struct SampleStats;

class OffsetProcedureView : public ProcedureView {
public:
    // Start disabled and Quit and Undo enabled while running, the other way
    // round when not.
    virtual void SetRunning(bool /*running*/) {}
};

class OffsetProcedure {
public:
    static constexpr int FirstColumn = 2;

    OffsetProcedure(CalSession& session, OffsetProcedureView& view);

    // "Start": the whole run, returning when it has ended.
    void Start();
    // "Quit".
    void Quit();
    // "Undo": while a gain settles the run goes back to the gain before;
    // while it collects, that gain starts again.
    void Undo();

    // One gain with the fluorescence off: at least 16 samples and 5 s (on the
    // steady clock), then until the largest uncertainty is at most the limit;
    // after 120 s the operator may go on, start the gain over or accept.
    // Lines that do not decode never come (the window's line path drops
    // them). False when stopped.
    bool CollectOffsetStats(SampleStats& stats, float limit, int gain);
    // The same with the fluorescence on (Lumivane-6): the virtual channels'
    // rows, and each excitation channel's signal with the fluorescence offset
    // it gives its fluorescence channel.
    bool CollectFlOffsetStats(SampleStats& flStats, const SampleStats& darkStats, float limit, int gain);
    // After a finished run, the baseline brought other channel links and the
    // new calibration's offsets were worked out again by them: the grid shows
    // the run's statistics by those links and the fluorescence offsets as
    // the new calibration now holds them.
    void ShowMeasuredOffsets();

private:
    OffsetProcedureView& View();
    void SetMessage(const QString& text);
    void AddProgressDot();
    // The run after its Start checks; true when it completed.
    bool Run();
    bool GoOnAfterFirstWait();
    void PrepareGrid();
    void RunGains();
    bool SettleGain(int gain, bool fluorescence);
    // Stores a completed run's results; false when the run was stopped or
    // its offsets refused. Either way the run's raw log is asked about.
    bool Finish();
    // ending: how the run ended ("Offset measurements completed.").
    void AskAboutRawLog(const QString& ending);
    bool Collect(SampleStats& stats, float limit, double pauseSeconds,
                 const std::function<double()>& showRows);
    double ShowDarkRow(const SampleStats& stats, int channel, int gain, float limit, bool signalOnly);
    double ShowStatsColumns(const SampleStats& stats, int channel, int gain, float limit, bool signalOnly);

    CalSession& m_session;
    OffsetProcedureView& m_view;
    QString m_message;
    RunRawLog m_rawLog;
};
