// The spectrum window's rebuild with a range selected over a full parent
// chart: a Lumivane-6 window's group 1 (8 channels and 3 position series) of
// 100,000 points in use, every 50th value not computable, and the slice
// averaged over all of them for the six backscattering channels, then written
// into the spectrum's chart in one batched update. With Live Update this runs
// once per tick that adds points.

#include "chartcontrol/ChartControl.h"
#include "graphui/SpectrumSlice.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Points = 100000;
constexpr int ParentSeries = 11;
constexpr int Channels = 6;

void FillParent(ChartControl& parent)
{
    ChartGroup& group = parent.Group(1);
    group.SetNumSeries(ParentSeries);
    group.SetNumPoints(1, Points);
    parent.SetIsBatched(true);
    for (int p = 1; p <= Points; ++p) {
        group.SetX(1, p, p * 0.01);
        for (int s = 1; s <= ParentSeries; ++s)
            group.SetY(s, p, p % 50 == 0 && s <= Channels ? 1E+308 : float(0.001 * s + p * 1e-8));
    }
    group.SetLastPoint(1, Points);
    parent.SetIsBatched(false);
}

void BM_SpectrumRangeRebuild(benchmark::State& state)
{
    ChartControl parent;
    FillParent(parent);
    std::vector<SpectrumPoint> points;
    for (int c = 0; c < Channels; ++c)
        points.push_back({c, c + 1, float(412 + 50 * c)});
    ChartControl spectrum;
    LayOutSpectrumPoints(spectrum, points);
    const SpectrumSliceRequest request{Points, 1, Points - 1};
    for (auto _ : state) {
        const SpectrumSlice slice = TakeSpectrumSlice(parent.Group(1), points, request);
        ShowSpectrumSlice(spectrum, slice);
        benchmark::DoNotOptimize(spectrum.Group(1).Y(1, 1));
    }
}
BENCHMARK(BM_SpectrumRangeRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
