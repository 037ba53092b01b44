/*
 * Drives a window's acquisition from a Qt timer: each timeout runs one tick, which handles a lost
 * connection, then the link, then the live lines if the link step asks for them. The window's
 * TickRunning flag turns away a tick that would start inside another. The timer only gets its
 * interval here and must be started separately.
 */
#include "app/WindowTick.h"

#include "chart/LiveLines.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/InstrumentStatus.h"
#include "instrument/connection/LostConnection.h"
#include "instrument/link/LinkTick.h"
#include "instrument/link/LiveSamples.h"
#include "util/Guarded.h"
#include "util/UserServices.h"

namespace {

void TickSteps(WindowContext& window)
{
    RunGuarded("a lost connection", [&] {
        const LostConnectionResult taken = TakeLostConnection(window);
        ShowResultMessage(taken.portClosed);
        ShowResultMessageLater(taken.loss);
    });
    const bool liveLines = RunLinkTick(window, ShowResultMessageLater, [&] {
        RunGuarded("the tick's extremes", [&] { window.Plot.StartTickExtremes(); });
        RunGuarded("the instrument status display", [&] { UpdateInstrumentStatus(window, false); });
    });
    if (liveLines)
        RunGuarded("plotting live lines", [&] { RunLiveLines(window); });
}

} // namespace

void RunWindowTick(int slot)
{
    RunWindowTick(Window(slot));
}

void RunWindowTick(WindowContext& window)
{
    bool& busy = window.TickRunning;
    if (busy)
        return;
    busy = true;
    // The destructor clears the flag on return and also when an exception passes through; a flag
    // left set would turn away every later tick of this window.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{busy};
    TickSteps(window);
}

bool IsWindowTickRunning(int slot)
{
    return Window(slot).TickRunning;
}

AcquisitionTimer::AcquisitionTimer(WindowContext& window, QObject* parent) : QTimer(parent)
{
    setObjectName(QStringLiteral("ProcessSerialInputTimer"));
    setInterval(TickIntervalMs);
    // The lambda keeps a reference, so the window object must outlive the timer.
    connect(this, &QTimer::timeout, this, [&window] { RunWindowTick(window); });
}

void RunLiveLines(WindowContext& window)
{
    const LiveSamples taken = TakeLiveSamples(window, LiveLineBudget(window));
    PlotLiveSamples(window, taken);
    ShowResultMessageLater(taken.logged);
}
