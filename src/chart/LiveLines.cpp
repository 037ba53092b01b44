#include "chart/LiveLines.h"

#include "chart/ChartSetup.h"
#include "chart/PlotAxes.h"
#include "chart/PlotDataTypes.h"
#include "chart/PlotLayout.h"
#include "chart/PlotSeriesValues.h"
#include "chart/PlotWindowControls.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "instrument/link/LiveSamples.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"
#include "util/Guarded.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

constexpr double OneMinuteInDays = 0.0006944444444444445;

// Values at or beyond this size are the files' mark of a value that could not
// be computed (1E+308); the chart leaves them out.
bool Computable(double value)
{
    return std::isfinite(value) && std::fabs(value) < 1E+300;
}

// The regional format of the numbers the stage shows. Building a locale and
// asking it for its decimal point costs more than the text itself, so a tick
// looks them up once for all its lines.
struct RegionalNumbers {
    RegionalNumbers() : point(locale.decimalPoint().at(0))
    {
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    }

    QLocale locale;
    QChar point;
};

QString ValueBoxTextIn(const RegionalNumbers& numbers, double value, int decimals)
{
    if (!Computable(value))
        return NoDataText;
    const double scale = std::pow(10.0, decimals);
    double cut = std::floor(value * scale) / scale;
    if (cut == 0)
        cut = 0; // no "-0"
    QString text = numbers.locale.toString(cut, 'f', decimals);
    if (text.contains(numbers.point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(numbers.point))
            text.chop(1);
    }
    return text;
}

QString ElapsedTimeTextIn(const RegionalNumbers& numbers, double minutes)
{
    return numbers.locale.toString(minutes, 'f', minutes < 1000 ? 1 : 0) + QStringLiteral(" min");
}

// One tick of the stage.
class LiveTick {
public:
    explicit LiveTick(WindowContext& window)
        : m_window(window), m_plot(window.Plot), m_chart(*window.Plot.Chart),
          m_controls(PlotControls(window)), m_group1(m_chart.Group(1)), m_group2(m_chart.Group(2)),
          m_layout(PlotLayoutOf(window.Record.Instrument.DeviceType)), m_view(PlotViewOf(m_plot))
    {
    }

    void Run(const LiveSamples& taken);

private:
    void FirstPoint();
    void PlotSample(const CalibratedSample& sample);
    void WriteXValues();
    void WriteChannels(const CalibratedSample& sample);
    void Write(int group, int series, double value);
    void ShowLastLine();
    void ShowNewPoints();
    void Scale();
    void RaiseMaximum(ChartAxis& axis, double value);
    void LowerMinimum(ChartAxis& axis, double value);
    void EndBatch();

    WindowContext& m_window;
    PlotState& m_plot;
    ChartControl& m_chart;
    PlotWindowControls& m_controls;
    ChartGroup& m_group1;
    ChartGroup& m_group2;
    const PlotLayout& m_layout;
    const PlotView m_view;
    RawSample m_raw{};
    // The last line plotted: only its values and elapsed time are shown.
    const LiveSample* m_last = nullptr;
    double m_lastMinutes = 0;
    double m_depth = 0;
    double m_minutes = 0;
    int m_written = 0;
};

void LiveTick::Run(const LiveSamples& taken)
{
    RunGuarded("starting the live points", [&] {
        if (m_plot.PointIndex == 1)
            FirstPoint();
    });
    for (const LiveSample& sample : taken.samples) {
        RunGuarded("plotting a live sample", [&] {
            if (m_plot.PointIndex > m_group1.NumPoints(1))
                MakeRoomForChartPoints(m_chart, m_plot.PointIndex);
            m_raw = sample.raw;
            PlotSample(sample.calibrated);
            m_last = &sample;
            m_lastMinutes = m_minutes;
        });
    }
    RunGuarded("showing the last line's values", [&] { ShowLastLine(); });
    RunGuarded("showing the live points", [&] { ShowNewPoints(); });
    if (taken.endedOnUndecodable) {
        // The tick's lines ended early: the axes are left alone.
        EndBatch();
        return;
    }
    RunGuarded("widening the axes", [&] { Scale(); });
    RunGuarded("telling the window's companions of new points", [&] {
        if (m_written > 0)
            emit m_window.PointsAdded();
    });
    RunGuarded("recording the plot range", [&] { UpdateCurrentPlotInfo(m_window); });
    EndBatch();
}

void LiveTick::FirstPoint()
{
    m_plot.PlotStartTime = 0;
    m_controls.SetElapsedTime(QString());
    m_controls.SetStartTime(QString());
    m_group1.SetLastPoint(1, 0);
    if (m_group2.NumSeries() > 0)
        m_group2.SetLastPoint(1, 0);
}

void LiveTick::PlotSample(const CalibratedSample& sample)
{
    if (m_plot.PlotStartTime == 0) {
        m_plot.PlotStartTime = sample.Time;
        m_controls.SetStartTime(StartTimeText(sample.Time));
    }
    m_depth = sample.Depth;
    if (!m_plot.DepthInMeters)
        m_depth *= FeetPerMeter;
    m_minutes = (sample.Time - m_plot.PlotStartTime) / OneMinuteInDays;
    WriteXValues();
    WriteChannels(sample);
    ++m_plot.PointIndex;
    ++m_written;
}

void LiveTick::WriteXValues()
{
    const int point = m_plot.PointIndex;
    const bool group2 = m_group2.NumSeries() > 0;
    if (m_plot.XDataType == PlotDistance) {
        m_group1.SetX(1, point, m_plot.CalRange);
        if (group2)
            m_group2.SetX(1, point, m_group1.X(1, point));
        return;
    }
    const bool vsDepth = m_plot.VsDepth || VisibilityViewActive(m_plot);
    const double x = vsDepth ? m_depth : m_minutes;
    const double other = vsDepth ? m_minutes : m_depth;
    m_group1.SetX(1, point, x);
    if (group2) {
        m_group2.SetX(1, point, x);
        m_group2.SetY(1, point, other);
    } else {
        m_group1.SetY(m_group1.NumSeries(), point, other);
    }
}

void LiveTick::Write(int group, int series, double value)
{
    ChartGroup& target = group == 1 ? m_group1 : m_group2;
    target.SetY(series, m_plot.PointIndex, value);
    // Only the drawn series widen the axes: the bb that the sigma choice does
    // not show and the visibility outside its view wait excluded.
    if (!Computable(value) || target.DisplayState(series) == ChartDisplay::Exclude)
        return;
    double& maximum = group == 1 ? m_plot.YMax : m_plot.Y2Max;
    double& minimum = group == 1 ? m_plot.YMin : m_plot.Y2Min;
    if (value > maximum)
        maximum = value;
    if (value < minimum)
        minimum = value;
}

void LiveTick::WriteChannels(const CalibratedSample& sample)
{
    for (const PlotSeries& series : m_layout.Series()) {
        if (!TakesValue(series, m_view))
            continue;
        // A value missing from the line leaves a gap, not whatever an earlier
        // point left at this place.
        const double value = SeriesValue(series, sample, m_raw, m_view).value_or(NotComputedValue);
        Write(series.group, SeriesNumber(series, m_view), value);
    }
}

// The value boxes and the elapsed time show the tick's last line, so their
// text (regional, and dear to make) is made once per tick, not per line.
void LiveTick::ShowLastLine()
{
    if (!m_last)
        return;
    const RegionalNumbers numbers;
    m_controls.SetElapsedTime(ElapsedTimeTextIn(numbers, m_lastMinutes));
    for (const PlotSeries& series : m_layout.Series()) {
        if (series.legendRow == NoLegendRow || !TakesValue(series, m_view))
            continue;
        // A value missing from the line says so in its box.
        const double value =
            SeriesValue(series, m_last->calibrated, m_last->raw, m_view).value_or(NotComputedValue);
        m_controls.SetDataBox(series.legendRow, ValueBoxTextIn(numbers, value, m_layout.decimals));
    }
}

void LiveTick::ShowNewPoints()
{
    m_group1.ShowNextPoints(1, m_written);
    if (m_group2.NumSeries() > 0)
        m_group2.ShowNextPoints(1, m_written);
}

void LiveTick::RaiseMaximum(ChartAxis& axis, double value)
{
    m_chart.SetIsBatched(true);
    const double spacing = axis.NumberSpacing();
    if (spacing > 0 && std::isfinite(spacing))
        axis.Max().SetValue((std::floor(value / spacing) + 1) * spacing);
}

void LiveTick::LowerMinimum(ChartAxis& axis, double value)
{
    m_chart.SetIsBatched(true);
    const double spacing = axis.NumberSpacing();
    if (spacing > 0 && std::isfinite(spacing))
        axis.Min().SetValue(std::floor(value / spacing) * spacing);
}

void LiveTick::Scale()
{
    ChartAxis& x = m_chart.Axis(ChartAxisId::X);
    if (m_plot.XDataType == PlotDistance) {
        if (float(x.Max().Value()) <= m_plot.CalRange)
            RaiseMaximum(x, m_plot.CalRange);
    } else if (m_written > 0) {
        // Without a point in this tick there is no X value to take in.
        const bool depth = PlotsAgainstDepth(m_plot);
        const double value = depth ? m_depth : m_minutes;
        const bool autoMax = depth ? m_plot.AutoDepthMax : m_plot.AutoTimeMax;
        const bool autoMin = depth ? m_plot.AutoDepthMin : m_plot.AutoTimeMin && m_controls.IsVsTimeEnabled();
        if (value >= x.Max().Value() && autoMax)
            RaiseMaximum(x, value);
        if (value < x.Min().Value() && autoMin)
            LowerMinimum(x, value);
    }
    ChartAxis& y = m_chart.Axis(ChartAxisId::Y);
    if (m_plot.YMax >= y.Max().Value() && m_plot.AutoDataMax)
        RaiseMaximum(y, m_plot.YMax);
    if (m_plot.YMin < y.Min().Value() && m_plot.AutoDataMin)
        LowerMinimum(y, m_plot.YMin);
    ChartAxis& y2 = m_chart.Axis(ChartAxisId::Y2);
    if (m_plot.Y2Max >= y2.Max().Value() && m_plot.AutoDataMax2)
        RaiseMaximum(y2, m_plot.Y2Max);
    if (m_plot.Y2Min < y2.Min().Value() && m_plot.AutoDataMin2)
        LowerMinimum(y2, m_plot.Y2Min);
}

void LiveTick::EndBatch()
{
    RunGuarded("ending the chart's batch", [&] {
        if (m_chart.IsBatched())
            m_chart.SetIsBatched(false);
    });
}

} // namespace

int LiveLineBudget(WindowContext& window)
{
    // Every line must reach the calibrated log and a calibration dialog,
    // whatever the chart can show: an x-Corvo's chart has no series and so
    // holds no points. The chart grows a step at a time, so its capacity
    // counts as at least one step.
    const ChartControl* chart = window.Plot.Chart;
    const int capacity = std::max(chart ? chart->Group(1).NumPoints(1) : 0, ChartPointsStep);
    const int queued = window.Queue.size();
    const double fifth = capacity / 5.0;
    if (fifth < queued)
        return int(RoundHalfEven(fifth, 0));
    return queued;
}

void PlotLiveSamples(WindowContext& window, const LiveSamples& taken)
{
    if (!window.Plot.Chart)
        return;
    LiveTick(window).Run(taken);
}

QString ValueBoxText(double value, int decimals)
{
    return ValueBoxTextIn(RegionalNumbers(), value, decimals);
}

QString ElapsedTimeText(double minutes)
{
    return ElapsedTimeTextIn(RegionalNumbers(), minutes);
}

QString StartTimeText(double dayNumber)
{
    const QDateTime when = DayNumberToDateTime(dayNumber);
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(when.time(), QLocale::ShortFormat);
}
