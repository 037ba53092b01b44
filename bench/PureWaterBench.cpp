#include "optics/PureWater.h"
#include "optics/WavelengthTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

bbPrefs TypicalPrefs()
{
    bbPrefs prefs;
    prefs.chi = 1.08f;
    prefs.lambda0 = 525;
    prefs.beta0 = PureWater.beta(525, 140, false) / 2;
    prefs.bb0 = PureWater.bb(525, false) / 2;
    prefs.gammaLambda = 4.32f;
    return prefs;
}

} // namespace

// What a backscattering channel's conversion of beta to bb and its sigma
// correction take from pure water: worked out once per calibration and
// channel ...
static void BM_PureWaterTermsOfAChannel(benchmark::State& state)
{
    const bbPrefs prefs = TypicalPrefs();
    for (auto _ : state) {
        benchmark::DoNotOptimize(BetaToBbTermsAt(prefs, 532, 1.08f));
        benchmark::DoNotOptimize(PureWater.a(532));
        benchmark::DoNotOptimize(PureWater.bb(532, false));
    }
}
BENCHMARK(BM_PureWaterTermsOfAChannel);

// ... and what is left for every sample.
static void BM_ConvertBetaToBbPerSample(benchmark::State& state)
{
    const BetaToBbTerms terms = BetaToBbTermsAt(TypicalPrefs(), 532, 1.08f);
    double beta = 0.0021;
    for (auto _ : state) {
        benchmark::DoNotOptimize(terms.Apply(beta));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ConvertBetaToBbPerSample);

// A calibration's channels deriving aStar and bTilde from their tables.
static void BM_SigmaFromTables(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aStar.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return state.SkipWithError("cannot write the table");
    for (int nm = 350; nm <= 750; ++nm)
        file.write(QByteArray::number(nm) + ',' + QByteArray::number(0.01 + nm * 1e-5) + '\n');
    file.close();
    SigmaParams params;
    params.aStarValue = ValueFromTableFile;
    params.aStarFile = path;
    params.bbTildeValue = ValueFromTableFile;
    params.bbTildeFile = path;
    params.C = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalcSigmaAbsorption(params, 532, false));
        benchmark::DoNotOptimize(CalcSigmaBbTilde(params, 532));
    }
}
BENCHMARK(BM_SigmaFromTables);
