/*
 * Opens, closes and probes serial ports, and turns port numbers into list names and back. Opening
 * and closing a window's port work on the window's own link and keep its port owner in step, while
 * the availability checks use a temporary link, so they leave the window's link alone. The connect
 * list is built from those checks, and the choice shown first is matched by port number rather
 * than by the whole name.
 */
#include "instrument/link/SerialPorts.h"

#include "instrument/WindowContext.h"
#include "instrument/connection/ConnectionMenus.h"
#include "util/ConversionUtils.h"
#include "util/SerialLink.h"
#include "util/SerialPortTable.h"

QString PortSettingsText(int32_t baud)
{
    return QString::number(baud) + QStringLiteral(",N,8,1");
}

int16_t OpenPort(WindowContext& window, int16_t port, int32_t baud, QString& errorText)
{
    SerialLink& link = window.Link();
    try {
        if (link.PortOpen()) {
            link.SetPortOpen(false);
            window.OnPort.PortClosed();
        }
        link.SetCommPort(port);
        link.SetSettings(PortSettingsText(baud));
        link.SetPortOpen(true);
        link.ClearInput();
    } catch (const SerialPortError& error) {
        errorText = error.description();
        return static_cast<int16_t>(error.number());
    }
    // Reached only once the link is open with its input emptied. After a failure the old port
    // stays closed, and the caller gets the error number.
    window.OnPort.PortOpened();
    // Whatever an earlier opening's device was seen doing is not this one's.
    window.Probed = {};
    return 0;
}

OperationResult ClosePort(WindowContext& window)
{
    OperationResult closed;
    try {
        SerialLink& link = window.Link();
        if (link.PortOpen())
            link.SetPortOpen(false);
    } catch (const SerialPortError& error) {
        closed = OperationResult::Failed(QStringLiteral("Error while closing port: ") + error.description());
    }
    window.OnPort.PortClosed();
    InstrumentRecord& record = window.Record;
    record.CommPort = 0;
    record.State = StateNoConnection;
    UpdateConnectionMenus(window);
    return closed;
}

bool PortGone(WindowContext& window)
{
    return !window.Link().PortOpen();
}

// Keeps a reference to the window, so the window must outlive the watch.
PortWatch::PortWatch(WindowContext& window) : m_window(window), m_wasOpen(window.Link().PortOpen()) {}

bool IsPortAvailable(int16_t port)
{
    const std::unique_ptr<SerialLink> link = MakeSerialLink();
    try {
        link->SetCommPort(port);
        link->SetPortOpen(true);
    } catch (const SerialPortError& error) {
        return error.number() == SerialErrorPortAlreadyOpen;
    }
    // Closing has its own try, so that an error here is not taken by the handler above and
    // reported as an absent port.
    try {
        link->SetPortOpen(false);
    } catch (const SerialPortError&) {
        // The port was there; a failure to close it changes nothing.
    }
    return true;
}

int16_t TryPort(int16_t port, QString& errorText)
{
    const std::unique_ptr<SerialLink> link = MakeSerialLink();
    try {
        link->SetCommPort(port);
        link->SetPortOpen(true);
        // Unlike in IsPortAvailable, a failure to close counts as an error here.
        link->SetPortOpen(false);
    } catch (const SerialPortError& error) {
        errorText = error.description();
        return static_cast<int16_t>(error.number());
    }
    return 0;
}

namespace {

constexpr int16_t HighestConnectPort = 31;

// The port a window holds open, 0 when none.
int16_t OpenPortOf(WindowContext& window)
{
    return window.Link().PortOpen() ? window.Link().CommPort() : int16_t(0);
}

} // namespace

QStringList ConnectPortNames(WindowContext& window)
{
    // Ports held by other windows are gathered first because IsPortAvailable counts an open port
    // as present. The window's own open port stays in the list for that same reason.
    QList<int16_t> heldByOthers;
    ForEachWindow([&](WindowContext& other) {
        if (&other != &window && OpenPortOf(other) != 0)
            heldByOthers << OpenPortOf(other);
    });
    QStringList names;
    for (int16_t port = 1; port <= HighestConnectPort; ++port) {
        if (!heldByOthers.contains(port) && IsPortAvailable(port))
            names.append(PortName(port));
    }
    return names;
}

QString InitialConnectPort(const QStringList& ports, WindowContext& window, const QString& storedPort)
{
    // With no port open and "Com 3 (/dev/ttyUSB0)" stored, the first pass is skipped as 0 and the
    // second finds "Com 3 (/dev/ttyUSB1)".
    for (const int16_t wanted : {OpenPortOf(window), PortNumberFromName(storedPort)}) {
        if (wanted == 0)
            continue;
        for (const QString& name : ports) {
            if (PortNumberFromName(name) == wanted)
                return name;
        }
    }
    return ports.value(0);
}

QString PortName(int16_t port)
{
    // The number must stay ahead of the device: PortNumberFromName starts at the first digit,
    // which would otherwise be the 0 of "ttyUSB0".
    const QString name = QStringLiteral("Com ") + QString::number(port);
    const QString device = SerialPortDevice(port);
    return device.isEmpty() ? name : name + QStringLiteral(" (") + device + u')';
}

int16_t PortNumberFromName(const QString& name)
{
    try {
        return IntegerFromText(TextFromFirstDigit(name));
    } catch (const ConversionError&) {
        return 0;
    }
}
