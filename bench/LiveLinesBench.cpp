// The live stage of a window's tick with the chart full: a Lumivane-6
// window with a calibration, 8 channel series (and the 3 hidden ones) of
// 100,000 points, taking the lines its tick finds queued. One line per tick
// is more than the sensor's fastest rate gives; 200 lines is the most a tick
// takes at a capacity of 1000, and here a burst (a download shown live).
// The tick that finds the buffer full also drops its oldest fifth.

#include "BenchLines.h"
#include "calibration/CalibrationDataClass.h"
#include "chart/ChartSetup.h"
#include "chart/LiveLines.h"
#include "chart/PlotState.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "optics/ProcessingParams.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <vector>

namespace {

// A Lumivane-6 window plotting against depth with 100,000 points in its
// chart, the next point due at `nextPoint`.
struct FullWindow {
    FullWindow()
    {
        MaxGraphPoints = LargestMaxGraphPoints;
        window.ResetForNewWindow();
        ResetPlotForNewWindow(0);
        WindowPlot(0).Chart = &chart;
        window.Record.Instrument.DeviceType = DeviceLumivane6;
        UseTypicalParameters();
        SetUpLumivane6(EnsureCalibration(window.Record));
        window.Record.CalLoaded = true;
        SetUpChartForInstrument(0);
        ChartGroup& group = chart.Group(1);
        group.SetNumPoints(1, LargestMaxGraphPoints);
        for (int p = 1; p <= LargestMaxGraphPoints; ++p) {
            group.SetX(1, p, 0.01 * (p % 5000));
            for (int s = 1; s <= group.NumSeries(); ++s)
                group.SetY(s, p, 0.001f * float(s + p % 97));
        }
        group.SetLastPoint(1, LargestMaxGraphPoints - 1000);
        WindowPlot(0).PointIndex = LargestMaxGraphPoints - 999;
        WindowPlot(0).PlotStartTime = 44000;
    }
    ~FullWindow()
    {
        WindowPlot(0).Chart = nullptr;
        window.ResetForNewWindow();
        MaxGraphPoints = DefaultMaxGraphPoints;
    }
    // Keeps the next point within the last thousand, so no tick but the
    // dropping one pays for the drop.
    void Rewind()
    {
        WindowPlot(0).PointIndex = LargestMaxGraphPoints - 999;
        chart.Group(1).SetLastPoint(1, LargestMaxGraphPoints - 1000);
    }
    void Tick(int count)
    {
        for (int i = 0; i < count; ++i)
            window.Queue.Add(lines[size_t(next++ % lines.size())]);
        WindowPlot(0).StartTickExtremes();
        ProcessLiveLines(window);
    }

    WindowContext& window = Window(0);
    ChartControl chart;
    std::vector<QString> lines = Lumivane6Lines(1000);
    size_t next = 0;
};

void BM_LiveTick(benchmark::State& state)
{
    FullWindow bench;
    const int count = int(state.range(0));
    int sinceRewind = 0;
    for (auto _ : state) {
        bench.Tick(count);
        sinceRewind += count;
        if (sinceRewind >= 800) {
            state.PauseTiming();
            bench.Rewind();
            sinceRewind = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LiveTick)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// The tick whose first line finds the buffer full: the oldest 20,000 points
// of every series move down before the line is written.
void BM_LiveTickDroppingTheOldestFifth(benchmark::State& state)
{
    FullWindow bench;
    for (auto _ : state) {
        state.PauseTiming();
        WindowPlot(0).PointIndex = LargestMaxGraphPoints + 1;
        bench.chart.Group(1).SetLastPoint(1, LargestMaxGraphPoints);
        state.ResumeTiming();
        bench.Tick(1);
    }
}
BENCHMARK(BM_LiveTickDroppingTheOldestFifth)->Unit(benchmark::kMillisecond);

} // namespace
