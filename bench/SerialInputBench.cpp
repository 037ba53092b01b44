// The input side's share of a window's 50 ms tick: with nothing waiting, and
// with a megabyte of text that never ended a line waiting (a sensor at the
// wrong baud rate), while the noise keeps coming at 19200 baud, about 96
// characters a tick. The two should cost about the same.

#include "instrument/WindowContext.h"
#include "instrument/link/InstrumentMessages.h"
#include "instrument/link/SerialInput.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

// A link that hands over what the benchmark gives it, without a device.
class BenchLink final : public SerialLink {
public:
    int16_t CommPort() const override { return 1; }
    void SetCommPort(int16_t) override {}
    QString Settings() const override { return QStringLiteral("19200,N,8,1"); }
    void SetSettings(const QString&) override {}
    bool PortOpen() const override { return true; }
    void SetPortOpen(bool) override {}
    bool DeviceLost() const override { return false; }
    QString Input() override { return std::exchange(pending, QString()); }
    int InBufferCount() override { return int(pending.size()); }
    void ClearInput() override { pending.clear(); }
    void Output(const QString&) override {}
    int OutBufferCount() override { return 0; }
    bool Break() const override { return false; }
    void SetBreak(bool) override {}
    QString DevicePath() const override { return QStringLiteral("bench"); }

    QString pending;
};

QString Noise(qsizetype size, int seed)
{
    QString text(size, u' ');
    for (qsizetype i = 0; i < size; ++i)
        text[i] = QChar(0x21 + int((i * 37 + seed) % 0x5E));
    return text;
}

struct BenchWindow {
    BenchWindow()
    {
        previous = InstallSerialLinkFactory([] { return std::make_unique<BenchLink>(); });
        window.ResetForNewWindow();
        link = static_cast<BenchLink*>(&window.Link());
        // The window's own sensor sends: its lines take the whole path.
        window.OnPort.SensorBecameOwn(window.Record.Instrument);
    }
    ~BenchWindow()
    {
        window.ResetForNewWindow();
        InstallSerialLinkFactory(previous);
    }
    void Tick(const QString& arriving)
    {
        link->pending = arriving;
        ProcessSerialInput(window);
    }

    WindowContext& window = Window(0);
    BenchLink* link = nullptr;
    SerialLinkFactory previous;
};

const QString TickOfNoise = Noise(96, 5);

void BM_TickWithNothingWaiting(benchmark::State& state)
{
    BenchWindow bench;
    for (auto _ : state) {
        bench.window.Record.InputBuffer.clear();
        bench.window.Record.ResponseText.clear();
        bench.Tick(TickOfNoise);
    }
}
BENCHMARK(BM_TickWithNothingWaiting);

void BM_TickWithAMegabyteWaiting(benchmark::State& state)
{
    BenchWindow bench;
    const QString kilobyte = Noise(1024, 11);
    for (int i = 0; i < 1024; ++i)
        bench.Tick(kilobyte);
    for (auto _ : state)
        bench.Tick(TickOfNoise);
    state.counters["waiting"] = double(bench.window.Record.InputBuffer.size());
}
BENCHMARK(BM_TickWithAMegabyteWaiting);

// For scale: a tick in which one data line arrives whole.
void BM_TickWithADataLine(benchmark::State& state)
{
    BenchWindow bench;
    const QString line =
        QStringLiteral("1600000000.5,1000,2000,3000,4000,500,600,700,800,1234,1850,1900,1950\r\n");
    for (auto _ : state) {
        bench.Tick(line);
        bench.window.Queue.Clear();
        bench.window.TerminalQueue.Clear();
    }
}
BENCHMARK(BM_TickWithADataLine);

} // namespace
