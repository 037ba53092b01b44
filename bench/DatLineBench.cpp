// The text of calibrated data lines: a conversion writes dozens of
// single-precision values on every line, so their formatting bounds how fast
// a raw file converts.

#include "datafiles/DatFileWriter.h"
#include "datafiles/DataLineText.h"
#include "processing/CalibratedSample.h"
#include "util/InstUtils.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <cmath>
#include <span>
#include <vector>

namespace {

// Values of every size a calibrated column holds, both signs, from 1E-8 to
// 1E+6, in no order the branch predictor could learn.
std::vector<double> SpreadValues(int count)
{
    std::vector<double> values;
    uint32_t state = 7;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const double exponent = double(state % 1400) / 100 - 8;
        const double sign = (state >> 20) & 1 ? -1 : 1;
        values.push_back(sign * std::pow(10.0, exponent) * (1 + double(state >> 24) / 256));
    }
    return values;
}

// Lumivane-6 samples as a conversion writes them: 8 channels with and without
// the sigma correction, beta included.
std::vector<CalibratedSample> Lumivane6Samples(int count)
{
    std::vector<CalibratedSample> samples(static_cast<size_t>(count));
    const std::vector<double> values = SpreadValues(count * 32);
    for (int i = 0; i < count; ++i) {
        CalibratedSample& s = samples[size_t(i)];
        s.Time = 42230.5 + i * 1.1574074074074073E-05;
        s.Depth = float(4.75 + 0.01 * i);
        for (int c = 0; c < 8; ++c) {
            const size_t k = size_t(32 * i + 4 * c);
            s.bbSigma[size_t(c)] = std::fabs(values[k]);
            s.bb[size_t(c)] = std::fabs(values[k + 1]);
            s.betaSigma[size_t(c)] = std::fabs(values[k + 2]);
            s.beta[size_t(c)] = values[k + 3];
        }
    }
    return samples;
}

void BM_WriteSingle(benchmark::State& state)
{
    // A power of two, so that stepping through the values is a mask: a
    // remainder by the vector's size is a division on the loop's own chain,
    // which on some processors costs as much as the number.
    constexpr size_t Count = 4096;
    const std::vector<double> values = SpreadValues(int(Count));
    char text[DataNumberRoom];
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteSingle(text, values[next]));
        next = (next + 1) & (Count - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteSingle);

// The same values as a conversion writes them: a line's run of columns at
// once (32 for a Lumivane-6 with beta columns), each followed by ",". Items
// are numbers.
void BM_SingleFieldsRun(benchmark::State& state)
{
    constexpr size_t Count = 4096;
    constexpr size_t Run = 32;
    const std::vector<double> values = SpreadValues(int(Count));
    QByteArray output;
    output.reserve(1 << 16);
    size_t next = 0;
    for (auto _ : state) {
        {
            DataLineBuffer text(output);
            text.SingleFields(std::span(values).subspan(next, Run));
        }
        benchmark::DoNotOptimize(output.data());
        next = (next + Run) & (Count - 1);
        if (output.size() > 60000)
            output.resize(0);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Run));
}
BENCHMARK(BM_SingleFieldsRun);

void BM_AppendDatLineLumivane6(benchmark::State& state)
{
    const std::vector<CalibratedSample> samples = Lumivane6Samples(256);
    QByteArray output;
    output.reserve(1 << 20);
    size_t next = 0;
    for (auto _ : state) {
        AppendDatLine(output, samples[next], DeviceLumivane6, true);
        next = (next + 1) % samples.size();
        if (next == 0)
            output.resize(0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendDatLineLumivane6);

} // namespace
