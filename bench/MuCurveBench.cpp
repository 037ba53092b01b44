// The mu evaluation and the tail test of each step, on the chart's own arrays.
// A rho edit re-evaluates on every keystroke, and a loaded raw mu file can be long.

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/mu/MuChartCurves.h"
#include "calprocedures/mu/MuCompletion.h"
#include "calprocedures/mu/MuCurveMath.h"
#include "calprocedures/mu/MuEvaluation.h"
#include "chartcontrol/ChartControl.h"
#include "util/SettingsStore.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

constexpr int CurveCount = 8;

// Curves that rise to a peak at 1.5 cm and fall to a baseline, a little
// different per channel, with a wobble like noise, out to 30 cm.
void FillCurves(ChartControl& chart, int points)
{
    ChartGroup& group = chart.Group(1);
    group.SetNumSeries(CurveCount);
    group.SetNumPoints(1, points);
    for (int p = 1; p <= points; ++p) {
        const double d = 30.0 * (p - 1) / points;
        group.SetX(1, p, d);
        for (int s = 1; s <= CurveCount; ++s) {
            const double shape = (d / 1.5) * std::exp(1 - d / 1.5);
            const double wobble = 0.0005 * std::sin(p * 0.7 + s);
            group.SetY(s, p, float(0.02 + 0.02 * s * shape + wobble));
        }
    }
    group.SetLastPoint(1, points);
}

std::vector<MuCurve> CurvesOf(const ChartControl& chart)
{
    std::vector<MuCurve> curves;
    for (int s = 1; s <= CurveCount; ++s)
        curves.push_back(MuCurveOfSeries(chart.Group(1), s));
    return curves;
}

// The settings go to a folder of the benchmark's own while it runs.
class ScopedSettingsFolder {
public:
    ScopedSettingsFolder()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.path());
    }
    ~ScopedSettingsFolder()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    bool IsValid() const { return m_folder.isValid(); }

private:
    QTemporaryDir m_folder;
};

// The evaluation of a Lumivane-6 window's curves of 20,000 points each, with
// each channel's rho stored (a changed value every time, so every store writes).
void BM_MuCalculate(benchmark::State& state)
{
    const ScopedSettingsFolder settings;
    if (!settings.IsValid())
        return state.SkipWithError("no settings folder");
    ChartControl chart;
    FillCurves(chart, int(state.range(0)));
    CalibrationDataClass newCal;
    newCal.DeviceType = DeviceLumivane6;
    for (int c = 0; c < CurveCount; ++c)
        newCal.Setname(c, QString::number(440 + 30 * c) + QStringLiteral("nm"));
    std::vector<MuChannelInput> channels;
    for (const MuCurve& curve : CurvesOf(chart))
        channels.push_back({curve, 1.1, 2});
    int round = 0;
    for (auto _ : state) {
        for (MuChannelInput& channel : channels)
            channel.Rho = 1.1 + 0.01 * (++round % 7);
        benchmark::DoNotOptimize(CalculateMuResults(channels, DeviceLumivane6, CalThresholds{}, newCal));
    }
}
BENCHMARK(BM_MuCalculate)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same evaluation without storing anything: what the curves cost alone.
void BM_MuEvaluateCurves(benchmark::State& state)
{
    ChartControl chart;
    FillCurves(chart, int(state.range(0)));
    const std::vector<MuCurve> curves = CurvesOf(chart);
    for (auto _ : state) {
        for (std::size_t c = 0; c < curves.size(); ++c)
            benchmark::DoNotOptimize(
                EvaluateMuChannel(curves[c], 1.1, 440 + 30 * int(c), DeviceLumivane6, CalThresholds{}));
    }
}
BENCHMARK(BM_MuEvaluateCurves)->Arg(20000)->Unit(benchmark::kMillisecond);

// The rho of every channel stored in one write: the settings file is written
// and synced to disk, so this part depends on the disk more than on the processor.
void BM_MuRhoWrite(benchmark::State& state)
{
    const ScopedSettingsFolder settings;
    if (!settings.IsValid())
        return state.SkipWithError("no settings folder");
    int round = 0;
    for (auto _ : state) {
        QList<std::pair<QString, QString>> keys;
        for (int c = 0; c < CurveCount; ++c)
            keys.append({QString::number(440 + 30 * c) + QStringLiteral("nm"), QString::number(++round)});
        SaveSettings(QStringLiteral("Rho"), keys);
    }
}
BENCHMARK(BM_MuRhoWrite)->Unit(benchmark::kMillisecond);

// The tail test after one step, over every curve.
void BM_MuTailTest(benchmark::State& state)
{
    ChartControl chart;
    FillCurves(chart, int(state.range(0)));
    const std::vector<MuCurve> curves = CurvesOf(chart);
    const int points = TailPointCount(1.27);
    for (auto _ : state)
        benchmark::DoNotOptimize(LargestTailShare(curves, points));
}
BENCHMARK(BM_MuTailTest)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
