#include "calprocedures/offset/OffsetProcedure.h"

#include "calibration/GainSettings.h"
#include "calprocedures/GridNumbers.h"
#include "calprocedures/StatsUtils.h"
#include "calprocedures/dialog/CalGridLayouts.h"
#include "calprocedures/dialog/CalSession.h"
#include "calprocedures/gain/GainRatios.h"
#include "calprocedures/offset/DarkOffsetResults.h"
#include "chart/ChartSetup.h"
#include "chart/PlotDataTypes.h"
#include "filecommands/LogFiles.h"
#include "filecommands/SaveAsCommand.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/ProcedureCommands.h"
#include "instrument/commands/WireTexts.h"
#include "util/ConversionUtils.h"
#include "util/Guarded.h"
#include "util/SteadyClock.h"
#include "util/UserServices.h"

#include <algorithm>

namespace {

constexpr int MinimumOffsetSamples = 16;
constexpr int64_t MinimumCollectionMs = 5000;
constexpr int64_t QuestionAfterMs = 120000;
constexpr int FlDarkColumn = OffsetProcedure::FirstColumn + 5;
constexpr int LongestProgressMessage = 60;

QString OffsetCollectingMessage()
{
    return QStringLiteral("Collecting offset data...");
}

enum class UncertainStepChoice { Continue, StartOver, Accept };

// Closing the box (or Esc) goes on sampling, as "Continue" does: a step that
// is still too uncertain is accepted only by its own button.
UncertainStepChoice AskAboutUncertainStep(double largestUncertainty, int samples)
{
    Beep();
    const int answer = AskYesNoCancelOrClose(
        QStringLiteral("Maximum uncertainty is still ") + GridFixed(largestUncertainty, 1) +
            QStringLiteral(" after ") + DoubleToText(samples) +
            QStringLiteral(
                " samples. Would you like to continue sampling, reset the current statistics and start "
                "this step again,  or accept the current measurements?"),
        QStringLiteral("Continue"), QStringLiteral("Start Over"), QStringLiteral("Accept"), AnswerYes);
    if (answer == AnswerNo)
        return UncertainStepChoice::StartOver;
    return answer == AnswerCancel ? UncertainStepChoice::Accept : UncertainStepChoice::Continue;
}

} // namespace

OffsetProcedure::OffsetProcedure(CalSession& session, OffsetProcedureView& view)
    : m_session(session), m_view(view)
{
}

OffsetProcedureView& OffsetProcedure::View()
{
    // Once the dialog has gone, a run on its way out shows nothing more.
    static OffsetProcedureView nowhere;
    return m_session.Closed() ? nowhere : m_view;
}

void OffsetProcedure::SetMessage(const QString& text)
{
    m_message = text;
    View().SetMessage(text);
}

void OffsetProcedure::AddProgressDot()
{
    SetMessage(m_message.size() <= LongestProgressMessage ? m_message + u'.'
                                                          : QStringLiteral("Collecting Offsets..."));
}

void OffsetProcedure::Quit()
{
    m_session.RequestStop();
}

void OffsetProcedure::Undo()
{
    m_session.RequestUndo();
}

void OffsetProcedure::Start()
{
    CalSession& s = m_session;
    if (s.CheckProcedureIdle(false) != 1 ||
        !s.Host().ConfirmOverwriteRevisedParts(CalPartOffset | CalPartGain))
        return;
    s.SetProcState(ProcedureState::Offsets);
    s.ClearStop();
    s.ClearUndo();
    View().SetRunning(true);
    View().SetBusy(true);
    // A completed run has brought the boxes in line as it handed its parts over.
    if (!Run())
        s.Host().UpdateNewDataChecks();
    View().SetBusy(false);
    View().SetRunning(false);
    s.SetProcState(ProcedureState::None);
}

// Until the run has its raw log it has measured nothing, so it touches
// nothing measured before: an earlier run's offsets stay done, with the dark
// statistics the measured gains are corrected by, and the grid goes on
// showing them. The run takes over (offsets no longer done, the grid
// emptied, each gain's statistics cleared as it is measured again) only once
// the log is open.
bool OffsetProcedure::Run()
{
    CalSession& s = m_session;
    if (IsLumivane(s.InstrumentModel))
        QueueToInstrument(s.Window, AutoGainOffText(s.InstrumentModel));
    SendInstrumentCommand(QStringLiteral("SETGAIN"), s.Window, QStringLiteral("1"));
    SendInstrumentCommand(QStringLiteral("GETRAWSAMPLE"), s.Window);
    s.IdleSeconds(0.5);
    s.Queue.Clear();
    if (!GoOnAfterFirstWait())
        return false;

    m_rawLog.Forget();
    const int32_t opened = OpenDataFiles(s.Window, QStringLiteral("raw"), false);
    if (opened == -1)
        return false; // the window's unsaved data kept
    if (s.Window.Record.Files.RawFileNum == 0) {
        // A log that could not be made would lose the run's raw data.
        SetMessage(QStringLiteral("Measurements interrupted."));
        return false;
    }
    m_rawLog.Opened(s.Window);
    PrepareGrid();
    SetPlotDataTypes(s.Window, PlotNormalizedSignal, 0, PlotElapsedTime);
    s.Host().TurnOnGraphChannels(CalPartOffset);
    s.Measured.OffsetsDone = false;
    s.Host().UpdateNewDataChecks();
    // A Quit pressed meanwhile ends the run before its first gain.
    if (!s.StopRequested() && !RunGuarded("the dark-offset procedure", [&] { RunGains(); }))
        s.RequestStop(); // an error in a step ends the run as interrupted
    return Finish();
}

// After the start's wait: a stop requested in it (Quit, the dialog closed)
// ends the run there, before it opens a log or asks about the window's
// unsaved data; an Undo has no gain to go back to, so the run goes on.
bool OffsetProcedure::GoOnAfterFirstWait()
{
    CalSession& s = m_session;
    if (!s.StopRequested())
        return true;
    if (s.UndoRequested() && !s.Closed()) {
        s.ClearStop();
        s.ClearUndo();
        return true;
    }
    SetMessage(QStringLiteral("Measurements interrupted."));
    return false;
}

void OffsetProcedure::PrepareGrid()
{
    CalSession& s = m_session;
    const int lastColumn = s.InstrumentModel == DeviceLumivane6 ? FlDarkColumn
                           : IsLumivane(s.InstrumentModel)      ? FlDarkColumn - 1
                                                                : FlDarkColumn - 2;
    for (int c = 0; c < s.ChannelCount; ++c) {
        for (int g = FirstGain; g <= LastGain; ++g) {
            for (int column = FirstColumn; column <= lastColumn; ++column)
                ClearCell(View(), OffsetGridRow(c, g), column);
            // No fluorescence offset is measured for a channel that shares no receiver.
            if (s.InstrumentModel == DeviceLumivane6 && !s.NewCal.IsSharedReceiver(c))
                View().SetCellTone(OffsetGridRow(c, g), FlDarkColumn, CellTone::Face);
        }
    }
}

// Sets the gain (and the fluorescence) and lets the sensor settle; false
// when Undo was pressed meanwhile.
bool OffsetProcedure::SettleGain(int gain, bool fluorescence)
{
    CalSession& s = m_session;
    const auto idle = [&s](double seconds) { return s.IdleSeconds(seconds); };
    if (!fluorescence) {
        SendInstrumentCommand(QStringLiteral("SETGAIN"), s.Window, DoubleToInvariantText(gain));
        SendAmModeCycles(s.Window, false, 3, idle);
    } else {
        SendAmModeCycles(s.Window, true, 2, idle);
    }
    for (int i = 0; i < 2; ++i) {
        SendInstrumentCommand(QStringLiteral("CLEARSAMPLE"), s.Window);
        s.IdleSeconds(0.5);
    }
    return !s.UndoRequested();
}

void OffsetProcedure::RunGains()
{
    CalSession& s = m_session;
    const bool fluorescence = s.InstrumentModel == DeviceLumivane6;
    int g = FirstGain;
    while (g <= LastGain) {
        s.ClearStop();
        s.ClearUndo();
        if (fluorescence)
            QueueToInstrument(s.Window, FluorescenceSwitchText(s.InstrumentModel, false));
        SetMessage(QStringLiteral("Setting Gain to ") + DoubleToText(g) + QStringLiteral("..."));
        ClearStatsTable(s.Measured.DarkStats[g]);
        if (!SettleGain(g, false)) {
            g = std::max(FirstGain, g - 1);
            continue;
        }
        SetMessage(OffsetCollectingMessage());
        if (!CollectOffsetStats(s.Measured.DarkStats[g], s.Thresholds.OffsetMaxUncertainty, g))
            s.RequestStop();
        if (!s.StopRequested() && fluorescence) {
            SetMessage(QStringLiteral("Turning on fluorescence channels."));
            QueueToInstrument(s.Window, FluorescenceSwitchText(s.InstrumentModel, true));
            ClearStatsTable(s.Measured.FlDarkStats[g]);
            SettleGain(g, true);
            SetMessage(OffsetCollectingMessage());
            if (!CollectFlOffsetStats(s.Measured.FlDarkStats[g], s.Measured.DarkStats[g],
                                      s.Thresholds.OffsetMaxUncertainty, g))
                s.RequestStop();
        }
        if (!s.StopRequested())
            ++g;
        else if (!s.UndoRequested() || s.Closed())
            return;
    }
}

bool OffsetProcedure::Finish()
{
    CalSession& s = m_session;
    bool refused = false;
    if (!s.StopRequested()) {
        // The offsets are checked before anything is stored: one that does not
        // fit ends the run with the new calibration as it was.
        const OperationResult written =
            WriteDarkOffsets(s.Measured, s.InstrumentModel, s.ChannelCount, s.InstCal, s.NewCal);
        if (!written) {
            ShowResultMessage(written);
            s.RequestStop();
            refused = true;
        }
    }
    if (s.StopRequested()) {
        SetMessage(QStringLiteral("Measurements interrupted."));
        AskAboutRawLog(refused ? QStringLiteral("Offset measurements completed, but no offsets were stored.")
                               : InterruptedRunText(QStringLiteral("Offset measurements"), s));
        return false;
    }
    Beep();
    SetMessage(QStringLiteral("Offset measurements complete."));
    AskAboutRawLog(QStringLiteral("Offset measurements completed."));
    s.Measured.OffsetsDone = true;
    // The measured gains are corrected by the new offsets.
    const bool hadGains = s.Measured.GainsDone;
    const OperationResult gains = GainUpdate(s.Measured, s.PrimaryChannelCount, s.InstCal, s.NewCal);
    ShowResultMessage(gains);
    if (hadGains)
        s.Host().ShowRecomputedGains(gains.ok);
    s.Host().TakeNewParts(CalPartOffset | (s.Measured.GainsDone ? CalPartGain : 0));
    return true;
}

void OffsetProcedure::AskAboutRawLog(const QString& ending)
{
    m_rawLog.AskAtEnd(m_session,
                      ending +
                          QStringLiteral("  Store the raw data in a file? (The raw data are for reference "
                                         "only, and are not needed in order to complete the "
                                         "calibration)."),
                      SaveAsMenuCommand);
}

bool OffsetProcedure::Collect(SampleStats& stats, float limit, double pauseSeconds,
                              const std::function<double()>& showRows)
{
    CalSession& s = m_session;
    ClearStatsTable(stats);
    double largestUncertainty = 100000;
    int64_t start = SteadyClockMs();
    for (;;) {
        const int samples = stats(0, StatSignal).N;
        const int64_t elapsed = SteadyClockMs() - start;
        if (samples >= MinimumOffsetSamples &&
            !((elapsed < MinimumCollectionMs || largestUncertainty > limit) && !s.StopRequested()))
            return !s.StopRequested();
        if (elapsed > QuestionAfterMs) {
            const UncertainStepChoice choice = AskAboutUncertainStep(largestUncertainty, samples);
            if (choice == UncertainStepChoice::Accept)
                return !s.StopRequested();
            if (choice == UncertainStepChoice::StartOver) {
                ClearStatsTable(stats);
                largestUncertainty = 100000;
            }
            start = SteadyClockMs();
        }
        if (!RequestCollectionSample(s, 0))
            return false;
        s.CurrentSample = s.Queue.GetNext();
        AccumulateSampleStats(s.CurrentSample, stats);
        if (s.RawLogFailed()) {
            s.RequestStop();
            return false;
        }
        largestUncertainty = showRows();
        AddProgressDot();
        if (pauseSeconds > 0)
            s.IdleSeconds(pauseSeconds);
    }
}

// Fills a channel's row of the gain and returns its uncertainty: the larger
// of its signal's and its background's (signalOnly: the signal's).
double OffsetProcedure::ShowDarkRow(const SampleStats& stats, int channel, int gain, float limit,
                                    bool signalOnly)
{
    View().SetCell(OffsetGridRow(channel, gain), FirstColumn,
                   QString::number(m_session.CurrentSample.Signal[static_cast<size_t>(channel)]));
    return ShowStatsColumns(stats, channel, gain, limit, signalOnly);
}

// The columns of a channel's row that come from the statistics: N and the
// uncertainty, and (not signalOnly) the dark and nominal offsets.
double OffsetProcedure::ShowStatsColumns(const SampleStats& stats, int channel, int gain, float limit,
                                         bool signalOnly)
{
    CalSession& s = m_session;
    const int row = OffsetGridRow(channel, gain);
    const StatRec& signal = stats(channel, StatSignal);
    const StatRec& background = stats(channel, StatSignalDark);
    const double u = signalOnly ? StatsUncertainty(signal)
                                : std::max(StatsUncertainty(signal), StatsUncertainty(background));
    View().SetCell(row, FirstColumn + 1, DoubleToText(signal.N));
    View().SetCell(row, FirstColumn + 2, GridFixed(u, 1));
    View().SetCellTone(row, FirstColumn + 2, u > limit ? CellTone::Highlight : CellTone::Plain);
    if (!signalOnly) {
        View().SetCell(row, FirstColumn + 3, GridWhole(StatsMean(signal) - StatsMean(background)));
        if (IsLumivane(s.InstrumentModel))
            View().SetCell(row, FirstColumn + 4, GridWhole(StatsMean(background)));
    }
    return u;
}

bool OffsetProcedure::CollectOffsetStats(SampleStats& stats, float limit, int gain)
{
    CalSession& s = m_session;
    // Only the run with the fluorescence on measures a Lumivane-6's virtual
    // channels; another model's are measured like any other.
    const bool skipVirtual = s.InstrumentModel == DeviceLumivane6;
    return Collect(stats, limit, 0.1, [&] {
        double largest = 0;
        for (int c = 0; c < s.ChannelCount; ++c) {
            if (!(skipVirtual && s.NewCal.IsVirtualChannel(c)))
                largest = std::max(largest, ShowDarkRow(stats, c, gain, limit, false));
        }
        return largest;
    });
}

bool OffsetProcedure::CollectFlOffsetStats(SampleStats& flStats, const SampleStats& darkStats, float limit,
                                           int gain)
{
    CalSession& s = m_session;
    return Collect(flStats, limit, 0, [&] {
        double largest = 0;
        for (int c = 0; c < s.ChannelCount; ++c) {
            if (s.NewCal.IsVirtualChannel(c)) {
                largest = std::max(largest, ShowDarkRow(flStats, c, gain, limit, false));
                continue;
            }
            const int excited = s.NewCal.IsExcitationForChannel(c);
            if (excited < 1)
                continue;
            largest = std::max(largest, ShowDarkRow(flStats, c, gain, limit, true));
            const double flDark = StatsMean(flStats(c, StatSignal)) - StatsMean(darkStats(c, StatSignal)) +
                                  s.InstCal.FlOffset(excited - 1, gain);
            View().SetCell(OffsetGridRow(excited - 1, gain), FlDarkColumn, GridWhole(flDark));
        }
        return largest;
    });
}

void OffsetProcedure::ShowMeasuredOffsets()
{
    CalSession& s = m_session;
    if (!s.Measured.OffsetsDone || s.ProcState() != ProcedureState::None)
        return;
    const float limit = s.Thresholds.OffsetMaxUncertainty;
    const bool fluorescence = s.InstrumentModel == DeviceLumivane6;
    for (int g = FirstGain; g <= LastGain; ++g) {
        // The rows as the two collections of the gain left them, by the links
        // as they are now; the last sample's signal belongs to the run.
        for (int c = 0; c < s.ChannelCount; ++c) {
            ClearCell(View(), OffsetGridRow(c, g), FirstColumn);
            if (!(fluorescence && s.NewCal.IsVirtualChannel(c)))
                ShowStatsColumns(s.Measured.DarkStats[g], c, g, limit, false);
        }
        if (!fluorescence)
            continue;
        for (int c = 0; c < s.ChannelCount; ++c) {
            if (s.NewCal.IsVirtualChannel(c))
                ShowStatsColumns(s.Measured.FlDarkStats[g], c, g, limit, false);
            else if (s.NewCal.IsExcitationForChannel(c) > 0)
                ShowStatsColumns(s.Measured.FlDarkStats[g], c, g, limit, true);
        }
        for (int c = 0; c < s.ChannelCount; ++c) {
            ClearCell(View(), OffsetGridRow(c, g), FlDarkColumn);
            if (s.NewCal.IsSharedReceiver(c))
                View().SetCell(OffsetGridRow(c, g), FlDarkColumn, GridWhole(s.NewCal.FlOffset(c, g)));
            else
                View().SetCellTone(OffsetGridRow(c, g), FlDarkColumn, CellTone::Face);
        }
    }
}
