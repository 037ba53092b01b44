#include "chart/LiveLines.h"

#include "calibration/CalibrationDataClass.h"
#include "chart/ChartSetup.h"
#include "chart/PlotAxes.h"
#include "chart/PlotDataTypes.h"
#include "chart/PlotHooks.h"
#include "chart/PlotState.h"
#include "chart/PlotWindowControls.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "instrument/link/RawLog.h"
#include "optics/TuroSettings.h"
#include "processing/LineDecoder.h"
#include "processing/SampleCalibration.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"
#include "util/Guarded.h"
#include "util/InstUtils.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace {

constexpr double OneMinuteInDays = 0.0006944444444444445;
constexpr double FeetPerMeter = 39.37 / 12;
constexpr int LegendRowCount = 8;

// Values at or beyond this size are the files' mark of a value that could not
// be computed (1E+308); the chart leaves them out.
bool Computable(double value)
{
    return std::isfinite(value) && std::fabs(value) < 1E+300;
}

QLocale RegionalNumbers()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

bool TuroViewActive(const PlotState& plot)
{
    return plot.TuroView && plot.TuroViewAvailable;
}

// One tick of the stage.
class LiveTick {
public:
    explicit LiveTick(WindowContext& window)
        : m_window(window), m_slot(window.Slot()), m_plot(WindowPlot(m_slot)), m_chart(*WindowChart(m_slot)),
          m_controls(PlotControls(m_slot)), m_group1(m_chart.Group(1)), m_group2(m_chart.Group(2))
    {
    }

    // The calibrated log's failure, if a write failed.
    OperationResult Run();

private:
    void FirstPoint();
    int LineBudget() const;
    // False when the line could not be decoded: the tick takes no more.
    bool TakeLine();
    void PlotSample(const CalibratedSample& sample);
    void WriteXValues();
    void WriteChannels(const CalibratedSample& sample);
    void WriteLumivane(const CalibratedSample& sample);
    void WriteNerio(const CalibratedSample& sample);
    void WriteCCorvo(const CalibratedSample& sample);
    void WriteACorvo(const CalibratedSample& sample);
    void Write(int group, int series, double value, bool extremes = true);
    double MainCorvoValue(const CalibratedSample& sample) const;
    void ShowNewPoints();
    void Scale();
    void RaiseMaximum(ChartAxis& axis, double value);
    void LowerMinimum(ChartAxis& axis, double value);
    void EndBatch();

    WindowContext& m_window;
    const int m_slot;
    PlotState& m_plot;
    ChartControl& m_chart;
    PlotWindowControls& m_controls;
    ChartGroup& m_group1;
    ChartGroup& m_group2;
    RawSample m_raw{};
    double m_depth = 0;
    double m_minutes = 0;
    int m_written = 0;
    OperationResult m_logged;
};

OperationResult LiveTick::Run()
{
    RunGuarded("starting the live points", [&] {
        if (m_plot.PointIndex == 1)
            FirstPoint();
    });
    const int count = LineBudget();
    for (int i = 0; i < count; ++i) {
        bool decoded = true;
        RunGuarded("plotting a live line", [&] { decoded = TakeLine(); });
        if (!decoded) {
            RunGuarded("showing the live points", [&] { ShowNewPoints(); });
            EndBatch();
            return m_logged;
        }
    }
    RunGuarded("showing the live points", [&] { ShowNewPoints(); });
    RunGuarded("widening the axes", [&] { Scale(); });
    RunGuarded("following live data in the spectrum window", [&] {
        if (const PlotHooks& hooks = InstalledPlotHooks(); hooks.followLiveSpectrum)
            hooks.followLiveSpectrum(m_slot, m_group1.LastPoint(1));
    });
    RunGuarded("recording the plot range", [&] { UpdateCurrentPlotInfo(m_slot); });
    EndBatch();
    return m_logged;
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

int LiveTick::LineBudget() const
{
    const int queued = m_window.Queue.size();
    const double fifth = m_group1.NumPoints(1) / 5.0;
    if (fifth < queued)
        return int(RoundHalfEven(fifth, 0));
    return queued;
}

bool LiveTick::TakeLine()
{
    if (m_plot.PointIndex > m_group1.NumPoints(1))
        MakeRoomForChartPoints(m_chart, m_plot.PointIndex);
    const QString line = m_window.Queue.GetNext();
    InstrumentRecord& record = m_window.Record;
    if (!DecodeDataLine(line, record.Instrument.DeviceType, m_raw))
        return false;
    if (const PlotHooks& hooks = InstalledPlotHooks(); hooks.calWindowLine)
        hooks.calWindowLine(m_slot, line);
    const CalibrationDataClass& calibration = EnsureCalibration(record);
    // A sample that cannot be calibrated would plot and log the previous
    // sample's values again: it is skipped.
    if (!CalibrateSample(m_raw, calibration, record.LastCalibrated))
        return true;
    CalibratedSample& sample = record.LastCalibrated;
    if (sample.Time == 0)
        sample.Time = DateTimeToDayNumber(QDateTime::currentDateTime());
    if (record.Files.DatFileNum != 0) {
        if (OperationResult logged = WriteToCalibratedLog(m_window, sample); !logged.message.isEmpty())
            m_logged = logged;
    }
    PlotSample(sample);
    return true;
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
    m_controls.SetElapsedTime(ElapsedTimeText(m_minutes));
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
    const bool vsDepth = m_plot.VsDepth || TuroViewActive(m_plot);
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

void LiveTick::Write(int group, int series, double value, bool extremes)
{
    ChartGroup& target = group == 1 ? m_group1 : m_group2;
    target.SetY(series, m_plot.PointIndex, value);
    if (!extremes || !Computable(value) || target.DisplayState(series) == ChartDisplay::Exclude)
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
    switch (m_window.Record.Instrument.DeviceType) {
    case DeviceLumivane6:
    case DeviceLumivane4:
    case DeviceLumivane2:
        WriteLumivane(sample);
        break;
    case DeviceFathra2:
    case DeviceNerio2:
    case DeviceNerio4:
    case DeviceNerio6:
    case DeviceNerio8:
        WriteNerio(sample);
        break;
    case DeviceCCorvo:
        WriteCCorvo(sample);
        break;
    case DeviceACorvo:
        WriteACorvo(sample);
        break;
    default:
        break; // the x-Corvo and an unknown sensor plot nothing
    }
}

void LiveTick::WriteLumivane(const CalibratedSample& sample)
{
    // Only the sensor's own channels have series; the series after them hold
    // depth, time and temperature.
    const int channels = NumChannels(m_window.Record.Instrument.DeviceType);
    for (int i = 0; i < LegendRowCount; ++i) {
        const size_t c = size_t(i);
        bool plotted = i < channels && sample.ChannelValid[c];
        double value = 0;
        if (plotted && m_plot.Y1DataType == PlotNormalizedSignal) {
            plotted = m_raw.Signal[c] != 0;
            value = m_raw.Ratio[c];
        } else if (plotted) {
            value = m_plot.NoSigma ? sample.bb[c] : sample.bbSigma[c];
        }
        if (plotted) {
            Write(1, i + 1, value);
            m_controls.SetDataBox(i, ValueBoxText(value, 5));
        } else {
            // A gap, not whatever an earlier point left at this place.
            if (i < channels)
                Write(1, i + 1, NotComputedValue);
            m_controls.SetDataBox(i, NoDataText);
        }
    }
}

void LiveTick::WriteNerio(const CalibratedSample& sample)
{
    const int channels = NumNerioChannels(m_window.Record.Instrument.DeviceType);
    for (int i = 1; i <= channels; ++i) {
        const double value = sample.Attenuation[size_t(i - 1)];
        Write(1, i, value);
        m_controls.SetDataBox(i - 1, ValueBoxText(value, 4));
    }
}

double LiveTick::MainCorvoValue(const CalibratedSample& sample) const
{
    if (m_plot.Y1DataType == PlotNormalizedSignal)
        return m_raw.Ratio[0];
    return m_plot.NoSigma ? sample.bb[0] : sample.bbSigma[0];
}

void LiveTick::WriteCCorvo(const CalibratedSample& sample)
{
    const double main = MainCorvoValue(sample);
    Write(1, 1, main);
    m_controls.SetDataBox(0, ValueBoxText(main, 5));
    if (sample.ChannelValid[0]) {
        const double c = sample.Attenuation[0];
        Write(2, 2, c);
        m_controls.SetDataBox(1, ValueBoxText(c, 5));
    } else {
        Write(2, 2, NotComputedValue);
        m_controls.SetDataBox(1, NoDataText);
    }
}

void LiveTick::WriteACorvo(const CalibratedSample& sample)
{
    const double main = MainCorvoValue(sample);
    if (m_plot.Y1DataType == PlotNormalizedSignal) {
        Write(1, 1, main);
    } else {
        // The visibility distance goes with every point, as the loaders place
        // it: series 3, or series 1 (the one drawn) in the visibility view.
        const double visibility = ComputeTuroVisibility(sample.K, CurrentTuroSettings);
        const bool view = TuroViewActive(m_plot);
        Write(1, 1, view ? visibility : main);
        Write(1, 2, m_plot.NoSigma ? sample.bbSigma[0] : sample.bb[0], false);
        Write(1, 3, view ? main : visibility, false);
    }
    m_controls.SetDataBox(0, ValueBoxText(main, 5));
    if (sample.ChannelValid[0]) {
        const double absorption = sample.Attenuation[13];
        Write(2, 2, absorption);
        Write(2, 3, sample.K);
        m_controls.SetDataBox(1, ValueBoxText(absorption, 5));
        m_controls.SetDataBox(2, ValueBoxText(sample.K, 5));
    } else {
        Write(2, 2, NotComputedValue);
        Write(2, 3, NotComputedValue);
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

OperationResult ProcessLiveLines(WindowContext& window)
{
    if (!WindowChart(window.Slot()))
        return {};
    return LiveTick(window).Run();
}

QString ValueBoxText(double value, int decimals)
{
    if (!Computable(value))
        return NoDataText;
    const double scale = std::pow(10.0, decimals);
    double cut = std::floor(value * scale) / scale;
    if (cut == 0)
        cut = 0; // no "-0"
    QString text = RegionalNumbers().toString(cut, 'f', decimals);
    const QChar point = RegionalNumbers().decimalPoint().at(0);
    if (text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    return text;
}

QString ElapsedTimeText(double minutes)
{
    const QLocale locale = RegionalNumbers();
    if (minutes < 1000)
        return locale.toString(minutes, 'f', 1) + QStringLiteral(" min");
    return locale.toString(minutes, 'f', 0) + QStringLiteral(" min");
}

QString StartTimeText(double dayNumber)
{
    const QDateTime when = DayNumberToDateTime(dayNumber);
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(when.time(), QLocale::ShortFormat);
}
