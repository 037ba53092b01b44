/*
 * Times two text conversions on fixed inputs, a signed decimal with an exponent read by
 * LeadingNumber and a double turned into text, with DoNotOptimize keeping each result.
 */
#include "util/ConversionUtils.h"

#include <benchmark/benchmark.h>

static void BM_LeadingNumber(benchmark::State& state)
{
    const QString text = QStringLiteral("-1234.5678e-3");
    for (auto _ : state)
        benchmark::DoNotOptimize(LeadingNumber(text));
}
BENCHMARK(BM_LeadingNumber);

static void BM_DoubleToInvariantText(benchmark::State& state)
{
    double value = 0.123456789;
    for (auto _ : state)
        benchmark::DoNotOptimize(DoubleToInvariantText(value));
}
BENCHMARK(BM_DoubleToInvariantText);
