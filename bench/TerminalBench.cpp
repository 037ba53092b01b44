// The terminal's refresh in the tick that finds its queue full: 999
// Lumivane-6 lines, shown as "Raw Decimal" with the window's calibration
// (each line decoded and calibrated, and made a row when the data box shows
// it), on a terminal that is shown (offscreen) and on one that is hidden,
// which touches no control. The data box is full from the first tick on, as
// it is while a sensor streams.

#include "BenchLines.h"
#include "calibration/CalibrationDataClass.h"
#include "instdialogs/forms/TermulatorForm.h"
#include "instrument/WindowContext.h"

#include "BenchApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRadioButton>
#include <vector>

namespace {

void FullTerminalTick(benchmark::State& state, bool shown)
{
    BenchApplication();
    WindowContext& window = Window(5);
    window.ResetForNewWindow();
    window.Record.Instrument.DeviceType = DeviceLumivane6;
    UseTypicalParameters();
    SetUpLumivane6(EnsureCalibration(window.Record));
    window.Record.CalLoaded = true;
    const std::vector<QString> lines = Lumivane6Lines(999);
    {
        TermulatorForm terminal(window);
        terminal.findChild<QRadioButton*>(QStringLiteral("Numerical"))->setChecked(true);
        if (shown)
            terminal.show();
        QApplication::processEvents();
        for (auto _ : state) {
            state.PauseTiming();
            for (const QString& line : lines)
                window.TerminalQueue.Add({line, true});
            state.ResumeTiming();
            terminal.Refresh();
            if (shown)
                QApplication::processEvents(); // the boxes draw
        }
    }
    window.ResetForNewWindow();
}

void BM_TerminalFullQueueShown(benchmark::State& state)
{
    FullTerminalTick(state, true);
}

void BM_TerminalFullQueueHidden(benchmark::State& state)
{
    FullTerminalTick(state, false);
}

} // namespace

BENCHMARK(BM_TerminalFullQueueShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalFullQueueHidden)->Unit(benchmark::kMillisecond);
