// Lines of each sensor family decoded and calibrated in one call, as the
// download and the file conversion do: with the calibration's constants
// built once.

#include "BenchLines.h"
#include "calibration/CalibrationDataClass.h"
#include "optics/ProcessingParams.h"
#include "processing/CalibrationConstants.h"
#include "processing/SampleCalibration.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <vector>

namespace {

// Every field has a fixed number of hex digits. Hex pads short values but does not cut long ones,
// so each formula has to stay within its width: 900000 + 97 * 255 is 924735, or E1C3F, padded to
// six digits.
std::vector<QString> CCorvoLines()
{
    std::vector<QString> lines;
    for (unsigned i = 0; i < 256; ++i) {
        lines.push_back(WithChecksum(QStringLiteral("*C") + Hex(305441741 + i, 8) + Hex(i % 100, 2) +
                                     Hex(1200 + 3 * i, 4) + QStringLiteral("2") + Hex(900000 + 97 * i, 6) +
                                     Hex(5000 + 11 * i, 4) + Hex(300 + i % 50, 3)));
    }
    return lines;
}

std::vector<QString> Nerio4Lines()
{
    std::vector<QString> lines;
    for (unsigned i = 0; i < 256; ++i) {
        // Decimal text, with no checksum added. Starting %1 at 100 keeps it at three digits, so
        // the first field runs from 1600000100.5 to 1600000355.5 at one length.
        lines.push_back(
            QStringLiteral("1600000%1.5,%2,25000,20000,12000,40000,38000,36000,30000,%3,1850,1900,"
                           "2000,1200,5,0,0,0,0,0")
                .arg(100 + i)
                .arg(30000 - 7 * i)
                .arg(1500 + 3 * i));
    }
    return lines;
}

// Fields not set here keep what the caller's object already holds, so the benchmark passes a newly
// made one.
void SetUpCorvo(CalibrationDataClass& cal)
{
    cal.DeviceType = DeviceCCorvo;
    cal.DepthCal = 0.01f;
    cal.DepthOff = 200;
    cal.SetKTempCoeff(0, 0, 1);
    cal.SetKTempCoeff(0, 1, 0.002f);
    cal.SetTrNought(0, 2000);
    cal.SetTrPure(0, 1100000);
    cal.SetKPath(0, 0.25f);
    cal.SetKDepthThresh(0, 0, 30000);
    cal.SetKDepthCoeff(0, 0, 0.05f);
    cal.Setlambda(0, 650);
    cal.SetMu(0, 1, 1.5e-4);
}

void SetUpNerio4(CalibrationDataClass& cal)
{
    cal.DeviceType = DeviceNerio4;
    cal.kp1 = 0.02f;
    cal.kD1 = 0.01f;
    for (int chan = 0; chan < 4; ++chan) {
        cal.SetKL(chan, 0.25f);
        cal.SetKTau0(chan, 1.05);
        cal.SetKP(chan, 1, 500);
        cal.SetKP(chan, 2, 1000 + 1000 * chan);
        cal.SetKkTauP(chan, 0, 1);
        cal.SetKkT(chan, 0, 1);
        // Pairs each channel with the next one; the modulo wraps channel 3 round to 0.
        cal.SetKXS(chan, (chan + 1) % 4, 0.01f);
    }
}

// Times one line per iteration, going round the prepared lines. The constants are built before the
// loop from the calibration and the parameters in use, so callers must have set both by then.
// `lines` must not be empty: it is indexed at once, and its size divides in the modulo.
void RunLines(benchmark::State& state, const std::vector<QString>& lines, const CalibrationDataClass& cal,
              DeviceType deviceType)
{
    const CalibrationConstants constants(cal, SigmaParamsInUse(), BbPrefsInUse());
    CalibratedSample out;
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeAndCalibrateLine(lines[next], cal, constants, out, deviceType));
        // Keeps the compiler from dropping writes to `out`, which nothing here reads.
        benchmark::ClobberMemory();
        next = (next + 1) % lines.size();
    }
    // One line per iteration, so items per second reads as lines per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_DecodeAndCalibrateLumivane6StarD(benchmark::State& state)
{
    UseTypicalParameters();
    CalibrationDataClass cal;
    SetUpLumivane6(cal);
    // 256 lines are one full cycle of the generated counts: the first channel climbs from 1000 to
    // 1000 + 37 * 255 = 10435 before RunLines starts over.
    RunLines(state, Lumivane6Lines(256), cal, DeviceLumivane6);
}
BENCHMARK(BM_DecodeAndCalibrateLumivane6StarD);

void BM_DecodeAndCalibrateCCorvoStarC(benchmark::State& state)
{
    UseTypicalParameters();
    CalibrationDataClass cal;
    SetUpCorvo(cal);
    RunLines(state, CCorvoLines(), cal, DeviceCCorvo);
}
BENCHMARK(BM_DecodeAndCalibrateCCorvoStarC);

void BM_DecodeAndCalibrateNerio4Decimal(benchmark::State& state)
{
    UseTypicalParameters();
    CalibrationDataClass cal;
    SetUpNerio4(cal);
    RunLines(state, Nerio4Lines(), cal, DeviceNerio4);
}
BENCHMARK(BM_DecodeAndCalibrateNerio4Decimal);

// The calibration alone, without the decoding: the eight channels of a
// Lumivane-6, and the four of a Lumivane-4 with the same constants.
void CalibrateLumivaneSample(benchmark::State& state, DeviceType deviceType)
{
    UseTypicalParameters();
    CalibrationDataClass cal;
    SetUpLumivane6(cal);
    // Has to follow SetUpLumivane6, which sets DeviceLumivane6, and come before the constants are
    // built from the calibration.
    cal.DeviceType = deviceType;
    RawSample raw{};
    raw.DeviceType = deviceType;
    raw.Time = 1600000000;
    raw.Temp = 21;
    raw.Gain = {1, 2, 3, 4, 5, 1, 3, 4};
    raw.Snorm = {4000, 5000, 3000, 2000, 256, 800, 600, 400};
    const CalibrationConstants constants(cal, SigmaParamsInUse(), BbPrefsInUse());
    CalibratedSample out;
    for (auto _ : state) {
        CalibrateLVSample(raw, cal, constants, out);
        benchmark::ClobberMemory();
    }
    // Counts samples, not channels, so the eight- and four-channel figures compare per sample.
    state.SetItemsProcessed(state.iterations());
}

void BM_CalibrateLumivane6Sample(benchmark::State& state)
{
    CalibrateLumivaneSample(state, DeviceLumivane6);
}
BENCHMARK(BM_CalibrateLumivane6Sample);

void BM_CalibrateLumivane4Sample(benchmark::State& state)
{
    CalibrateLumivaneSample(state, DeviceLumivane4);
}
BENCHMARK(BM_CalibrateLumivane4Sample);

} // namespace
