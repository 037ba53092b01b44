#include "instrument/connection/LostConnection.h"

#include "instrument/HeldDataTitle.h"
#include "instrument/WindowContext.h"
#include "instrument/link/SerialInput.h"
#include "instrument/link/SerialPorts.h"
#include "util/InstUtils.h"

namespace {

// The window as its title names what it holds (its logs, the file it
// shows), else by its number: not by what its title says of the port, which
// the message itself tells.
QString WindowNameOf(const WindowContext& window)
{
    const QString held = HeldDataTitle(window);
    return held.isEmpty() ? QString::number(window.Slot() + 1) : held;
}

// What was on the port: the sensor that said who it is there, or that the
// user named, else a device nobody said who it is.
QString SensorText(const PortOwner& onPort)
{
    if (!onPort.SensorOnPort())
        return QStringLiteral("device");
    const InstrumentIdentity& sensor = onPort.Sensor();
    QString text =
        sensor.DeviceType == DeviceUnknown ? QStringLiteral("sensor") : DeviceTypeName(sensor.DeviceType);
    if (!sensor.Serial.isEmpty())
        text += QStringLiteral(" ") + sensor.Serial;
    return text;
}

QString LossMessage(const WindowContext& window, const QString& port)
{
    QString text = QStringLiteral("The window \"") + WindowNameOf(window) +
                   QStringLiteral("\" lost its connection to the ") + SensorText(window.OnPort) +
                   QStringLiteral(" on ") + port +
                   QStringLiteral(": the device is gone (a cable or adapter may have come loose).");
    // Logs that keep back what the port sends (no sensor there has said it
    // is theirs) hold nothing of it.
    if (window.OnPort.LogsTakeInput())
        text += QStringLiteral("  The data received until then is in the log.");
    text += QStringLiteral("  Connect again once the sensor is back.");
    return text;
}

} // namespace

LostConnectionResult TakeLostConnection(WindowContext& window)
{
    SerialLink& link = window.Link();
    if (!link.DeviceLost())
        return {};
    // The last bytes before the hang-up go to the log and the queue first,
    // and to the terminal and its panels, while they are still the sensor's.
    OperationResult result = ProcessSerialInput(window);
    emit window.InputHandled();
    const QString port = PortName(window.Record.CommPort);
    const QString message = LossMessage(window, port);
    // A device that went while an attempt probed its port, before anybody
    // said who they are, was no connection of the window's: the attempt
    // tells it, and the window stays without a connection.
    const bool probed = window.OnPort.Current() == PortOwner::State::BeingProbed;
    // Nothing waiting for the sensor is sent to the next one.
    window.OutgoingText.clear();
    link.SetPortOpen(false); // the loss is taken: told once
    const OperationResult closed = ClosePort(window);
    if (probed)
        return {closed, {}};
    window.Record.State = StateConnectionLost;
    if (!result.message.isEmpty())
        return {closed, OperationResult::Failed(message + QStringLiteral("\n\n") + result.message)};
    return {closed, OperationResult::Failed(message)};
}
