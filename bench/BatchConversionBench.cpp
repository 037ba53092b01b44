// The batch dialog's work timed without the dialog: 16 raw files of 200,000
// Lumivane-6 lines converted to calibrated files one at a time and side by
// side on every core, and the listing of a folder of 2,000 raw files with the
// calibration filter on. KELDAVINE_BENCH_BATCH_LINES changes the lines per
// file. The files are converted with the parameters of a user who never
// changed a setting (beta columns on), and once more without the beta
// columns. Beside the lines per second of wall time, the counters give the
// process's CPU time: on a machine whose cores are busy with other work, the
// lines per CPU-second times the cores tell what free cores would give.
//
// The files are written where QTemporaryDir puts them (TMPDIR). Each
// converted file is synced before its rename, so on a disk the side-by-side
// run waits on the disk, not on the cores: run with TMPDIR=/dev/shm to see
// the conversion's own scaling, and on the disk to see what a user's batch
// gets there.

#include "BenchLines.h"
#include "RawFileGenerator.h"
#include "calibration/CalibrationDataClass.h"
#include "filecommands/BatchConversion.h"
#include "filecommands/BatchListing.h"

#include "BenchApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr int BatchFiles = 16;
constexpr int ListedFiles = 2000;

int64_t LinesPerFile()
{
    bool ok = false;
    const qlonglong lines = qEnvironmentVariableIntValue("KELDAVINE_BENCH_BATCH_LINES", &ok);
    return ok && lines > 0 ? lines : 200000;
}

// The 16 raw files and their calibration, written once.
struct BatchFolder {
    QTemporaryDir dir;
    QString cal;
    QStringList sources;
    std::unique_ptr<CalibrationDataClass> calibration;
    bool ok = false;

    BatchFolder()
    {
        cal = dir.filePath(QStringLiteral("lumivane6.cal"));
        ok = dir.isValid() && WriteGeneratedCalibration(cal, GeneratedSensor::Lumivane6);
        const int64_t lines = LinesPerFile();
        for (int i = 0; ok && i < BatchFiles; ++i) {
            sources << dir.filePath(QStringLiteral("cast%1.raw").arg(i, 2, 10, QLatin1Char('0')));
            ok = WriteGeneratedRawFile(sources.last(), GeneratedSensor::Lumivane6, lines);
        }
        OperationResult loaded;
        if (ok)
            calibration = LoadBatchCalibration(cal, loaded);
        ok = ok && calibration && QDir(dir.path()).mkpath(QStringLiteral("out"));
    }
};

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

BatchFolder& Folder()
{
    static BatchFolder folder;
    return folder;
}

// Arguments: threads (0: as many as the batch dialog takes), beta columns (1) or not (0).
void BM_BatchConversion(benchmark::State& state)
{
    BenchApplication();
    const SavedParameters saved;
    UseDefaultParameters(state.range(1) != 0);
    BatchFolder& folder = Folder();
    if (!folder.ok) {
        state.SkipWithError("the raw files could not be written");
        return;
    }
    const int threads = state.range(0) == 0 ? DefaultBatchThreads() : int(state.range(0));
    BatchJob job;
    job.calibration = folder.calibration.get();
    job.sources = folder.sources;
    for (const QString& source : folder.sources)
        job.outputs << folder.dir.filePath(QStringLiteral("out/") + QFileInfo(source).completeBaseName() +
                                           ".dat");
    bool failed = false;
    const double cpuBefore = ProcessCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    for (auto _ : state) {
        BatchEvents events;
        events.finished = [&](int, const BatchFileOutcome& outcome) {
            failed = failed || outcome.result.error != ConversionOk;
        };
        RunBatch(
            BatchFiles, threads,
            [&job](int index, const CancellationToken& stop, const ConversionProgressSink& progress,
                   const KeepStoppedOutput& keepStopped) {
                return ConvertBatchFile(job, index, stop, progress, keepStopped);
            },
            CancellationToken(), events);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    if (failed)
        state.SkipWithError("a conversion failed");
    const double lines = double(BatchFiles * LinesPerFile()) * double(state.iterations());
    state.counters["lines_per_s"] = lines / wall;
    state.counters["cpu_s"] = cpu;
    state.counters["lines_per_cpu_s"] = lines / cpu;
    // The first run of each case is the one-thread one.
    static double oneThread[2] = {0, 0};
    double& single = oneThread[state.range(1) != 0 ? 1 : 0];
    if (threads == 1)
        single = lines / wall;
    if (single > 0)
        state.counters["vs_one_thread"] = lines / wall / single;
    state.counters["threads"] = threads;
    state.counters["cores"] = QThread::idealThreadCount();
    state.counters["lines"] = double(BatchFiles * LinesPerFile());
}
BENCHMARK(BM_BatchConversion)
    ->ArgNames({"threads", "beta"})
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// A folder of 2,000 short raw files of two models; the filter reads the head
// of each.
struct ListingFolder {
    QTemporaryDir dir;
    QString cal;
    bool ok = false;

    ListingFolder()
    {
        cal = dir.filePath(QStringLiteral("lumivane6.cal"));
        const QString one = dir.filePath(QStringLiteral("one.raw"));
        const QString other = dir.filePath(QStringLiteral("other.raw"));
        ok = dir.isValid() && WriteGeneratedCalibration(cal, GeneratedSensor::Lumivane6) &&
             WriteGeneratedRawFile(one, GeneratedSensor::Lumivane6, 20) &&
             WriteGeneratedRawFile(other, GeneratedSensor::CCorvo, 20) && QDir(dir.path()).mkpath("casts");
        for (int i = 0; ok && i < ListedFiles; ++i) {
            ok =
                QFile::copy(i % 2 ? one : other,
                            dir.filePath(QStringLiteral("casts/cast%1.raw").arg(i, 4, 10, QLatin1Char('0'))));
        }
    }
};

void BM_ListEligibleFiles(benchmark::State& state)
{
    static ListingFolder folder;
    if (!folder.ok) {
        state.SkipWithError("the raw files could not be written");
        return;
    }
    const BatchListingInputs inputs{QStringLiteral("*.raw"), folder.dir.filePath(QStringLiteral("casts")),
                                    folder.cal, false, true};
    qsizetype listed = 0;
    for (auto _ : state)
        listed = ListEligibleFiles(inputs).size();
    state.counters["files"] = ListedFiles;
    state.counters["listed"] = double(listed);
}
BENCHMARK(BM_ListEligibleFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
