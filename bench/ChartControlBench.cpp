// Live plotting in six windows at once: each chart holds 8 series of 100,000
// points (the largest point limit a window allows) and receives 200 points per
// series per tick, as the acquisition tick writes them: batched, with the
// oldest fifth dropped when the buffer is full, and the time axis raised by
// its number spacing when the data reach it. A tick is timed from the first
// point written to the chart drawn on screen (offscreen platform). The
// counters give the time per chart per tick and the memory the six charts
// hold against their raw point arrays.

#include "chartcontrol/ChartControl.h"
#include "chartcontrol/ChartReduction.h"
#include "chartcontrol/forms/ChartView.h"

#include "BenchApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int Charts = 6;
constexpr int Series = 8;
constexpr int MaxPoints = 100000;
constexpr int PointsPerTick = 200;
constexpr double MinutesPerPoint = 1.0 / 240; // four samples a second

// The CPU time of the calling thread: on a busy machine a tick's wall time
// also holds the time other programs ran, its CPU time only its own work.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// One window's chart, written to as the live tick does.
class LiveChart {
public:
    explicit LiveChart(int number) : m_number(number)
    {
        ChartGroup& group = m_model.Group(1);
        group.SetNumSeries(Series);
        group.SetNumPoints(1, 1000);
        group.SetLastPoint(1, 0);
        for (int s = 1; s <= Series; ++s) {
            group.SetLineWidth(s, 1);
            group.SetSymbolSize(s, 1); // the graph defaults: dots of size 1 joined by lines
        }
        ChartAxis& x = m_model.Axis(ChartAxisId::X);
        x.SetTitle("Elapsed Time (minutes)");
        x.Min().SetValue(0);
        x.Max().SetValue(100);
        ChartAxis& y = m_model.Axis(ChartAxisId::Y);
        y.SetTitle("Backscattering Coefficient (/m)");
        y.Min().SetValue(0);
        y.Max().SetValue(0.01);
        m_model.SetLegendShown(false);
        m_view = std::make_unique<ChartView>(m_model);
        m_view->resize(900, 560);
        m_view->show();
    }

    // One tick: `count` points, then the redraw. The three parts are summed
    // up in updateMs, syncMs (reducing the points, the axes) and paintMs (the
    // whole chart painted, not only the part that changed).
    void Tick(int count)
    {
        QElapsedTimer timer;
        timer.start();
        m_model.SetIsBatched(true);
        ChartGroup& group = m_model.Group(1);
        for (int k = 0; k < count; ++k) {
            if (m_next > group.NumPoints(1))
                MakeRoom(group);
            const double minutes = m_written * MinutesPerPoint;
            group.SetX(1, m_next, minutes);
            for (int s = 1; s <= Series; ++s)
                group.SetY(s, m_next, Value(s, m_written));
            ++m_next;
            ++m_written;
        }
        group.ShowNextPoints(1, count);
        RaiseTimeAxis((m_written - 1) * MinutesPerPoint);
        m_model.SetIsBatched(false);
        updateMs += double(timer.nsecsElapsed()) / 1e6;
        timer.start();
        m_view->SyncNow();
        syncMs += double(timer.nsecsElapsed()) / 1e6;
        timer.start();
        m_view->viewport()->repaint();
        paintMs += double(timer.nsecsElapsed()) / 1e6;
    }

    // Ticks that will not drop the oldest fifth before the one that does.
    int TicksBeforeDrop() const
    {
        return std::max(0, (MaxPoints + 2 - PointsPerTick - m_next + PointsPerTick - 1) / PointsPerTick);
    }

    static inline double updateMs = 0;
    static inline double syncMs = 0;
    static inline double paintMs = 0;

    bool LastTickRestarted() const { return m_view->Reduction(1).LastUpdateRestarted(); }
    std::size_t ModelBytes() const { return m_model.BytesHeld(); }

private:
    // The live tick's buffer growth: by 1000 points up to the limit, then the
    // oldest fifth goes.
    void MakeRoom(ChartGroup& group)
    {
        const int n = group.NumPoints(1);
        if (n < MaxPoints) {
            const int last = group.LastPoint(1);
            group.SetNumPoints(1, n + 1000);
            group.SetLastPoint(1, last);
            return;
        }
        const int c = n / 5;
        group.MoveBlock(n - c, c + 1, 1);
        group.SetLastPoint(1, group.LastPoint(1) - c);
        m_next -= c;
    }

    void RaiseTimeAxis(double minutes)
    {
        ChartAxis& x = m_model.Axis(ChartAxisId::X);
        if (minutes >= x.Max().Value()) {
            const double s = x.NumberSpacing();
            x.Max().SetValue((std::floor(minutes / s) + 1) * s);
        }
    }

    // A slow profile per channel with some sensor noise.
    float Value(int series, long long written) const
    {
        const double t = double(written);
        return float(0.001 * series + 0.002 * std::sin(t * 0.0003 + m_number + series) +
                     0.00015 * std::sin(t * 2.1 + series * 0.7));
    }

    int m_number;
    ChartControl m_model;
    std::unique_ptr<ChartView> m_view;
    int m_next = 1;
    long long m_written = 0;
};

struct Windows {
    std::vector<std::unique_ptr<LiveChart>> charts;
    std::size_t heapBefore = 0;
    std::size_t heapAfter = 0;
};

// Six windows filled to the point limit, built once for all runs.
Windows& FilledWindows()
{
    static Windows& windows = *new Windows([] {
        BenchApplication();
        Windows filled;
        filled.heapBefore = HeapInUse();
        for (int c = 0; c < Charts; ++c) {
            filled.charts.push_back(std::make_unique<LiveChart>(c));
            filled.charts.back()->Tick(MaxPoints);
        }
        QCoreApplication::processEvents();
        filled.heapAfter = HeapInUse();
        return filled;
    }());
    return windows;
}

void ReportMemory(benchmark::State& state, const Windows& windows)
{
    // The raw point arrays: one double X and eight float Y per point.
    const double raw = double(Charts) * MaxPoints * (sizeof(double) + Series * sizeof(float));
    std::size_t model = 0;
    for (const auto& chart : windows.charts)
        model += chart->ModelBytes();
    const double held = double(windows.heapAfter - windows.heapBefore);
    state.counters["raw_MB"] = raw / 1e6;
    state.counters["model_MB"] = double(model) / 1e6;
    state.counters["held_MB"] = held / 1e6;
    state.counters["held_vs_raw"] = held / raw;
}

} // namespace

// A steady live tick of all six windows; every hundredth tick per window drops
// the oldest fifth and redraws from the start.
static void BM_ChartLiveTick(benchmark::State& state)
{
    Windows& windows = FilledWindows();
    QElapsedTimer timer;
    double total = 0;
    double worst = 0;
    double worstCpu = 0;
    long long chartTicks = 0;
    int restarts = 0;
    LiveChart::updateMs = LiveChart::syncMs = LiveChart::paintMs = 0;
    for (auto _ : state) {
        for (auto& chart : windows.charts) {
            const double cpuBefore = ThreadCpuMs();
            timer.start();
            chart->Tick(PointsPerTick);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            total += ms;
            worst = std::max(worst, ms);
            worstCpu = std::max(worstCpu, ThreadCpuMs() - cpuBefore);
            ++chartTicks;
            restarts += chart->LastTickRestarted() ? 1 : 0;
        }
    }
    state.counters["ms_per_chart"] = total / double(chartTicks);
    state.counters["update_ms"] = LiveChart::updateMs / double(chartTicks);
    state.counters["sync_ms"] = LiveChart::syncMs / double(chartTicks);
    state.counters["paint_ms"] = LiveChart::paintMs / double(chartTicks);
    state.counters["worst_ms_per_chart"] = worst;
    state.counters["worst_cpu_ms_per_chart"] = worstCpu;
    state.counters["full_redraws"] = restarts;
    ReportMemory(state, windows);
}
BENCHMARK(BM_ChartLiveTick)->Unit(benchmark::kMillisecond)->Iterations(300);

// The dearest tick: the oldest fifth dropped, so all 100,000 points of every
// series are reduced anew.
static void BM_ChartTickDroppingAFifth(benchmark::State& state)
{
    Windows& windows = FilledWindows();
    LiveChart& chart = *windows.charts.front();
    QElapsedTimer timer;
    double total = 0;
    int counted = 0;
    for (auto _ : state) {
        // Only the tick that drops is timed.
        state.PauseTiming();
        for (int k = chart.TicksBeforeDrop(); k > 0; --k)
            chart.Tick(PointsPerTick);
        state.ResumeTiming();
        timer.start();
        chart.Tick(PointsPerTick);
        total += double(timer.nsecsElapsed()) / 1e6;
        counted += chart.LastTickRestarted() ? 1 : 0;
    }
    state.counters["ms_per_drop"] = total / double(state.iterations());
    state.counters["drops_redrawn_from_start"] = counted;
}
BENCHMARK(BM_ChartTickDroppingAFifth)->Unit(benchmark::kMillisecond)->Iterations(5);

// The reduction alone, from the start: 8 series of 100,000 points into a plot
// area 800 pixels wide (what a dropped fifth or a moved axis costs before
// painting).
static void BM_ChartReduceFromStart(benchmark::State& state)
{
    ChartControl chart;
    ChartGroup& group = chart.Group(1);
    group.SetNumSeries(Series);
    group.SetNumPoints(1, MaxPoints);
    for (int p = 1; p <= MaxPoints; ++p) {
        group.SetX(1, p, p * MinutesPerPoint);
        for (int s = 1; s <= Series; ++s)
            group.SetY(s, p,
                       float(0.001 * s + 0.002 * std::sin(p * 0.0003 + s) + 0.00015 * std::sin(p * 2.1)));
    }
    group.SetLastPoint(1, MaxPoints);
    ChartMapping mapping;
    mapping.plot = QRectF(60, 10, 800, 480);
    mapping.xLo = 0;
    mapping.xHi = 420;
    mapping.yLo = 0;
    mapping.yHi = 0.01;
    ChartReduction reduction;
    for (auto _ : state) {
        reduction.Update(group, mapping, true);
        benchmark::DoNotOptimize(reduction.Curve(1).data());
    }
    state.SetItemsProcessed(state.iterations() * MaxPoints * Series);
    state.counters["kept_per_series"] = double(reduction.Curve(1).size());
}
BENCHMARK(BM_ChartReduceFromStart)->Unit(benchmark::kMillisecond);
