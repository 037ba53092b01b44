// The command-line conversion timed as a user runs it: the whole program
// started on a large raw file, against `wc -l` reading the same file, with the
// program's peak resident memory; and the forms the processor chooses for the
// code written for vector registers timed side by side with the plain ones on
// the same file. The line count can be changed with KELDAVINE_BENCH_LINES
// (default 1,000,000), the pairs of the side-by-side runs with
// KELDAVINE_BENCH_PAIRS (default 9).

#include "RawFileGenerator.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct ProcessRun {
    bool ok = false;
    double seconds = 0;    // wall-clock
    double cpuSeconds = 0; // user and system time of the process
    double peakMegabytes = 0;
};

// The peak resident memory of a running process of ours, in kilobytes. The
// child's own figure in wait4's usage cannot be used: a spawned child takes
// over its parent's peak when it starts the program (the parent's memory is
// the one it replaces), so it would report the benchmark's own peak. The
// program's memory is read while it runs instead; a conversion reaches its
// peak early and holds it.
double PeakResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6);
    }
    return 0;
}

// Starts a program in a folder, with the given environment, and waits for it;
// its usage gives its CPU time, its memory is read while it runs.
ProcessRun RunProcess(const std::vector<std::string>& arguments, const std::string& folder,
                      const std::vector<std::string>& environment)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    const std::string previous = QDir::currentPath().toStdString();
    if (chdir(folder.c_str()) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ProcessRun run;
    int status = 0;
    rusage usage{};
    double peakKilobytes = 0;
    pid_t waited = 0;
    while (spawned == 0 && (waited = wait4(pid, &status, WNOHANG, &usage)) == 0) {
        peakKilobytes = std::max(peakKilobytes, PeakResidentKilobytes(pid));
        usleep(2000);
    }
    if (spawned == 0 && waited == pid) {
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.peakMegabytes = peakKilobytes / 1024.0;
        run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                         usage.ru_stime.tv_usec / 1e6;
    }
    if (chdir(previous.c_str()) != 0)
        run.ok = false;
    return run;
}

std::string ProgramPath()
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QDir(QFileInfo(self).absolutePath()).filePath(QStringLiteral("../keldavine")).toStdString();
}

int64_t PositiveSetting(const char* name, int64_t fallback)
{
    const char* text = std::getenv(name);
    const long long value = text ? std::atoll(text) : 0;
    return value > 0 ? value : fallback;
}

int64_t LineCount()
{
    return PositiveSetting("KELDAVINE_BENCH_LINES", 1000000);
}

// The program's environment: no display, and settings of its own in the
// benchmark folder, so no notice about missing sigma tables is written;
// `plainForms` makes the program take the plain forms of its vector code.
std::vector<std::string> ProgramEnvironment(const QString& folder, bool plainForms)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            text.rfind("XDG_CONFIG_HOME=", 0) != 0 && text.rfind("KELDAVINE_PLAIN_FORMS=", 0) != 0)
            environment.push_back(text);
    }
    if (plainForms)
        environment.push_back("KELDAVINE_PLAIN_FORMS=1");
    environment.push_back("XDG_CONFIG_HOME=" + folder.toStdString() + "/config");
    QDir(folder).mkpath(QStringLiteral("config/Keldavine"));
    QFile settings(folder + QStringLiteral("/config/Keldavine/Keldavine.ini"));
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[App]\nPath=" + folder.toUtf8() + "/\n[Sigma]\naStar=0.05\n");
    return environment;
}

// The generated raw file of that many lines and its calibration, in the
// folder; false when either cannot be written.
bool WriteBenchFiles(const QTemporaryDir& dir, GeneratedSensor sensor, int64_t lines)
{
    return dir.isValid() && WriteGeneratedRawFile(dir.filePath("big.raw"), sensor, lines) &&
           WriteGeneratedCalibration(dir.filePath("big.cal"), sensor);
}

void ConvertWholeProcess(benchmark::State& state, GeneratedSensor sensor, const char* name)
{
    QTemporaryDir dir;
    const int64_t lines = LineCount();
    if (!WriteBenchFiles(dir, sensor, lines)) {
        state.SkipWithError("cannot write the raw file");
        return;
    }
    const std::string folder = dir.path().toStdString();
    const std::vector<std::string> environment = ProgramEnvironment(dir.path(), false);
    const std::string program = ProgramPath();

    ProcessRun convert;
    ProcessRun count;
    for (auto _ : state) {
        convert = RunProcess({program, "big.raw;big.cal"}, folder, environment);
        count = RunProcess({"wc", "-l", "big.raw"}, folder, environment);
        if (!convert.ok || !count.ok) {
            state.SkipWithError(("the conversion failed: " + program).c_str());
            return;
        }
        state.SetIterationTime(convert.seconds);
    }
    const double linesPerSecond = lines / convert.seconds;
    state.counters["lines_per_s"] = linesPerSecond;
    state.counters["lines_per_cpu_s"] = lines / convert.cpuSeconds;
    state.counters["wc_ratio"] = convert.seconds / count.seconds;
    state.counters["peak_rss_MB"] = convert.peakMegabytes;
    state.counters["dat_MB"] = QFileInfo(dir.filePath("big.dat")).size() / 1e6;
    std::printf(
        "%s: %lld lines in %.3f s (%.0f lines/s; CPU %.3f s, %.0f lines/s), wc -l %.3f s, ratio %.1f, "
        "peak RSS %.1f MB\n",
        name, static_cast<long long>(lines), convert.seconds, linesPerSecond, convert.cpuSeconds,
        lines / convert.cpuSeconds, count.seconds, convert.seconds / count.seconds, convert.peakMegabytes);
}

// The two forms side by side: pairs of runs on the same file, the chosen
// forms first in one pair and second in the next, so that a change in the
// machine's load falls on both. The program runs on the core the benchmark
// started on, as one core's work; its CPU time is the figure (the wall clock
// waits on the disk). Both forms must write the same file.
struct FormRuns {
    const char* name;
    std::vector<std::string> environment;
    std::vector<double> cpuSeconds;
    QByteArray digest;
};

// The data file without its creation time, which differs from run to run.
QByteArray DataDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (!line.startsWith("CreationDate="))
            hash.addData(line);
    }
    return hash.result();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// This process and the programs it starts on one core, for as long as it lives.
class OnOneCore {
public:
    OnOneCore()
    {
        m_pinned = sched_getaffinity(0, sizeof m_previous, &m_previous) == 0;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(std::max(sched_getcpu(), 0), &one);
        m_pinned = m_pinned && sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OnOneCore()
    {
        if (m_pinned)
            sched_setaffinity(0, sizeof m_previous, &m_previous);
    }
    OnOneCore(const OnOneCore&) = delete;
    OnOneCore& operator=(const OnOneCore&) = delete;

private:
    cpu_set_t m_previous{};
    bool m_pinned = false;
};

void ConvertFormsSideBySide(benchmark::State& state, GeneratedSensor sensor, const char* name)
{
    QTemporaryDir dir;
    const int64_t lines = LineCount();
    if (!WriteBenchFiles(dir, sensor, lines)) {
        state.SkipWithError("cannot write the raw file");
        return;
    }
    const std::string folder = dir.path().toStdString();
    const std::string program = ProgramPath();
    const int64_t pairs = PositiveSetting("KELDAVINE_BENCH_PAIRS", 9);
    FormRuns forms[2] = {{"chosen", ProgramEnvironment(dir.path(), false), {}, {}},
                         {"plain", ProgramEnvironment(dir.path(), true), {}, {}}};
    const OnOneCore pinned;

    for (auto _ : state) {
        double seconds = 0;
        for (int64_t pair = 0; pair < pairs; ++pair) {
            for (int turn = 0; turn < 2; ++turn) {
                FormRuns& form = forms[pair % 2 == 0 ? turn : 1 - turn];
                const ProcessRun run = RunProcess({program, "big.raw;big.cal"}, folder, form.environment);
                if (!run.ok) {
                    state.SkipWithError(("the conversion failed: " + program).c_str());
                    return;
                }
                seconds += run.seconds;
                form.cpuSeconds.push_back(run.cpuSeconds);
                if (form.digest.isEmpty())
                    form.digest = DataDigest(dir.filePath("big.dat"));
            }
        }
        state.SetIterationTime(seconds);
    }
    if (forms[0].digest.isEmpty() || forms[0].digest != forms[1].digest) {
        state.SkipWithError("the chosen and the plain forms wrote different data files");
        return;
    }

    // Each pair's plain CPU time over the chosen forms': above 1 where the
    // chosen forms are faster.
    std::vector<double> ratios;
    for (size_t pair = 0; pair < forms[0].cpuSeconds.size(); ++pair)
        ratios.push_back(forms[1].cpuSeconds[pair] / forms[0].cpuSeconds[pair]);
    const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("%s, %lld lines, %lld pairs on one core:\n", name, static_cast<long long>(lines),
                static_cast<long long>(pairs));
    for (const FormRuns& form : forms) {
        const double median = Median(form.cpuSeconds);
        const auto [fastest, slowest] = std::minmax_element(form.cpuSeconds.begin(), form.cpuSeconds.end());
        std::printf("  %-6s forms: median CPU %.3f s (%.3f to %.3f), %.0f lines per CPU-s\n", form.name,
                    median, *fastest, *slowest, lines / median);
        state.counters[std::string(form.name) + "_lines_per_cpu_s"] = lines / median;
    }
    std::printf("  plain/chosen CPU time: median %.3f (%.3f to %.3f); data files identical\n", Median(ratios),
                *lowest, *highest);
    state.counters["plain_over_chosen"] = Median(ratios);
}

void BM_ConvertProcessLumivane6(benchmark::State& state)
{
    ConvertWholeProcess(state, GeneratedSensor::Lumivane6, "Lumivane-6 *D");
}
BENCHMARK(BM_ConvertProcessLumivane6)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The chosen and the plain forms side by side: on a processor without the
// vector forms the two are the same code.
void BM_ConvertProcessFormsLumivane6(benchmark::State& state)
{
    ConvertFormsSideBySide(state, GeneratedSensor::Lumivane6, "Lumivane-6 *D");
}
BENCHMARK(BM_ConvertProcessFormsLumivane6)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The four-channel model writes the same columns with the last four zero.
void BM_ConvertProcessLumivane4(benchmark::State& state)
{
    ConvertWholeProcess(state, GeneratedSensor::Lumivane4, "Lumivane-4 *D");
}
BENCHMARK(BM_ConvertProcessLumivane4)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ConvertProcessFormsLumivane4(benchmark::State& state)
{
    ConvertFormsSideBySide(state, GeneratedSensor::Lumivane4, "Lumivane-4 *D");
}
BENCHMARK(BM_ConvertProcessFormsLumivane4)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ConvertProcessCCorvo(benchmark::State& state)
{
    ConvertWholeProcess(state, GeneratedSensor::CCorvo, "c-Corvo *C");
}
BENCHMARK(BM_ConvertProcessCCorvo)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ConvertProcessNerio4(benchmark::State& state)
{
    ConvertWholeProcess(state, GeneratedSensor::Nerio4, "Nerio-4 decimal");
}
BENCHMARK(BM_ConvertProcessNerio4)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
