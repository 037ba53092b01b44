// One plot layout per model drives every writer of a window's chart: the
// chart set-up gives the chart the layout's series, and the live stage, the
// raw-file loader and the calibrated-file loader put each value where the
// layout says, for every model and every view of the chart.

#include "FileLoadFixture.h"

#include "chart/ChartSetup.h"
#include "chart/LiveLines.h"
#include "chart/PlotLayout.h"
#include "chart/PlotSeriesValues.h"
#include "chart/PlotWindowControls.h"
#include "datafiles/DatFileWriter.h"
#include "filecommands/FileLoadSession.h"
#include "filecommands/FileLoaders.h"
#include "instrument/link/LiveSamples.h"
#include "optics/TuroSettings.h"
#include "processing/LineDecoder.h"
#include "processing/SampleCalibration.h"
#include "support/DeviceTypePrinting.h"
#include "support/SimulatedSensorLines.h"
#include "support/TestProcessingParams.h"
#include "support/instrument/QueuedLines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace {

constexpr int Points = 5;
constexpr double Untouched = -7; // what a series holds before a writer runs

// The legend rows as the chart set-up and the live stage leave them; a shown
// row's on/off box is ticked.
class LegendRows : public PlotWindowControls {
public:
    bool EnableLegendRow(int row, bool enabled) override { return shown.at(std::size_t(row)) = enabled; }
    void SetDataBox(int row, const QString& text) override { boxes.at(std::size_t(row)) = text; }

    std::array<bool, 8> shown{};
    std::array<QString, 8> boxes;
};

struct ViewCase {
    const char* name;
    PlotView view;
};

const ViewCase Views[] = {
    {"sigma corrected", {false, false, false}},
    {"no sigma", {true, false, false}},
    {"normalized signal", {false, true, false}},
    {"visibility", {false, false, true}},
};

// The test calibration of a model; none for a type without a model.
QString CalibrationOf(DeviceType type)
{
    if (PlotLayoutOf(type).type == DeviceUnknown)
        return {};
    QString name = DeviceTypeName(type).toLower();
    name.remove(u'-');
    return QStringLiteral(KELDAVINE_TEST_DATA "/cal/") + name + QStringLiteral(".cal");
}

class PlotLayoutConsumersTest : public FileLoadFixture, public ::testing::WithParamInterface<DeviceType> {
protected:
    void SetUp() override
    {
        FileLoadFixture::SetUp();
        Window(Slot).SetPlotControls(&rows);
        // Settings with which the simulated a-Corvo's attenuation gives a visibility.
        m_turo = CurrentTuroSettings;
        CurrentTuroSettings.X = 2.7f;
        CurrentTuroSettings.CThreshold = 0.02f;
    }
    void TearDown() override
    {
        CurrentTuroSettings = m_turo;
        Window(Slot).SetPlotControls(nullptr);
        FileLoadFixture::TearDown();
    }

    // The window's sensor is the model, with its calibration; its chart,
    // which held another model's series, is laid out for it and shows the
    // view. Every series of the chart holds Untouched.
    void SetUpChart(DeviceType type, const ViewCase& view)
    {
        LayOut(4, 1);
        Record().Instrument.DeviceType = type;
        Plot().NoSigma = view.view.noSigma;
        SetUpChartForInstrument(Window(Slot));
        if (view.view.normalized)
            SetPlotDataTypes(Window(Slot), PlotNormalizedSignal, PlotNone, PlotDistance);
        Plot().TuroView = Plot().TuroViewAvailable = view.view.visibility;
        Plot().PointIndex = 1;
        for (int number : {1, 2}) {
            ChartGroup& group = chart.Group(number);
            for (int series = 1; series <= group.NumSeries(); ++series) {
                for (int point = 1; point <= Points; ++point)
                    group.SetY(series, point, Untouched);
            }
        }
    }

    // Each value the layout gives a series in the view is at its place at
    // every point; a gap holds the writer's mark of one.
    void ExpectValuesInPlace(const char* writer, const PlotView& view, double gap, double tolerance) const
    {
        SCOPED_TRACE(writer);
        for (const PlotSeries& series : PlotLayoutOf(GetParam()).Series()) {
            if (!TakesValue(series, view))
                continue;
            const int number = SeriesNumber(series, view);
            for (int point = 1; point <= Points; ++point) {
                const std::size_t p = std::size_t(point - 1);
                const std::optional<double> expected = SeriesValue(series, samples[p], raws[p], view);
                if (series.value == PlotValue::Visibility) {
                    ASSERT_LT(expected.value_or(VisibilityNotComputed), VisibilityNotComputed);
                }
                const double plotted = Y(series.group, number, point);
                SCOPED_TRACE(::testing::Message()
                             << "group " << series.group << " series " << number << " point " << point);
                if (!expected) {
                    EXPECT_TRUE(plotted == gap || (std::isnan(gap) && std::isnan(plotted))) << plotted;
                    continue;
                }
                EXPECT_NEAR(plotted, *expected, tolerance * std::max(1.0, std::abs(*expected)));
            }
        }
    }

    LegendRows rows;
    QStringList lines;
    std::vector<RawSample> raws;
    std::vector<CalibratedSample> samples;

private:
    ScopedTestProcessingParams m_params;
    TuroSettings m_turo;
};

TEST_P(PlotLayoutConsumersTest, EveryWriterPutsEachValueWhereTheLayoutSays)
{
    const DeviceType type = GetParam();
    const PlotLayout& layout = PlotLayoutOf(type);
    const QString calibration = CalibrationOf(type);
    if (!calibration.isEmpty()) {
        Record().Calibration->SetSourceFile(calibration);
        ASSERT_EQ(Record().Calibration->SourceFile(), calibration);
        Record().CalLoaded = true;
        // The lines as every writer decodes and calibrates them, one after the other.
        RawSample raw{};
        CalibratedSample sample{};
        for (int i = 0; i < Points; ++i) {
            lines << SensorLines::DataLine(type, i, 1'700'000'000'000 + 1000 * qint64(i));
            ASSERT_TRUE(DecodeDataLine(lines.back(), type, raw));
            ASSERT_TRUE(CalibrateSample(raw, *Record().Calibration, sample));
            raws.push_back(raw);
            samples.push_back(sample);
        }
    }

    for (const ViewCase& view : Views) {
        if (view.view.visibility && !HasVisibilitySeries(layout))
            continue;
        SCOPED_TRACE(view.name);

        // The chart set-up.
        SetUpChart(type, view);
        const int32_t y = YAxisCode(layout, view.view.noSigma);
        for (int group : {1, 2}) {
            EXPECT_EQ(chart.Group(group).NumSeries(),
                      layout.laysOutChart ? SeriesCount(layout, group) : (group == 1 ? 4 : 1));
        }
        for (const PlotSeries& series :
             layout.laysOutChart ? layout.Series() : std::span<const PlotSeries>()) {
            EXPECT_EQ(chart.Group(series.group).DisplayState(series.series),
                      series.shown ? ChartDisplay::Show : ChartDisplay::Exclude)
                << "group " << series.group << " series " << series.series;
            if (series.group == 1) {
                EXPECT_EQ(ChartContents(Window(Slot), 0, series.series), SeriesContent(series, y));
            }
        }
        EXPECT_EQ(std::count(rows.shown.begin(), rows.shown.end(), true), ShownLegendRows(layout));
        EXPECT_EQ(Plot().Y1DataType, view.view.normalized ? PlotNormalizedSignal : y);
        EXPECT_EQ(chart.Axis(ChartAxisId::Y2).IsShowing(), !view.view.normalized && layout.y2 != PlotNone);
        if (lines.isEmpty())
            continue; // no model: nothing calibrates a line

        // The live stage.
        for (const QString& line : lines)
            Window(Slot).Queue.Add(LineOfNoLog(line));
        Plot().StartTickExtremes();
        PlotLiveSamples(Window(Slot), TakeLiveSamples(Window(Slot), LiveLineBudget(Window(Slot))));
        ASSERT_EQ(Plot().PointIndex, Points + 1);
        ExpectValuesInPlace("live", view.view, NotComputedValue, 0);
        for (const PlotSeries& series : layout.Series()) {
            if (series.legendRow != NoLegendRow && TakesValue(series, view.view)) {
                const std::optional<double> last =
                    SeriesValue(series, samples.back(), raws.back(), view.view);
                EXPECT_EQ(rows.boxes.at(std::size_t(series.legendRow)),
                          ValueBoxText(last.value_or(NotComputedValue), layout.decimals))
                    << "legend row " << series.legendRow;
            }
        }

        // A raw file of the same lines.
        SetUpChart(type, view);
        QByteArray raw = "[Header]\r\nFileType=raw\r\nDeviceType=" + DeviceTypeName(type).toLatin1() +
                         "\r\nSerial=SN-1\r\n[EndHeader]\r\n";
        for (const QString& line : lines)
            raw += line.toLatin1() + '\r';
        LoadRawFileToGraph(WriteFile(QStringLiteral("cast.raw"), raw), false, Window(Slot));
        ASSERT_EQ(Shown(), Points);
        ExpectValuesInPlace("raw file", view.view, NoChartValue, 0);

        // A calibrated file of the same samples, which holds no signals.
        if (view.view.normalized)
            continue;
        SetUpChart(type, view);
        QStringList dat;
        for (const CalibratedSample& sample : samples) {
            QByteArray line;
            AppendDatLine(line, sample, type, false);
            dat << QString::fromLatin1(line.trimmed());
        }
        LoadDatFileToGraph(WriteDatFile(QStringLiteral("cast.dat"), type, dat), false, Window(Slot));
        ASSERT_EQ(Shown(), Points);
        ExpectValuesInPlace("calibrated file", view.view, NoChartValue, 1e-6); // values kept as singles
    }
}

std::vector<DeviceType> EveryType()
{
    std::vector<DeviceType> types;
    for (int code = 0; code <= DeviceTypeCode(DeviceUnmatched); ++code)
        types.push_back(DeviceTypeFromCode(code));
    return types;
}

INSTANTIATE_TEST_SUITE_P(EveryModel, PlotLayoutConsumersTest, ::testing::ValuesIn(EveryType()),
                         [](const auto& info) {
                             QString name = DeviceTypeName(info.param);
                             name.remove(u'-');
                             return name.toStdString() + "_" + std::to_string(DeviceTypeCode(info.param));
                         });

} // namespace
