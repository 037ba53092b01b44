// The live stage of a window's tick with the chart full: a Lumivane-6
// window with a calibration, 8 channel series (and the 3 hidden ones) of
// 100,000 points (the largest limit a window offers) or 1,000,000, taking the
// lines its tick finds queued. One line per tick is more than the sensor's
// fastest rate gives; 200 lines is the most a tick takes at a capacity of
// 1000, and here a burst (a download shown live); 999 lines is a full queue. The tick that finds the
// buffer full also drops its oldest fifth.
//
// The axes are automatic, as a window starts, or fixed where they stand, as
// after a file is opened or Autoscale is chosen; the two should cost about
// the same, since a tick takes in only its new points.

#include "BenchLines.h"
#include "calibration/CalibrationDataClass.h"
#include "chart/ChartSetup.h"
#include "chart/GraphSettings.h"
#include "chart/LiveLines.h"
#include "chart/MaxGraphPoints.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "instrument/link/LiveSamples.h"
#include "optics/ProcessingParams.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <vector>

namespace {

// A Lumivane-6 window plotting against depth with `points` points in its
// chart, the next point due within the last thousand.
struct FullWindow {
    FullWindow(int points, bool fixedBounds) : capacity(points)
    {
        MaxGraphPoints = capacity;
        window.ResetForNewWindow();
        Window(0).ResetPlot();
        Window(0).Plot.Chart = &chart;
        window.Record.Instrument.DeviceType = DeviceLumivane6;
        UseTypicalParameters();
        SetUpLumivane6(EnsureCalibration(window.Record));
        window.Record.CalLoaded = true;
        SetUpChartForInstrument(Window(0));
        ChartGroup& group = chart.Group(1);
        group.SetNumPoints(1, capacity);
        for (int p = 1; p <= capacity; ++p) {
            group.SetX(1, p, 0.01 * (p % 5000));
            for (int s = 1; s <= group.NumSeries(); ++s)
                group.SetY(s, p, 0.001f * float(s + p % 97));
        }
        group.SetLastPoint(1, capacity - 1000);
        Window(0).Plot.PointIndex = capacity - 999;
        Window(0).Plot.PlotStartTime = 44000;
        if (fixedBounds)
            FreezeChartBounds(chart);
        Settle();
    }
    ~FullWindow()
    {
        Window(0).Plot.Chart = nullptr;
        window.ResetForNewWindow();
        MaxGraphPoints = DefaultMaxGraphPoints;
    }
    // Keeps the next point within the last thousand, so no tick but the
    // dropping one pays for the drop.
    void Rewind()
    {
        Window(0).Plot.PointIndex = capacity - 999;
        chart.Group(1).SetLastPoint(1, capacity - 1000);
        Settle();
    }
    // Sets the next line to find the buffer full.
    void FillUp()
    {
        Window(0).Plot.PointIndex = capacity + 1;
        chart.Group(1).SetLastPoint(1, capacity);
        Settle();
    }
    // The bounds as the view reads them after a tick, so a timed tick does
    // not pay for the rewinding of the points between the timed ones.
    void Settle()
    {
        for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y, ChartAxisId::Y2})
            benchmark::DoNotOptimize(chart.Axis(id).Max().Value() + chart.Axis(id).Min().Value());
    }
    void Tick(int count)
    {
        for (int i = 0; i < count; ++i)
            window.Queue.Add({lines[size_t(next++ % lines.size())], {}, false, 0});
        Window(0).Plot.StartTickExtremes();
        PlotLiveSamples(window, TakeLiveSamples(window, LiveLineBudget(window)));
    }

    const SavedParameters saved; // made first, so it holds the parameters from before
    const int capacity;
    WindowContext& window = Window(0);
    ChartControl chart;
    std::vector<QString> lines = Lumivane6Lines(1000);
    size_t next = 0;
};

// Arguments: points per series, bounds fixed (1) or automatic (0), lines per tick.
void BM_LiveTick(benchmark::State& state)
{
    FullWindow bench(int(state.range(0)), state.range(1) != 0);
    const int count = int(state.range(2));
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
BENCHMARK(BM_LiveTick)
    ->ArgNames({"points", "fixed", "lines"})
    ->ArgsProduct({{100000, 1000000}, {0, 1}, {1, 20, 200, 999}})
    ->Unit(benchmark::kMicrosecond);

// The tick whose first line finds the buffer full: the oldest fifth of every
// series moves down before the line is written.
void BM_LiveTickDroppingTheOldestFifth(benchmark::State& state)
{
    FullWindow bench(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        bench.FillUp();
        state.ResumeTiming();
        bench.Tick(1);
    }
}
BENCHMARK(BM_LiveTickDroppingTheOldestFifth)
    ->ArgNames({"points", "fixed"})
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
