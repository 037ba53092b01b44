/*
 * Drives the mu tab from the gain search to the stepped measurement. StartGains arms the search
 * and clears the stop flag, FindGains samples until each channel has a gain or a stop is
 * requested, FirstStep sends the gains and opens the raw file, and each NextStep records one
 * sample and advances the distance. The session carries the stop flag, the current sample and the
 * procedure state between them. Gain and rho texts are kept here as well as in the view, because
 * the checks read these copies and not the grid.
 */
#include "calprocedures/mu/MuProcedure.h"

#include "calprocedures/GridNumbers.h"
#include "calprocedures/ProcedureErrors.h"
#include "calprocedures/dialog/CalSession.h"
#include "calprocedures/dialog/CalSettings.h"
#include "calprocedures/mu/MuChartCurves.h"
#include "calprocedures/mu/MuCompletion.h"
#include "calprocedures/mu/MuCurveMath.h"
#include "calprocedures/mu/MuResultTexts.h"
#include "chart/ChartSetup.h"
#include "chart/PlotDataTypes.h"
#include "chartcontrol/ChartControl.h"
#include "filecommands/LogFiles.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/ProcedureCommands.h"
#include "instrument/commands/WireTexts.h"
#include "instrument/link/WindowLogs.h"
#include "util/ConversionUtils.h"
#include "util/Guarded.h"
#include "util/UserServices.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// A mu step keeps no procedure state while it waits for the sensor, but
// nothing else may talk to the sensor meanwhile (its replies would mix with
// the step's sample): the Load/Store tab's sensor buttons are refused.
class MuStepWaiting {
public:
    // Remembers the earlier value because the guards nest: FirstStep holds one while NextStep
    // makes another. Resetting to false in the inner destructor would lift the refusal while the
    // outer step is still running.
    explicit MuStepWaiting(CalDialogModel& model) : m_model(model), m_was(model.MuStepWaiting)
    {
        model.MuStepWaiting = true;
    }
    ~MuStepWaiting() { m_model.MuStepWaiting = m_was; }
    MuStepWaiting(const MuStepWaiting&) = delete;
    MuStepWaiting& operator=(const MuStepWaiting&) = delete;

private:
    CalDialogModel& m_model;
    bool m_was;
};

constexpr int MuSignalColumn = 2;
constexpr int PeakColumn = 3;
constexpr int SaturatingSignal = 29000;
constexpr int PeakWorthFalling = 5000;
constexpr int SignalGone = 100;
constexpr int PeakWorthPassing = 500;
// With a peak of 1000 the channel has passed it once the net signal is below 850. Peaks of
// PeakWorthPassing or less are not judged, since noise alone could look like a fall.
constexpr double PassedPeakShare = 0.85;

QString CompleteMessage()
{
    return QStringLiteral(
        "Mu curves complete. You may continue collecting data, or click Finish to complete.");
}

// The distance in metres as the single it is, in its shortest text (".00127").
QString DistancePrefix(float calRange)
{
    const float metres = calRange / 100.0f;
    std::array<char, 32> text{};
    // Formatting the float itself keeps the text short: 4 cm becomes 0.04, while the same float
    // widened to double would print as 0.03999999910593033. Parsing the short text back gives the
    // double nearest to 0.04.
    const auto end = std::to_chars(text.data(), text.data() + text.size(), metres).ptr;
    return DoubleToInvariantText(std::strtod(std::string(text.data(), end).c_str(), nullptr)) + u',';
}

// The gain a cell's text stands for: 1 or 2, or 0 for anything else.
int UsableGain(const QString& text)
{
    const double value = TextToDouble(text.trimmed());
    // The range is tested before rounding, so 1.4 gives 1 and 1.6 gives 2, but 0.9 and 2.4 are
    // refused although they would round to a gain. The negated test also refuses a NaN.
    if (!(value >= 1 && value <= 2))
        return 0;
    return int(RoundHalfEven(value, 0));
}

} // namespace

MuProcedure::MuProcedure(CalSession& session, MuProcedureView& view)
    : m_session(session), m_view(view), m_gainText(size_t(session.PrimaryChannelCount)),
      m_rhoText(size_t(session.PrimaryChannelCount)), m_rhoKept(size_t(session.PrimaryChannelCount)),
      m_names(size_t(session.PrimaryChannelCount))
{
    // The search and the edits overwrite this default; the gain cells themselves start empty.
    m_chosenGain.fill(2);
}

MuProcedureView& MuProcedure::View()
{
    // Once the dialog has gone, a run on its way out shows nothing more.
    static MuProcedureView nowhere;
    return m_session.Closed() ? nowhere : m_view;
}

void MuProcedure::SetMessage(const QString& text)
{
    m_message = text;
    View().SetMessage(text);
}

void MuProcedure::SetCell(int row, int column, const QString& text)
{
    // Row 0 wraps round to the largest size_t and fails the size checks below, so a heading row
    // reaches the view without touching the stored texts.
    const size_t channel = size_t(row - 1);
    if (column == GainColumn && channel < m_gainText.size())
        m_gainText[channel] = text;
    else if (column == RhoColumn && channel < m_rhoText.size())
        m_rhoText[channel] = text;
    View().SetCell(row, column, text);
}

QString MuProcedure::CellText(int row, int column) const
{
    const size_t channel = size_t(row - 1);
    if (column == GainColumn && channel < m_gainText.size())
        return m_gainText[channel];
    if (column == RhoColumn && channel < m_rhoText.size())
        return m_rhoText[channel];
    return QString();
}

bool MuProcedure::Connected() const
{
    return m_session.Sensor().There();
}

void MuProcedure::ShowChannelNames()
{
    const CalibrationDataClass& cal = m_session.NewCal;
    for (int c = 0; c < m_session.PrimaryChannelCount; ++c) {
        const QString name = cal.name(c);
        // Skipping unchanged names keeps a repeated call from replacing a rho that is already on
        // show.
        if (name == m_names[size_t(c)])
            continue;
        m_names[size_t(c)] = name;
        View().SetCell(c + 1, 0, name);
        // The next evaluation reads every row's rho: one that nobody chose
        // would change a measured mu without a word.
        if (!name.isEmpty() && !m_rhoKept[size_t(c)])
            SetCell(c + 1, RhoColumn, DoubleToText(RecallRho(name)));
    }
}

void MuProcedure::Load()
{
    ShowChannelNames();
    View().EnableControl(MuControl::StartGains, Connected());
    View().EnableControl(MuControl::StartMu, false);
    View().EnableControl(MuControl::Step, false);
    View().EnableControl(MuControl::Finish, false);
    View().ShowControl(MuControl::Stop, false);
    View().ShowControl(MuControl::FindGains, false);
}

bool MuProcedure::GainsUsable() const
{
    for (const QString& text : m_gainText) {
        if (UsableGain(text) == 0)
            return false;
    }
    // Without channels the loop has nothing to refuse, and the run must not start on an empty
    // grid.
    return !m_gainText.empty();
}

void MuProcedure::UpdateStartMu()
{
    View().EnableControl(MuControl::StartMu, GainsUsable());
}

void MuProcedure::EditCell(int row, int column, const QString& text)
{
    if (row < 1 || row > m_session.PrimaryChannelCount)
        return;
    SetCell(row, column, text);
    if (column == RhoColumn)
        m_rhoKept[size_t(row - 1)] = true;
    // Evaluated again with the new rho, from the curves the main window's
    // chart holds; without them the results stay and the tab says why.
    if (column == RhoColumn && m_session.Measured.MuDone)
        Calculate();
    // Unusable text stores 0 here. That value does not reach the sensor by way of FirstStep, which
    // checks all gain cells first.
    if (column == GainColumn)
        m_chosenGain[size_t(row - 1)] = UsableGain(text);
    UpdateStartMu();
}

void MuProcedure::StartGains()
{
    CalSession& s = m_session;
    // The checks run in this order and stop at the first refusal, before any control or state has
    // changed, so declining leaves the tab as it was.
    if (s.CheckProcedureIdle(false) != 1 || !s.Host().ConfirmOverwriteRevisedParts(CalPartMu | CalPartGain) ||
        CloseDataFiles(s.Window, false) == -1)
        return;
    // FindGains does not clear the flag itself. A stop left over from an earlier run would end its
    // loop before the first sample.
    s.ClearStop();
    s.SetProcState(ProcedureState::Gains);
    View().ShowControl(MuControl::Stop, true);
    View().ShowControl(MuControl::StartGains, false);
    View().HideEditor();
    View().SetHeading(MuSignalColumn, QStringLiteral("Signal"));
    View().SetHeading(PeakColumn, QStringLiteral("Peak"));
    for (int c = 0; c < s.PrimaryChannelCount; ++c) {
        SetCell(c + 1, MuSignalColumn, QString());
        SetCell(c + 1, PeakColumn, QString());
    }
    SetMessage(
        QStringLiteral("Position the calibration target 4 cm or less from the sensor face, then click Find "
                       "Gains."));
    View().ShowControl(MuControl::FindGains, Connected());
    View().EnableControl(MuControl::FindGains, Connected());
    if (Connected())
        View().FocusControl(MuControl::FindGains);
    View().EnableControl(MuControl::StartMu, false);
}

void MuProcedure::FindGains()
{
    CalSession& s = m_session;
    // The search changes the gains, so an evaluation made earlier no longer counts as done.
    s.Measured.MuDone = false;
    s.Host().UpdateNewDataChecks();
    View().SetBusy(true);
    View().EnableControl(MuControl::FindGains, false);
    View().EnableControl(MuControl::StartMu, false);
    SetMessage(QStringLiteral("Seeking peak response--move the target steadily away from the instrument."));
    std::array<bool, RawChannelCount> done{};
    for (int c = 0; c < s.PrimaryChannelCount; ++c) {
        SetCell(c + 1, GainColumn, QStringLiteral("2"));
        m_chosenGain[size_t(c)] = 2;
        // Starts below zero because the net signal is signal minus dark and can be negative; a
        // start at 0 would hide such a peak.
        m_peak[size_t(c)] = -1000;
    }
    if (IsLumivane(s.InstrumentModel)) {
        if (s.InstrumentModel == DeviceLumivane6)
            QueueToInstrument(s.Window, FluorescenceSwitchText(s.InstrumentModel, false));
        QueueToInstrument(s.Window, AutoGainOffText(s.InstrumentModel));
        s.IdleSeconds(0.5);
    }
    if (!SendInstrumentCommand(QStringLiteral("SETGAIN"), s.Window, QStringLiteral("2"))) {
        // A failed command takes the same way out as the operator's Stop: the loop is skipped, the
        // message says interrupted and the controls are restored below.
        s.RequestStop();
    } else {
        s.IdleSeconds(0.5);
        s.RequestRawSample(1.0, 2); // the sensor settles on its gain
        s.RequestRawSample(1.0, 2);
    }
    // Only the first PrimaryChannelCount entries are tested; the array is sized for
    // RawChannelCount, and entries beyond the channels in use would stay false and keep the loop
    // running.
    while (!s.StopRequested() &&
           !std::all_of(done.begin(), done.begin() + s.PrimaryChannelCount, [](bool d) { return d; })) {
        SearchStep(done);
        s.IdleSeconds(0.1);
    }
    Beep();
    if (s.StopRequested()) {
        SetMessage(QStringLiteral("Gain-setting interrupted."));
        View().EnableControl(MuControl::StartMu, false);
    } else {
        Beep();
        SetMessage(QStringLiteral("Gains found. Preparing for mu measurements..."));
        SendChosenGains(false);
        SendAmModeCycles(s.Window, false, 3, [&s](double seconds) { return s.IdleSeconds(seconds); });
        SetMessage(QStringLiteral("Gain-setting complete.  Move target to the starting distance (") +
                   View().BoxText(MuBox::StartDistance) +
                   QStringLiteral(" cm) from the sensor face, then click First Step"));
        View().EnableControl(MuControl::StartMu, Connected());
        View().FocusControl(MuControl::StartMu);
    }
    EndGainSearch();
}

// One sample of the gain search: a channel that saturates, or whose signal
// has gone after a high peak, takes gain 1; one whose signal has fallen well
// below its peak has passed it. A channel once done stays done.
void MuProcedure::SearchStep(std::array<bool, RawChannelCount>& done)
{
    CalSession& s = m_session;
    s.Queue.Clear();
    if (s.RequestRawSample(1.0, 2) != 1) {
        s.RequestStop();
        return;
    }
    for (int c = 0; c < s.PrimaryChannelCount; ++c) {
        const size_t i = size_t(c);
        const int signal = s.CurrentSample.Signal[i];
        const int net = signal - s.CurrentSample.SignalDark[i];
        // The peak is updated before the tests and also for channels already done, so the grid
        // keeps following the signal while only the choice of gain is frozen.
        m_peak[i] = std::max(m_peak[i], net);
        if (!done[i]) {
            // Saturation and loss are judged on the raw signal, the peak on the net one. This test
            // must come first: a drop from a peak of 6000 to a raw signal of 80 in one sample also
            // satisfies the fallen-signal test below, which would leave the channel at gain 2.
            if ((signal < SignalGone && m_peak[i] > PeakWorthFalling) || signal > SaturatingSignal) {
                m_chosenGain[i] = 1;
                done[i] = true;
            } else if (PassedPeakShare * m_peak[i] > net && m_peak[i] > PeakWorthPassing) {
                done[i] = true;
            }
        }
        SetCell(c + 1, GainColumn, DoubleToText(m_chosenGain[i]));
        SetCell(c + 1, MuSignalColumn, DoubleToText(net));
        SetCell(c + 1, PeakColumn, DoubleToText(m_peak[i]));
    }
}

void MuProcedure::SendChosenGains(bool withEchoOff)
{
    CalSession& s = m_session;
    if (!IsLumivane(s.InstrumentModel)) {
        // Outside the Lumivane models a single command carries the gain of channel 0; the loop
        // below sends one per channel.
        SendInstrumentCommand(QStringLiteral("SETGAIN"), s.Window, DoubleToInvariantText(m_chosenGain[0]));
        return;
    }
    if (withEchoOff) {
        // The operator can type usable gains and go straight to First Step, so the switch that
        // FindGains sends has to be sent on this path too.
        if (s.InstrumentModel == DeviceLumivane6)
            QueueToInstrument(s.Window, FluorescenceSwitchText(s.InstrumentModel, false));
        QueueToInstrument(s.Window, EchoOffText(s.InstrumentModel));
    }
    for (int c = 0; c < s.PrimaryChannelCount; ++c) {
        QueueToInstrument(s.Window, ChannelGainText(s.InstrumentModel, c, m_chosenGain[size_t(c)]));
    }
}

void MuProcedure::EndGainSearch()
{
    m_session.SetProcState(ProcedureState::None);
    View().ShowControl(MuControl::FindGains, false);
    View().EnableControl(MuControl::FindGains, true);
    View().ShowControl(MuControl::StartGains, true);
    View().ShowControl(MuControl::Stop, false);
    View().SetBusy(false);
}

void MuProcedure::Stop()
{
    CalSession& s = m_session;
    s.RequestStop();
    View().ShowControl(MuControl::Stop, false);
    // The state is read before it is reset below. Stepping does not set Gains, so a stop there
    // only raises the flag and hides the button. If FindGains is still in its loop, it sees the
    // flag and replaces this message with its own.
    if (s.ProcState() == ProcedureState::Gains) {
        View().ShowControl(MuControl::StartGains, true);
        View().EnableControl(MuControl::StartGains, true);
        View().ShowControl(MuControl::FindGains, false);
        View().EnableControl(MuControl::Step, false);
        SetMessage(QStringLiteral("Click Start to begin."));
    }
    s.SetProcState(ProcedureState::None);
}

void MuProcedure::FirstStep()
{
    CalSession& s = m_session;
    if (s.CheckProcedureIdle(false) != 1)
        return;
    if (!GainsUsable()) {
        ShowErrorMessage(
            QStringLiteral("All channels must be set to gain 1 or gain 2 in order to proceed.  Click "
                           "\"Start\" to find appropriate gains."));
        return;
    }
    const MuStepWaiting waiting(s.Model);
    try {
        if (StartStepping())
            NextStep();
    } catch (const std::exception& error) {
        ShowErrorMessage(MuErrorMessage(true, error));
    }
}

// Until the raw mu file is open the run has measured nothing, so mu and
// sigma evaluated before stay done, with their results in the grid; a start
// that ends earlier (the operator kept the window's unsaved data, the sensor
// did not answer, the file could not be made) leaves the tab as it was,
// without a step or an evaluation of curves it never drew.
bool MuProcedure::StartStepping()
{
    CalSession& s = m_session;
    if (CloseDataFiles(s.Window, false) == -1)
        return false;
    View().ShowControl(MuControl::Stop, true);
    s.ClearStop();
    s.Window.Plot.CalRange = float(TextToDouble(View().BoxText(MuBox::StartDistance)));
    // Taken again from the cells, which FirstStep has just checked, so each entry is 1 or 2
    // whether it was typed or found.
    for (int c = 0; c < s.PrimaryChannelCount; ++c)
        m_chosenGain[size_t(c)] = UsableGain(m_gainText[size_t(c)]);
    SendChosenGains(true);
    s.IdleSeconds(1.0);
    for (int c = 0; c < s.PrimaryChannelCount; ++c)
        m_peak[size_t(c)] = -10000;
    View().SetBoxText(MuBox::Distance, MuDistanceText(s.Window.Plot.CalRange));
    View().EnableControl(MuControl::FindGains, false);
    View().EnableControl(MuControl::StartMu, false);
    View().EnableControl(MuControl::Step, true);
    View().FocusControl(MuControl::Step);
    View().EnableControl(MuControl::Finish, true);
    bool settled = true;
    // Ends at the first sample that fails. These samples come before the raw mu file is opened, so
    // they do not stand in it without a distance.
    for (int i = 0; i < 3 && settled; ++i)
        settled = s.RequestRawSample(1.0, 0) == 1;
    // The raw mu file: a log that cannot be made would lose the distances.
    if (!settled || OpenDataFiles(s.Window, QStringLiteral("rmu"), false) == -1 ||
        s.Window.Record.Files.RawFileNum == 0) {
        View().ShowControl(MuControl::Stop, false);
        View().EnableControl(MuControl::Step, false);
        View().EnableControl(MuControl::Finish, false);
        View().EnableControl(MuControl::FindGains, true);
        UpdateStartMu();
        return false;
    }
    s.Measured.MuDone = false;
    s.Host().UpdateNewDataChecks();
    // An evaluation uses these two columns for baseline and integral, so the headings are set back
    // for measuring, and the old mu, sigma exponent and sigma are blanked below.
    View().SetHeading(MuSignalColumn, QStringLiteral("Signal"));
    View().SetHeading(PeakColumn, QStringLiteral("Peak"));
    for (int c = 0; c < s.PrimaryChannelCount; ++c) {
        for (int column = 5; column <= 7; ++column)
            SetCell(c + 1, column, QString());
    }
    m_steps = 0;
    m_temperatureSum = 0;
    // A run that ended on an unanswered step leaves this set, and the new file would then lack its
    // first distance.
    m_prefixWritten = false;
    SetPlotDataTypes(s.Window, PlotNormalizedSignal, 0, PlotDistance);
    if (ChartControl* chart = s.Window.Plot.Chart) {
        SetAxisRange(*chart, QStringLiteral("X"), 0, 30);
        SetAxisRange(*chart, QStringLiteral("Y"), 0, 0.2);
    }
    s.Host().TurnOnGraphChannels(CalPartMu);
    SetMessage(QStringLiteral("Move the target in ") + View().BoxText(MuBox::Step) +
               QStringLiteral(" mm steps; click Next Step or press enter after each step."));
    return true;
}

void MuProcedure::NextStep()
{
    const MuStepWaiting waiting(m_session.Model);
    try {
        TakeStep();
    } catch (const std::exception& error) {
        ShowErrorMessage(MuErrorMessage(false, error));
        // TakeStep disables the button before it samples; without this an exception would leave
        // the operator no way to repeat the step.
        View().EnableControl(MuControl::Step, true);
    }
}

void MuProcedure::TakeStep()
{
    CalSession& s = m_session;
    s.ClearStop();
    // The distance goes before the sensor's reply in the raw mu file, once
    // per distance: a step retried after no reply writes none again.
    if (s.Window.Record.Files.RawFileNum != 0 && !m_prefixWritten) {
        const OperationResult written = WriteToRawLog(s.Window, DistancePrefix(s.Window.Plot.CalRange));
        if (!written) {
            ShowResultMessage(written);
            View().EnableControl(MuControl::Step, false);
            // Leaves Step disabled, because samples without their distance could not be placed on
            // the curve.
            return;
        }
        m_prefixWritten = true;
    }
    View().EnableControl(MuControl::Step, false);
    View().EnableControl(MuControl::Finish, false);
    s.Queue.Clear();
    if (s.RequestRawSample(1.0, 2) != 1 || s.RawLogFailed()) {
        // A missing reply can be retried: the distance has not moved and its prefix stays marked
        // as written. A failed raw log cannot, so the button stays off.
        View().EnableControl(MuControl::Step, !s.RawLogFailed());
        return;
    }
    for (int c = 0; c < s.PrimaryChannelCount; ++c) {
        const size_t i = size_t(c);
        const int net = s.CurrentSample.Signal[i] - s.CurrentSample.SignalDark[i];
        m_peak[i] = std::max(m_peak[i], net);
        SetCell(c + 1, MuSignalColumn, DoubleToText(net));
        SetCell(c + 1, PeakColumn, DoubleToText(m_peak[i]));
    }
    // Counted only after a good sample, so the divisor below is at least 1 and matches the sum.
    // Samples at 20.00 and 20.10 show 20.05.
    ++m_steps;
    m_temperatureSum += s.CurrentSample.Temp;
    View().SetBoxText(MuBox::Temperature, DoubleToText(RoundHalfEven(m_temperatureSum / m_steps, 2)));

    // Read at each step, so a new step size applies from the next move on.
    const double stepMm = TextToDouble(View().BoxText(MuBox::Step));
    float tail = 0;
    if (const ChartControl* chart = s.Window.Plot.Chart) {
        std::vector<MuCurve> curves;
        for (int c = 0; c < s.PrimaryChannelCount; ++c)
            curves.push_back(MuCurveOfSeries(chart->Group(1), c + 1));
        // A step of 2 mm makes the tail the last 25 points (50 / 2).
        tail = LargestTailShare(curves, TailPointCount(stepMm));
    }
    View().EnableControl(MuControl::Step, true);
    View().FocusControl(MuControl::Step);
    // Judged with the distance of the sample just taken, so this has to come before the distance
    // advances.
    if (MuCurvesComplete(s.Window.Plot.CalRange, tail, s.Thresholds)) {
        // The message doubles as the memory that completion was announced, so further steps on
        // complete curves do not beep again.
        if (m_message != CompleteMessage()) {
            Beep();
            SetMessage(CompleteMessage());
        }
        View().EnableControl(MuControl::Finish, true);
    }
    // The step is in mm and the distance in cm: 4 cm with a 2 mm step becomes 4.2. Reached only
    // after a good sample, together with clearing the flag so that the new distance gets its own
    // prefix.
    s.Window.Plot.CalRange = float(s.Window.Plot.CalRange + stepMm / 10);
    m_prefixWritten = false;
    View().SetBoxText(MuBox::Distance, GridFixed(s.Window.Plot.CalRange, 3));
}
