// Decoding speed of the per-line path: every received or loaded line is
// classified and decoded once, so these bound how fast a raw file converts.

#include "processing/LineDecoder.h"
#include "processing/LineTypes.h"
#include "util/InstUtils.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

// Built once, before main runs, and shared by the benchmarks below, so no timed loop pays for
// making a string.
const QString StarDLine = QStringLiteral("*D5F5E100001230456FFFF80007FFF0000000A00b03A2F11000FA0960564");
const QString StarTLine = QStringLiteral("*T5F5E10003201230456FFFF80007FFF0000000A00b03A2F11000FA09605D9");
const QString StarVLine = QStringLiteral(
    "*V5F5E100010000100200002001011110101201002011112220102202002021210000100020002001314440104204002"
    "0414FFFF800020000200FF1666010620600206161777010720700207173A2F1100FFFE967B800CE4");
const QString StarCLine = QStringLiteral("*C2B3C4D5E63FFFFF7FFFFF8000000D3");
const QString StarALine = QStringLiteral("*A2B3C4D5E1904D23800000FFFF12C7A");
const QString StarILine = QStringLiteral("*I780FA0211A3A984E2034");
const QString LumivaneDecimalLine = QStringLiteral(
    "360000,1000,50,2000,40,1100,51,2010,41,1200,52,2020,42,1300,53,2030,43,1400,54,2040,44,1500,55,"
    "2050,45,1600,56,2060,46,1700,57,2070,47,-1,-1,-1,-1,-1,-1,-1,-1,3,10,2,15,1,1,0,0,150,1234.5,121,"
    "118,77");
const QString CorvoDecimalLine = QStringLiteral("100.25,3.5,2,-1500,812.5,12.75,11.9,3.2,41,17,13.5,14.25");
const QString CorvoShortDecimalLine = QStringLiteral("100.25,3.5,2,-1500,812.5,12.75");
const QString NerioDecimalLine = QStringLiteral(
    "1600000000.5,1000,2000,3000,4000,5000,6000,7000,8000,500,600,700,800,900,1000,1100,1200,1234,1850,"
    "1900,1950,1200,33,9,9,9,9,9");
const QString Nerio4DecimalLine = QStringLiteral(
    "1600000100.5,30000,25000,20000,12000,40000,38000,36000,30000,1500,1850,1900,2000,1200,5,0,0,0,0,0");

// Decodes one line over and over, so the branch predictor can learn it and the time is that of a
// repeated line, not of mixed input. The line and device type must fit each other: the result goes
// only to DoNotOptimize, so this function reports no mismatch.
void DecodeRepeatedly(benchmark::State& state, const QString& line, DeviceType deviceType)
{
    // Zeroed once, outside the loop: clearing it is not timed, and each decode after the first
    // starts from what the one before left.
    RawSample sample{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeDataLine(line, deviceType, sample));
        // DoNotOptimize covers only the return value. The sample is never read here, so this
        // barrier makes the compiler treat the writes to it as needed.
        benchmark::ClobberMemory();
    }
    // One item is one line, so the reported rate is lines per second.
    state.SetItemsProcessed(state.iterations());
}

} // namespace

static void BM_DecodeStarD(benchmark::State& state)
{
    DecodeRepeatedly(state, StarDLine, DeviceLumivane6);
}
BENCHMARK(BM_DecodeStarD);

static void BM_DecodeStarT(benchmark::State& state)
{
    DecodeRepeatedly(state, StarTLine, DeviceLumivane6);
}
BENCHMARK(BM_DecodeStarT);

static void BM_DecodeStarV(benchmark::State& state)
{
    DecodeRepeatedly(state, StarVLine, DeviceLumivane6);
}
BENCHMARK(BM_DecodeStarV);

static void BM_DecodeStarC(benchmark::State& state)
{
    DecodeRepeatedly(state, StarCLine, DeviceCCorvo);
}
BENCHMARK(BM_DecodeStarC);

static void BM_DecodeStarA(benchmark::State& state)
{
    DecodeRepeatedly(state, StarALine, DeviceACorvo);
}
BENCHMARK(BM_DecodeStarA);

// An "*I" line carries no sample of its own: its values go with the next one.
static void BM_DecodeStarI(benchmark::State& state)
{
    DecodeRepeatedly(state, StarILine, DeviceACorvo);
}
BENCHMARK(BM_DecodeStarI);

// A decimal line starts with a number, not with a star and a letter, so the device type is all the
// decoder is told besides the text.
static void BM_DecodeLumivaneDecimal(benchmark::State& state)
{
    DecodeRepeatedly(state, LumivaneDecimalLine, DeviceLumivane6);
}
BENCHMARK(BM_DecodeLumivaneDecimal);

static void BM_DecodeCorvoDecimal(benchmark::State& state)
{
    DecodeRepeatedly(state, CorvoDecimalLine, DeviceXCorvo);
}
BENCHMARK(BM_DecodeCorvoDecimal);

// These are the first six of the twelve columns in CorvoDecimalLine, so the gap to
// BM_DecodeCorvoDecimal is the cost of the other six.
static void BM_DecodeCorvoShortDecimal(benchmark::State& state)
{
    DecodeRepeatedly(state, CorvoShortDecimalLine, DeviceXCorvo);
}
BENCHMARK(BM_DecodeCorvoShortDecimal);

static void BM_DecodeNerio4Decimal(benchmark::State& state)
{
    DecodeRepeatedly(state, Nerio4DecimalLine, DeviceNerio4);
}
BENCHMARK(BM_DecodeNerio4Decimal);

// This line has 28 columns against 20 in the Nerio4 one, so compare the two times per column.
static void BM_DecodeNerioDecimal(benchmark::State& state)
{
    DecodeRepeatedly(state, NerioDecimalLine, DeviceNerio8);
}
BENCHMARK(BM_DecodeNerioDecimal);

// Times classification alone, on the same line as BM_DecodeStarD, so the two times can be set side
// by side.
static void BM_GetLineTypeStarD(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GetLineType(StarDLine));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetLineTypeStarD);
