/*
 * Runs a guided gain calibration in one call: Start asks where the target begins, opens the raw
 * log, repeats the measuring steps and ends by computing the gains. A step positions the target,
 * averages at the present gain, lowers the gains by one and averages again. The pair states in the
 * session's measurements decide which channels take part, and stop and undo requests are flags
 * that the loops look at. Pair k joins gain k + 1 with gain k, so the high side is indexed by gain
 * - 1 and the low side by the gain itself.
 */
#include "calprocedures/gain/GainProcedure.h"

#include "calprocedures/GridNumbers.h"
#include "calprocedures/StatsUtils.h"
#include "calprocedures/dialog/CalSession.h"
#include "calprocedures/gain/GainRatios.h"
#include "chart/ChartSetup.h"
#include "chart/PlotDataTypes.h"
#include "filecommands/LogFiles.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/ProcedureCommands.h"
#include "instrument/commands/WireTexts.h"
#include "util/Guarded.h"
#include "util/SteadyClock.h"
#include "util/UserServices.h"

#include <cmath>

namespace {

constexpr int GainSignalColumn = 1;
// Pair k is shown in column k + 2, so pairs 1 to 4 fill columns 3 to 6.
constexpr int FirstRatioColumn = 3;
constexpr int LastRatioColumn = 6;
constexpr int MinimumGainSamples = 16;
constexpr int64_t MinimumAveragingMs = 5000;

// The gain setting the sensor reports for a channel (one hexadecimal digit,
// of which the lowest three bits are the gain).
int GainOf(const RawSample& sample, int channel)
{
    // The remainder can be as high as 7, more than there are pairs for, so callers test the index
    // with ValidPair before they use it.
    return sample.Gain[static_cast<size_t>(channel)] % 8;
}

bool ValidPair(int k)
{
    return k >= 0 && k < GainPairCount;
}

CellTone ToneOf(GainCode code)
{
    // Without a default label the compiler can warn when a new code has no tone here; until then
    // such a code would come out plain.
    switch (code) {
    case GainCodeOK:
        return CellTone::Yellow;
    case GainCodeHigh:
        return CellTone::Green;
    case GainCodeBad:
        return CellTone::Red;
    case GainCodeLow:
        break;
    }
    return CellTone::Plain;
}

double NetMean(const SampleStats& stats, int channel, StatQuantity value, StatQuantity background)
{
    return StatsMean(stats(channel, value)) - StatsMean(stats(channel, background));
}

QString GainCollectingMessage()
{
    return QStringLiteral("Collecting Data.  DO NOT MOVE TARGET.");
}

} // namespace

GainProcedure::GainProcedure(CalSession& session, GainProcedureView& view) : m_session(session), m_view(view)
{
}

GainProcedureView& GainProcedure::View()
{
    // Once the dialog has gone, a run on its way out shows nothing more.
    static GainProcedureView nowhere;
    // Closed() can change during any wait, so call View() anew for each use. A reference kept
    // across a wait would still lead to the dialog's view after the dialog has closed.
    return m_session.Closed() ? nowhere : m_view;
}

void GainProcedure::Quit()
{
    // This only raises the request. The run notices it at its next test and still goes through
    // Finish, which reports the interruption.
    if (AskYesNoCancel(QStringLiteral("Do you want to discard all gain data you have collected?"),
                       QStringLiteral("Yes"), QStringLiteral("No"), QString(), AnswerNo) == AnswerYes)
        m_session.RequestStop();
}

void GainProcedure::Undo()
{
    m_session.RequestUndo();
}

void GainProcedure::Start()
{
    CalSession& s = m_session;
    if (s.CheckProcedureIdle(false) != 1 || !s.Host().ConfirmOverwriteRevisedParts(CalPartGain))
        return;
    if (s.InstrumentModel == DeviceLumivane6)
        QueueToInstrument(s.Window, FluorescenceSwitchText(s.InstrumentModel, false));
    const int answer = AskYesNoCancel(
        QStringLiteral("You can start this procedure with the target near to, or far from, the face of the "
                       "instrument. Starting with it near requires less target motion and is usually "
                       "preferable.  Which do you choose?"),
        QStringLiteral("Near"), QStringLiteral("Far"), QStringLiteral("Cancel"), AnswerYes);
    if (answer == AnswerCancel)
        return;
    const TargetStart start = answer == AnswerYes ? TargetStart::Near : TargetStart::Far;

    // Requests left over from an earlier run would end the first positioning loop before it took a
    // reading.
    s.ClearStop();
    s.ClearUndo();
    s.SetProcState(ProcedureState::Gains);
    View().SetRunning(true);
    m_collecting = false;

    // A run whose raw log cannot be opened ends at once: OpenDataFiles says 1
    // also when the file could not be made, so the log itself is looked at.
    // Until then the run has measured nothing, so gains measured before stay
    // done, with their pairs and ratios; the run drops them only once it has
    // its log.
    m_rawLog.Forget();
    if (OpenDataFiles(s.Window, QStringLiteral("raw"), false) == -1 ||
        s.Window.Record.Files.RawFileNum == 0) {
        // Finish takes a run without a stop request as completed and would set GainsDone, so the
        // failed opening has to raise one.
        s.RequestStop();
    } else {
        m_rawLog.Opened(s.Window);
        // The flag goes down before the pairs are reset, so nothing called in between finds gains
        // marked as done without their data.
        s.Measured.GainsDone = false;
        s.Host().UpdateNewDataChecks();
        ResetGrid();
        s.Measured.Gains.Reset();
        if (!RunGuarded("the gain procedure", [&] { RunSteps(start); }))
            s.RequestStop(); // an error in a step ends the run as interrupted
    }
    // Both branches come here, because Finish also takes back the procedure state and the running
    // display set above.
    Finish();
}

void GainProcedure::ResetGrid()
{
    for (int c = 0; c < m_session.PrimaryChannelCount; ++c) {
        for (int column = GainSignalColumn; column <= LastRatioColumn; ++column)
            ClearCell(View(), c + 1, column);
    }
}

void GainProcedure::RunSteps(TargetStart start)
{
    CalSession& s = m_session;
    SetPlotDataTypes(s.Window, PlotNormalizedSignal, 0, PlotElapsedTime);
    s.Host().TurnOnGraphChannels(CalPartGain);
    View().SetMessage(QStringLiteral("Setting gain to 5..."));
    SampleStats stats;
    ClearStatsTable(stats);
    SendInstrumentCommand(QStringLiteral("SETGAIN"), s.Window, QStringLiteral("5"));
    if (IsLumivane(s.InstrumentModel)) {
        QueueToInstrument(s.Window, AmModeText(false));
        s.IdleSeconds(1.0);
        QueueToInstrument(s.Window, AmOnText());
    }
    // Two requests whose answers are not read: the sensor settles on its gain.
    SendInstrumentCommand(QStringLiteral("GETRAWSAMPLE"), s.Window);
    SendInstrumentCommand(QStringLiteral("GETRAWSAMPLE"), s.Window);

    // One pass is one gain step. When every channel collects each time, CloseStep returns 4, 3, 2
    // and then 1, so the run ends after four passes. A channel that misses a step adds passes.
    for (;;) {
        StartStep();
        std::array<GainCode, RawChannelCount> codes{};
        if (PositionTarget(start, codes)) {
            int largestGain = 0;
            if (CollectStep(codes, largestGain)) {
                // Cleared only after a whole step. When CollectStep fails the flag stays up, and
                // UndoStep reads it to tell a broken step from a completed one.
                m_collecting = false;
                if (largestGain > 1)
                    continue;
                View().SetUndoEnabled(false);
                return;
            }
        }
        View().SetUndoEnabled(false);
        // Only a stop that came with an undo, while the session is open, repeats the step. Any
        // other failure leaves with the stop request still raised, which is how Finish knows that
        // the run was interrupted.
        if (!s.StopRequested() || !s.UndoRequested() || s.Closed())
            return;
        UndoStep();
    }
}

void GainProcedure::StartStep()
{
    CalSession& s = m_session;
    View().SetUndoEnabled(true);
    s.ClearUndo();
    View().SetMessage(QStringLiteral("Checking signal levels."));
    View().ShowTargetPicture(TargetPictureStop);
    // The peaks go into the gain codes along with each sample, so peaks from the previous step,
    // taken at another gain or target position, must not carry over.
    for (int c = 0; c < s.PrimaryChannelCount; ++c)
        s.PeakSample.Signal[static_cast<size_t>(c)] = 0;
    Beep();
}

// Shows the current sample's signals with their codes; codes gets each
// channel's code.
void GainProcedure::ShowReading(std::array<GainCode, RawChannelCount>& codes)
{
    CalSession& s = m_session;
    for (int c = 0; c < s.PrimaryChannelCount; ++c) {
        codes[static_cast<size_t>(c)] = GetChannelGainCode(s.CurrentSample, s.PeakSample, c, s.Thresholds);
        View().SetCell(c + 1, GainSignalColumn,
                       QString::number(s.CurrentSample.Signal[static_cast<size_t>(c)]));
        // An uncertainty left from the last averaging does not belong to a single reading, so its
        // cell is emptied.
        View().SetCell(c + 1, GainSignalColumn + 1, QString());
        View().SetCellTone(c + 1, GainSignalColumn, ToneOf(codes[static_cast<size_t>(c)]));
    }
}

// The operator moves the target as told until seven steady "stop" readings
// and OK; codes keeps the last reading's codes. False when the sensor
// stopped answering or the run was stopped.
bool GainProcedure::PositionTarget(TargetStart start, std::array<GainCode, RawChannelCount>& codes)
{
    CalSession& s = m_session;
    PositioningState positioning;
    m_okPressed = false;
    m_okEnabled = false;
    while (!s.StopRequested()) {
        const RawSampleOutcome outcome = s.RequestSample(1.0, 2);
        // A failed raw log ends the run just as a silent sensor does. An outcome that is neither
        // NoSample nor Decoded leaves the codes and the positioning as they were, and the loop
        // asks again.
        if (outcome == RawSampleOutcome::NoSample || s.RawLogFailed()) {
            s.RequestStop();
            break;
        }
        if (outcome == RawSampleOutcome::Decoded) {
            ShowReading(codes);
            const GainCode worst =
                GetWorstGainCode(s.CurrentSample, s.PeakSample, s.Measured.Gains.HighState, s.Thresholds);
            if (const auto advice = AdvancePositioning(positioning, worst, start)) {
                View().SetMessage(advice->message);
                View().ShowTargetPicture(advice->picture);
            }
            if (!TargetSteadyEnough(positioning)) {
                // Movement withdraws OK and drops a press already made, so the operator has to
                // confirm again once the target is steady.
                m_okEnabled = false;
                View().SetOkEnabled(false);
                m_okPressed = false;
            } else {
                View().SetMessage(ConfirmStationaryMessage());
                if (!m_okEnabled) {
                    // A press from before OK was enabled does not count. The earliest one that can
                    // is seen at a later decoded reading that is still steady, so codes are then
                    // fresh.
                    m_okPressed = false;
                    m_okEnabled = true;
                    View().SetOkEnabled(true);
                }
                if (m_okPressed) {
                    m_okPressed = false;
                    break;
                }
            }
        }
        s.IdleSeconds(0.3);
    }
    m_okEnabled = false;
    View().SetOkEnabled(false);
    return !s.StopRequested();
}

void GainProcedure::MarkHighPairs(const std::array<GainCode, RawChannelCount>& codes)
{
    CalSession& s = m_session;
    GainPairs& pairs = s.Measured.Gains;
    for (int c = 0; c < s.PrimaryChannelCount; ++c) {
        const int g = GainOf(s.CurrentSample, c);
        const int k = g - 1;
        const GainCode code = codes[static_cast<size_t>(c)];
        // ValidPair comes first because it guards the index into HighState. A channel whose pair
        // is already taken, or whose signal is neither OK nor high, sits this step out and has its
        // signal cell emptied.
        if (!ValidPair(k) || pairs.HighState[c][k] != PairNotCollected ||
            (code != GainCodeOK && code != GainCodeHigh)) {
            View().SetCell(c + 1, GainSignalColumn, QString());
            continue;
        }
        pairs.HighState[c][k] = PairCollecting;
        View().SetCellTone(c + 1, GainSignalColumn, CellTone::Highlight);
        // At gain 5 the pair is 4 and the highlighted column is 6, the same cell CloseStep fills
        // from the lowered gain as 4 + 2.
        View().SetCellTone(c + 1, g + 1, CellTone::Highlight);
    }
}

bool GainProcedure::CollectStep(const std::array<GainCode, RawChannelCount>& codes, int& largestGain)
{
    CalSession& s = m_session;
    const auto idle = [&s](double seconds) { return s.IdleSeconds(seconds); };
    View().SetMessage(GainCollectingMessage(), MessageTone::Alert);
    View().SetBusy(true);
    // Raised before any pair is marked, so an undo from here on drops whatever MarkHighPairs has
    // set to collecting.
    m_collecting = true;
    MarkHighPairs(codes);

    SampleStats stats;
    SendAmModeCycles(s.Window, false, 3, idle);
    ClearStatsTable(stats);
    // Collecting can fail without a stop request, when a sample does not arrive. The request has
    // to be raised here, or RunSteps would return and Finish would treat the run as completed.
    if (!CollectGainStats(stats, s.PrimaryChannelCount, s.Thresholds.GainMaxUncertainty, GainSignalColumn))
        s.RequestStop();
    if (s.StopRequested())
        return false;

    View().SetMessage(QStringLiteral("Reducing gain. DO NOT MOVE TARGET"), MessageTone::Alert);
    LowerGains(stats);
    SendAmModeCycles(s.Window, false, 3, idle);
    s.RequestRawSample(1.0, 3);
    View().SetMessage(GainCollectingMessage(), MessageTone::Alert);
    // Emptied again so that samples from the higher gain do not enter the means of the lower one.
    ClearStatsTable(stats);
    if (!CollectGainStats(stats, s.PrimaryChannelCount, s.Thresholds.GainMaxUncertainty, GainSignalColumn))
        s.RequestStop();
    if (s.StopRequested())
        return false;
    largestGain = CloseStep(stats);
    View().SetBusy(false);
    return true;
}

// Every channel goes one gain down; the ones collecting keep their means at
// the higher gain.
void GainProcedure::LowerGains(const SampleStats& stats)
{
    CalSession& s = m_session;
    GainPairs& pairs = s.Measured.Gains;
    for (int c = 0; c < s.PrimaryChannelCount; ++c) {
        // The gain is read from the last averaged sample, which was taken before the change, so g
        // is still the higher gain of the pair.
        const int g = GainOf(s.CurrentSample, c);
        if (g < 1)
            continue; // no gain below 0 to go to
        SetChannelGain(s.Window, c, g - 1);
        const int k = g - 1;
        if (!ValidPair(k) || pairs.HighState[c][k] != PairCollecting)
            continue;
        pairs.HighState[c][k] = PairCollected;
        pairs.HighSig[c][k] = NetMean(stats, c, StatSignal, StatSignalDark);
        pairs.HighRef[c][k] = NetMean(stats, c, StatReference, StatReferenceDark);
        // The low side keeps the same index: gain 5 gives k = 4 here, and after the change
        // CloseStep finds the pair under the reported gain 4.
        pairs.LowState[c][k] = PairCollecting;
    }
}

// Keeps the means at the lowered gain and shows the ratios; a channel that
// was not collected (or whose ratio cannot be formed, which is measured
// again) goes back up. Returns the largest gain now set.
int GainProcedure::CloseStep(const SampleStats& stats)
{
    CalSession& s = m_session;
    GainPairs& pairs = s.Measured.Gains;
    int largest = 0;
    for (int c = 0; c < s.PrimaryChannelCount; ++c) {
        const int g = GainOf(s.CurrentSample, c);
        largest = std::max(largest, g);
        bool collected = false;
        // The test for g > 0 also keeps GainRatio from throwing, as it accepts pairs 1 to 4 only.
        if (g > 0 && ValidPair(g) && pairs.LowState[c][g] == PairCollecting) {
            pairs.LowSig[c][g] = NetMean(stats, c, StatSignal, StatSignalDark);
            pairs.LowRef[c][g] = NetMean(stats, c, StatReference, StatReferenceDark);
            const std::optional<float> ratio = GainRatio(s.Measured, c, g);
            ClearCell(View(), c + 1, g + 2);
            if (ratio) {
                pairs.LowState[c][g] = PairCollected;
                View().SetCell(c + 1, g + 2, GridFixed(*ratio, 2));
                collected = true;
            } else {
                // Both sides are released, since a new low mean needs a high mean from the same
                // target position. MarkHighPairs can then choose the pair again.
                pairs.LowState[c][g] = PairNotCollected;
                pairs.HighState[c][g] = PairNotCollected;
            }
        }
        // A channel that sat out at gain 5 was lowered to 4 and returns to 5. One that had already
        // reached gain 1 was lowered to 0 and returns to 1, so it does not hold up the end of the
        // run.
        if (!collected) {
            SetChannelGain(s.Window, c, g + 1);
            largest = std::max(largest, g + 1);
        }
        if (g == 1) {
            for (int column = FirstRatioColumn; column <= LastRatioColumn; ++column)
                View().SetCellTone(c + 1, column, CellTone::Plain);
        }
    }
    return largest;
}

bool GainProcedure::CollectGainStats(SampleStats& table, int channelCount, float limit, int column)
{
    CalSession& s = m_session;
    const GainPairs& pairs = s.Measured.Gains;
    const int64_t start = SteadyClockMs();
    double largestUncertainty = 100000;
    // With a limit of 0.01, 16 samples after 3 s are not enough because of the time; at 6 s an
    // uncertainty of 0.02 goes on and 0.008 ends the loop. Channel 0's count stands for the whole
    // table.
    while (table(0, StatSignal).N < MinimumGainSamples ||
           ((SteadyClockMs() - start < MinimumAveragingMs || largestUncertainty > limit) &&
            !s.StopRequested())) {
        if (!RequestCollectionSample(s, 0.2))
            return false;
        s.CurrentSample = s.Queue.GetNext();
        AccumulateSampleStats(s.CurrentSample, table);
        if (s.RawLogFailed()) {
            s.RequestStop();
            return false;
        }
        // Worked out afresh for each sample, so the figure can fall as the means settle. With no
        // channel collecting it stays 0, and only the count and the time matter.
        largestUncertainty = 0;
        for (int c = 0; c < channelCount; ++c) {
            const int g = GainOf(s.CurrentSample, c);
            const bool highCollecting = ValidPair(g - 1) && pairs.HighState[c][g - 1] == PairCollecting;
            const bool lowCollecting = ValidPair(g) && pairs.LowState[c][g] == PairCollecting;
            if (g < 1 || (!highCollecting && !lowCollecting))
                continue;
            const double mean = StatsMean(table(c, StatRatio));
            // A mean of 0 counts as an uncertainty of 1, or 100 percent, instead of dividing by
            // zero. The limit is compared with the fraction, while the grid gets percent: 0.0125
            // becomes 1.25.
            const double u = mean == 0 ? 1.0 : StatsUncertainty(table(c, StatRatio)) / mean;
            View().SetCell(c + 1, column, GridWhole(StatsMean(table(c, StatSignal))));
            View().SetCell(c + 1, column + 1, GridDecimals(u * 100, 2));
            largestUncertainty = std::max(largestUncertainty, u);
        }
        s.IdleSeconds(0.1);
    }
    return !s.StopRequested();
}

// Undo: the step in progress loses what it collected; between steps, the
// last completed pair goes. The channel's gain goes back to the highest
// pair still to collect.
void GainProcedure::UndoStep()
{
    CalSession& s = m_session;
    GainPairs& pairs = s.Measured.Gains;
    for (int c = 0; c < s.PrimaryChannelCount; ++c) {
        if (m_collecting) {
            for (int k = 0; k < GainPairCount; ++k) {
                // Either side is enough: after LowerGains the high side is already collected while
                // the low side is still collecting, and the two are only useful together.
                if (pairs.HighState[c][k] == PairCollecting || pairs.LowState[c][k] == PairCollecting) {
                    pairs.HighState[c][k] = PairNotCollected;
                    pairs.LowState[c][k] = PairNotCollected;
                }
            }
        } else {
            // Gains are worked downwards, so the lowest collected pair is the channel's latest.
            // With pairs 4 and 3 collected, pair 3 goes, column 5 is emptied, and the loop below
            // sets gain 4.
            for (int k = 1; k < GainPairCount; ++k) {
                if (pairs.HighState[c][k] == PairCollected) {
                    pairs.HighState[c][k] = PairNotCollected;
                    pairs.LowState[c][k] = PairNotCollected;
                    View().SetCell(c + 1, k + 2, QString());
                    break;
                }
            }
        }
        for (int k = GainPairCount - 1; k >= 1; --k) {
            if (pairs.HighState[c][k] == PairNotCollected) {
                SetChannelGain(s.Window, c, k + 1);
                break;
            }
        }
        for (int column = FirstRatioColumn; column <= LastRatioColumn; ++column)
            View().SetCellTone(c + 1, column, CellTone::Plain);
    }
    // The stop must be cleared too, or PositionTarget would leave at once when the step is
    // repeated.
    s.ClearStop();
    s.ClearUndo();
    m_collecting = false;
}

void GainProcedure::Finish()
{
    CalSession& s = m_session;
    View().ShowTargetPicture(TargetPictureNone);
    for (int c = 0; c < s.PrimaryChannelCount; ++c) {
        ClearCell(View(), c + 1, GainSignalColumn);
        ClearCell(View(), c + 1, GainSignalColumn + 1);
    }
    View().SetBusy(false);
    View().SetRunning(false);
    m_collecting = false;
    QString message = QStringLiteral("Gain calibration interrupted.");
    QString outcome; // what the raw-log question says of the run
    if (!s.StopRequested()) {
        // Must be set before GainUpdate, which otherwise returns success without writing any gain.
        // GainUpdate clears it again when a ratio or the gain table fails.
        s.Measured.GainsDone = true;
        const OperationResult written = GainUpdate(s.Measured, s.PrimaryChannelCount, s.InstCal, s.NewCal);
        ShowResultMessage(written);
        if (written)
            ShowGainRatios(s.Measured, s.PrimaryChannelCount, View());
        // Gains are taken into the revised calibration only with the dark
        // offsets they are corrected by.
        const bool complete = written && s.Measured.OffsetsDone;
        if (complete)
            s.Host().TakeNewParts(CalPartGain);
        else
            s.Host().UpdateNewDataChecks();
        outcome = GainsRecomputedMessage(written.ok);
        // With the gains written but no dark offsets yet, the dialog names what is still required,
        // while the raw-log question only says that the run completed.
        message = !written || complete
                      ? outcome
                      : QStringLiteral("Gain calibration completed.  Dark offsets also required.");
    } else {
        outcome = InterruptedRunText(QStringLiteral("Gain calibration"), s);
    }
    View().SetMessage(message);
    AskAboutRawLog(outcome);
    // Comes last, so the procedure state stays at Gains while the raw-log question is open.
    s.SetProcState(ProcedureState::None);
}

void GainProcedure::AskAboutRawLog(const QString& outcome)
{
    // The outcome sentence leads straight into the question, hence the space at the start of the
    // literal.
    m_rawLog.AskAtEnd(m_session,
                      outcome +
                          QStringLiteral(" Store the raw data in a file? (Raw data are not needed in order "
                                         "to complete the calibration)"),
                      SaveFileMenuCommand);
}

QString GainsRecomputedMessage(bool set)
{
    return set ? QStringLiteral("Gain calibration completed.") : QStringLiteral("Error setting gains.");
}

void ShowGainRatios(const CalMeasurements& measured, int channels, ProcedureView& grid)
{
    for (int c = 0; c < channels; ++c) {
        for (int k = 1; k < GainPairCount; ++k) {
            // The ratio is computed anew from the stored means, so once the dark offsets are
            // measured the figures can differ from those CloseStep showed during the run. A ratio
            // that cannot be formed leaves its cell empty.
            const std::optional<float> ratio = GainRatio(measured, c, k);
            grid.SetCell(c + 1, k + 2, ratio ? GridFixed(*ratio, 2) : QString());
        }
    }
}
