// The mu tab's evaluation: the curves read from the main window's chart, the
// end of a stepping run, and loading a raw mu file instead.

#include "calprocedures/mu/MuProcedure.h"

#include "calprocedures/GridNumbers.h"
#include "calprocedures/dialog/CalSession.h"
#include "calprocedures/mu/MuChartCurves.h"
#include "calprocedures/mu/MuEvaluation.h"
#include "calprocedures/mu/MuResultTexts.h"
#include "chart/ChartBatch.h"
#include "chart/ChartSetup.h"
#include "chart/GraphSettings.h"
#include "chart/PlotAxes.h"
#include "chart/PlotDataTypes.h"
#include "chartcontrol/ChartControl.h"
#include "datafiles/MuRawFile.h"
#include "filecommands/DataFileChoice.h"
#include "filecommands/LogFiles.h"
#include "filecommands/OpenCommands.h"
#include "instrument/WindowContext.h"
#include "util/ConversionUtils.h"
#include "util/PathUtils.h"
#include "util/UserServices.h"

// Only the message changes here. Calculate calls this before it has touched a result, so the grid,
// the temperature and the flags keep what an earlier evaluation left.
void MuProcedure::TellNoCurves()
{
    SetMessage(QStringLiteral(
        "The main window's chart holds no mu curves to evaluate: mu and sigma are left as they were."));
}

// Returns false when the chart has no curves to evaluate and true once the results are in the grid
// and handed to the host. The two buttons follow the connection state in either case.
bool MuProcedure::Calculate()
{
    CalSession& s = m_session;
    View().EnableControl(MuControl::FindGains, Connected());
    View().EnableControl(MuControl::StartMu, Connected());
    // Only curves the chart holds are evaluated, however the evaluation was
    // asked for: an empty chart has no area (its mu would be 0 in every
    // row), and a load that emptied the chart and then failed leaves the
    // results the run gave standing.
    const ChartControl* chart = s.Window.Plot.Chart;
    if (!chart || !HoldsMuCurves(chart->Group(1), s.PrimaryChannelCount)) {
        TellNoCurves();
        return false;
    }
    View().SetHeading(2, QStringLiteral("Baseline"));
    View().SetHeading(3, QStringLiteral("Integral"));
    std::vector<MuChannelInput> inputs;
    // Channels count from 0 here, while chart series and grid rows count from 1: channel 0 reads
    // series 1 and fills row 1. Each channel pushes an input, so the results can be read back by
    // the same index.
    for (int c = 0; c < s.PrimaryChannelCount; ++c) {
        MuChannelInput input;
        input.Curve = MuCurveOfSeries(chart->Group(1), c + 1);
        input.Rho = TextToDouble(m_rhoText[size_t(c)]);
        // A gain other than 1 is evaluated as 2, whatever number the grid shows for it.
        input.MuGain = m_chosenGain[size_t(c)] == 1 ? 1 : 2;
        inputs.push_back(input);
    }
    const std::vector<MuChannelResult> results =
        CalculateMuResults(inputs, s.InstrumentModel, s.Thresholds, s.NewCal);
    for (int c = 0; c < s.PrimaryChannelCount; ++c) {
        const MuResultTexts texts = MuGridTexts(results[size_t(c)], s.InstrumentModel);
        View().SetCell(c + 1, 2, texts.Baseline);
        View().SetCell(c + 1, 3, texts.Integral);
        View().SetCell(c + 1, 5, texts.Mu);
        View().SetCell(c + 1, 6, texts.SigmaExp);
        View().SetCell(c + 1, 7, texts.Sigma);
    }
    // The temperature comes from the box, not from the samples, so ReadRmuFile has to fill the box
    // before this runs.
    s.NewCal.bCalTemp = float(TextToDouble(View().BoxText(MuBox::Temperature)));
    m_rhoKept.assign(m_rhoKept.size(), true);
    s.Measured.MuDone = true;
    s.Host().TakeNewParts(CalPartMu | CalPartExpSigma);
    return true;
}

// The evaluation comes before the question about the raw data, so its results stand whichever
// button is pressed. Cancel only moves the focus back to Step and leaves both buttons enabled as
// they were.
void MuProcedure::Finish()
{
    CalSession& s = m_session;
    Calculate();
    const int answer = AskYesNoCancel(
        QStringLiteral("Save raw mu data to a file? (Raw data are for reference and "
                       "are not needed to complete the calibration.)"),
        QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel"), AnswerYes);
    if (answer == AnswerCancel) {
        View().FocusControl(MuControl::Step);
        return;
    }
    if (answer == AnswerYes) {
        if (SaveFileMenuCommand(s.Window) != -1) {
            // The name is copied before the files are closed, so reopening does not depend on what
            // closing does to the record.
            const QString saved = s.Window.Record.Files.RawFileName;
            if (CloseDataFiles(s.Window, false) == -1)
                return;
            const bool opened = OpenFile(s.Window, saved, EnsureCalibration(s.Window.Record).SourceFile(),
                                         QStringLiteral("rmu"));
            s.Host().BringToFront();
            if (!opened)
                return;
            View().EnableControl(MuControl::Finish, false);
            View().EnableControl(MuControl::Step, false);
        }
    } else {
        CloseDataFiles(s.Window, true);
        View().EnableControl(MuControl::Finish, false);
        View().EnableControl(MuControl::Step, false);
    }
    SetMessage(QStringLiteral("Mu calibration complete."));
}

void MuProcedure::LoadFromFile()
{
    CalSession& s = m_session;
    // The checks run from left to right and stop at the first refusal: the open files are closed
    // only when no procedure is running and the overwrite has been confirmed.
    if (s.CheckProcedureIdle(false) != 1 || !s.Host().ConfirmOverwriteRevisedParts(CalPartMu) ||
        CloseDataFiles(s.Window, false) != 1)
        return;
    QString file;
    QString calFile = s.InstCal.SourceFile();
    if (!SelectDataFileAndCal(s.Window, file, calFile, true))
        return;
    SetUpChartForInstrument(s.Window);
    // The old curves go before the new file is opened, so a failed load cannot leave them to be
    // evaluated as the file's own. What OpenFile returns is not tested: ReadRmuFile and the curve
    // check in Calculate decide whether to go on.
    ClearChartData(s.Window);
    SetPlotDataTypes(s.Window, PlotNormalizedSignal, 0, PlotDistance);
    OpenFile(s.Window, file, calFile, QStringLiteral("rmu"));

    ChartControl* chart = s.Window.Plot.Chart;
    if (!chart)
        return;
    // A file without samples says only that: the point of the emptied chart
    // at 0 is no sample without a distance.
    if (!ReadRmuFile(file))
        return;
    ChartGroup& group = chart->Group(1);
    const double start = TextToDouble(View().BoxText(MuBox::StartDistance));
    // The box holds the step in tenths of the distance unit, millimetres against centimetres: 2.5
    // in the box is 0.25 here.
    const double step = TextToDouble(View().BoxText(MuBox::Step)) / 10;
    const int last = group.LastPoint(1);
    // Only the last point is tested: a distance of 0 there means that the file recorded none. With
    // a start of 20 and a step of 0.25, the points are then placed at 20, 20.25, 20.5 and so on.
    if (last > 0 && group.X(1, last) == 0) {
        ShowErrorMessage(
            QStringLiteral("The selected file does not contain distance information.  Distances will "
                           "be calculated, using the starting distance and step you have entered."));
        ChartBatch batch(*chart);
        for (int i = 1; i <= last; ++i)
            group.SetX(1, i, start + step * (i - 1));
    }
    // Recorded and calculated distances both pass through here, so the boxes agree with the chart.
    // Eleven points from 20 to 25 have ten intervals, which gives a step of 5 * 10 / 10 = 5.00. A
    // single point has no interval, so the step box keeps its text.
    if (last > 0) {
        View().SetBoxText(MuBox::StartDistance, MuDistanceText(group.X(1, 1)));
        const double distance = group.X(1, last);
        View().SetBoxText(MuBox::Distance, MuDistanceText(distance));
        if (last > 1)
            View().SetBoxText(MuBox::Step, GridFixed((distance - group.X(1, 1)) * 10 / (last - 1), 2));
    }
    s.Host().TurnOnGraphChannels(CalPartMu);
    View().EnableControl(MuControl::Finish, false);
    View().EnableControl(MuControl::Step, false);
    // Set before Calculate, so that its message about missing curves, if it comes, is the one that
    // stays.
    SetMessage(QStringLiteral(" Mu curves loaded from '") + GetFileName(file) + u'\'');
    Calculate();
    AutoScaleCommand(s.Window);
    s.Host().BringToFront();
}

// The gains and the mean temperature of the file's samples. A file without
// a sample says so and evaluates nothing (its temperature would be made up).
bool MuProcedure::ReadRmuFile(const QString& file)
{
    CalSession& s = m_session;
    const MuRawFileSamples read = ReadMuRawFile(file, s.InstrumentModel);
    // Returning here also keeps the mean below from dividing by zero, and leaves the gains and the
    // temperature box untouched.
    if (read.samples == 0) {
        ShowErrorMessage(QStringLiteral("The file '") + GetFileName(file) +
                         QStringLiteral("' holds no samples of this instrument; nothing was evaluated."));
        return false;
    }
    for (int c = 0; c < s.PrimaryChannelCount; ++c) {
        m_chosenGain[size_t(c)] = read.gains[size_t(c)];
        SetCell(c + 1, GainColumn, DoubleToText(m_chosenGain[size_t(c)]));
    }
    // Calculate reads this text back, so the calibration gets the rounded mean: a sum of 75.375
    // over 3 samples is 25.125 and is stored as 25.12.
    View().SetBoxText(MuBox::Temperature, DoubleToText(RoundHalfEven(read.temperatureSum / read.samples, 2)));
    return true;
}
