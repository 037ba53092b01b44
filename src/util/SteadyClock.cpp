/*
 * Returns milliseconds from the installed source, or from a timer started at its first reading
 * when the source is empty.
 */
#include "util/SteadyClock.h"

#include <QElapsedTimer>

namespace {

SteadyClockSource& Source()
{
    // Built at first use, so it is ready even for calls during static initialization.
    static SteadyClockSource source;
    return source;
}

int64_t RealClockMs()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace

int64_t SteadyClockMs()
{
    const SteadyClockSource& source = Source();
    return source ? source() : RealClockMs();
}

SteadyClockSource InstallSteadyClockSource(SteadyClockSource source)
{
    SteadyClockSource previous = std::move(Source());
    Source() = std::move(source);
    return previous;
}
