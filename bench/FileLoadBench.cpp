// Loading a 1,000,000-line Lumivane-6 file into a window's chart in groups
// of 100,000 points, answering "Next" at every group's end: a raw file
// (decoded and calibrated line by line) and the calibrated file converted
// from it (read as stored). Counters: the seconds per load, the longest gap
// between two yields to the event loop, the chart's memory and how much the
// process's resident memory grew during the load (flat: the file is never
// held, the chart holds one group). Both are made and loaded with the
// parameters of a user who never changed a setting, whatever an earlier
// benchmark left. KELDAVINE_BENCH_LINES changes the line count.

#include "BenchLines.h"
#include "RawFileGenerator.h"

#include "calibration/CalibrationDataClass.h"
#include "chart/MaxGraphPoints.h"
#include "chartcontrol/ChartControl.h"
#include "datafiles/RawConverter.h"
#include "filecommands/FileLoaders.h"
#include "instrument/WindowContext.h"
#include "util/UserServices.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int64_t BenchLines()
{
    const char* text = std::getenv("KELDAVINE_BENCH_LINES");
    const int64_t lines = text ? std::atoll(text) : 0;
    return lines > 0 ? lines : 1'000'000;
}

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Answers "Next" to every group question and times the gaps between the
// loader's progress steps (each is followed by a yield).
class NextEveryGroup final : public UserServices {
public:
    void ShowErrorMessage(const QString& text) override { errors << text; }
    int AskYesNoCancel(const QString&, const QString&, const QString&, const QString&, int, bool,
                       QObject*) override
    {
        ++questions;
        Step();
        return AnswerNo;
    }
    void ShowProgress(const QString&, const QString&, int, const CancellationToken&) override { Step(); }
    void SetProgress(int, const QString&) override { Step(); }
    void HideProgress() override {}

    void Start()
    {
        last = Clock::now();
        longestGap = 0;
        questions = 0;
    }
    void Step()
    {
        const Clock::time_point now = Clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }

    QStringList errors;
    int questions = 0;
    double longestGap = 0;
    Clock::time_point last;
};

struct LoadFiles {
    QTemporaryDir folder;
    QString raw;
    QString dat;
    std::shared_ptr<CalibrationDataClass> calibration = std::make_shared<CalibrationDataClass>();
    bool ok = false;

    bool LoadCalibration(const QString& path)
    {
        calibration->SetSourceFile(path);
        return calibration->SourceFile() == path;
    }

    LoadFiles()
    {
        const SavedParameters saved;
        UseDefaultParameters();
        raw = folder.filePath(QStringLiteral("cast.raw"));
        dat = folder.filePath(QStringLiteral("cast.dat"));
        const QString cal = folder.filePath(QStringLiteral("cast.cal"));
        ok = WriteGeneratedRawFile(raw, GeneratedSensor::Lumivane6, BenchLines()) &&
             WriteGeneratedCalibration(cal, GeneratedSensor::Lumivane6) && LoadCalibration(cal) &&
             ConvertRawToDat(raw, dat, *calibration, CancellationToken(), false).error == ConversionOk;
    }
};

LoadFiles& Files()
{
    static LoadFiles files;
    return files;
}

void RunLoad(benchmark::State& state, bool rawFile)
{
    static int argc = 1;
    static char name[] = "keldavine_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    const SavedParameters saved;
    UseDefaultParameters();
    LoadFiles& files = Files();
    if (!files.ok) {
        state.SkipWithError("the files could not be made");
        return;
    }
    constexpr int slot = 0;
    Window(slot).ResetForNewWindow();
    Window(slot).Record.Calibration = files.calibration;
    Window(slot).ResetPlot();
    ChartControl chart;
    Window(slot).Plot.Chart = &chart;
    const int32_t maxPoints = MaxGraphPoints;
    MaxGraphPoints = 100000;
    NextEveryGroup user;
    UserServices* previous = InstallUserServices(&user);
    chart.Group(1).SetNumSeries(9);

    double seconds = 0;
    double longestGap = 0;
    double residentGrowth = 0;
    for (auto _ : state) {
        for (int series = 1; series <= 9; ++series)
            chart.Group(1).SetNumPoints(series, 1000);
        chart.Group(1).SetLastPoint(1, 1);
        const double residentBefore = ResidentMegabytes();
        user.Start();
        const Clock::time_point start = Clock::now();
        if (rawFile)
            LoadRawFileToGraph(files.raw, false, Window(slot));
        else
            LoadDatFileToGraph(files.dat, false, Window(slot));
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        user.Step();
        longestGap = user.longestGap;
        residentGrowth = ResidentMegabytes() - residentBefore;
    }
    state.counters["seconds"] = seconds;
    state.counters["groups"] = user.questions + 1;
    state.counters["last_group_points"] = chart.Group(1).LastPoint(1);
    state.counters["longest_gap_ms"] = longestGap;
    state.counters["chart_MB"] = double(chart.BytesHeld()) / 1e6;
    state.counters["resident_growth_MB"] = residentGrowth;
    state.counters["file_MB"] = double(QFile(rawFile ? files.raw : files.dat).size()) / 1e6;
    if (!user.errors.isEmpty())
        state.SkipWithError(qPrintable(user.errors.first()));

    InstallUserServices(previous);
    MaxGraphPoints = maxPoints;
    Window(slot).Plot.Chart = nullptr;
    Window(slot).ResetForNewWindow();
}

void BM_LoadRawFile(benchmark::State& state)
{
    RunLoad(state, true);
}

void BM_LoadDatFile(benchmark::State& state)
{
    RunLoad(state, false);
}

} // namespace

BENCHMARK(BM_LoadRawFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadDatFile)->Unit(benchmark::kMillisecond)->Iterations(3);
