#include "instrument/link/SerialReset.h"

#include "instrument/WindowContext.h"
#include "instrument/link/SerialPorts.h"
#include "util/ConversionUtils.h"
#include "util/InstUtils.h"
#include "util/UserServices.h"
#include "util/WaitUtils.h"

#include <QElapsedTimer>
#include <cmath>
#include <limits>

namespace {

constexpr int16_t HighestResetPort = 16;
// How often the countdown is redrawn and Stop looked at.
constexpr int StepMs = 100;
constexpr int32_t ResetBaud = 9600;

// Switches the break off and the port back to how it was: a port opened for
// the reset closes as the window's port closes (a device that went meanwhile
// is the reset's to tell). Nothing here may fail the reset, which is over by
// now.
void ReleaseLine(WindowContext& window, bool wasOpen)
{
    SerialLink& link = window.Link();
    try {
        if (link.PortOpen())
            link.SetBreak(false);
    } catch (const SerialPortError&) {
    }
    if (wasOpen)
        return;
    try {
        link.SetPortOpen(false);
    } catch (const SerialPortError&) {
    }
    ClosePort(window);
}

// Holds the break until the time is up, Stop is pressed or the port closes.
ResetOutcome HoldBreak(SerialLink& link, int seconds, const CancellationToken& stop)
{
    const qint64 limitMs = static_cast<qint64>(seconds) * 1000;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 elapsed = clock.elapsed();
        SetProgress(static_cast<int>(std::min<qint64>(elapsed / 1000, seconds)),
                    ResetRemainingText(seconds, elapsed));
        if (stop.IsCancelled())
            return ResetOutcome::Stopped;
        if (!link.PortOpen())
            return ResetOutcome::PortClosed;
        if (elapsed > limitMs)
            return ResetOutcome::Completed;
        const qint64 left = limitMs - elapsed + 1; // the time is up once it is exceeded
        WaitLimits step;
        step.timeoutMs = static_cast<int>(std::min<qint64>(StepMs, left));
        step.cancel = stop;
        step.busyCursor = false;
        WaitUntil([&link] { return !link.PortOpen(); }, step);
    }
}

} // namespace

QStringList ResetPortNames()
{
    QStringList names;
    for (int16_t port = 1; port <= HighestResetPort; ++port) {
        if (IsPortAvailable(port))
            names.append(PortName(port));
    }
    return names;
}

QString InitialResetPort(const QStringList& ports, const QString& storedPort, const QString& windowPort)
{
    if (ports.contains(windowPort))
        return windowPort;
    if (ports.contains(storedPort))
        return storedPort;
    return ports.value(0);
}

int ResetSeconds(const QString& text)
{
    const double value = LeadingNumber(text.trimmed());
    if (!(value > 0))
        return 0;
    if (value >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::nearbyint(value)); // halves to even
}

QString ResetRemainingText(int seconds, qint64 elapsedMs)
{
    const double left = std::floor(seconds - elapsedMs / 1000.0);
    return DoubleToText(std::max(0.0, left)) + QStringLiteral(" seconds remaining");
}

ResetResult RunSerialReset(WindowContext& window, int16_t portWhenClosed, int seconds,
                           const std::function<void()>& started)
{
    SerialLink& link = window.Link();
    const bool wasOpen = link.PortOpen();
    if (!wasOpen) {
        // Opened as the window's port, with nobody on it (PortOwner.h).
        QString errorText;
        if (OpenPort(window, portWhenClosed, ResetBaud, errorText) != 0)
            return {ResetOutcome::PortNotOpened,
                    QStringLiteral("Could not open port; ") + errorText + QStringLiteral(".")};
        window.Record.CommPort = portWhenClosed;
    }
    if (started)
        started();

    seconds = std::max(0, seconds);
    const CancellationToken stop;
    ShowProgress(QStringLiteral("Resetting ") + DeviceTypeName(window.Record.Instrument.DeviceType),
                 ResetRemainingText(seconds, 0), seconds, stop);
    try {
        link.SetBreak(true);
    } catch (const SerialPortError& error) {
        HideProgress();
        ReleaseLine(window, wasOpen);
        return {ResetOutcome::BreakRefused, QStringLiteral("Could not send the reset signal; ") +
                                                error.description() + QStringLiteral(".")};
    }
    const ResetOutcome outcome = HoldBreak(link, seconds, stop);
    HideProgress();
    ReleaseLine(window, wasOpen);
    if (outcome == ResetOutcome::PortClosed)
        return {outcome, QStringLiteral("The port closed during the reset.")};
    return {outcome, QString()};
}
