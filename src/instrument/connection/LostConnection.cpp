#include "instrument/connection/LostConnection.h"

#include "instrument/WindowContext.h"
#include "instrument/link/SerialInput.h"
#include "instrument/link/SerialPorts.h"
#include "util/InstUtils.h"

namespace {

// The window as its title names it, without the program's name after " - ".
QString WindowNameOf(const WindowContext& window)
{
    QString name = window.SlotInfo.Caption;
    const qsizetype programName = name.lastIndexOf(QStringLiteral(" - "));
    if (programName > 0)
        name.truncate(programName);
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("%1").arg(window.Slot() + 1) : name;
}

// What was on the port: the sensor connected there (one the user named
// counts), else a device nobody said who it is.
QString SensorText(const InstrumentRecord& record)
{
    if (!record.Connected)
        return QStringLiteral("device");
    const DeviceType type = record.Instrument.DeviceType;
    QString sensor = type == DeviceUnknown ? QStringLiteral("sensor") : DeviceTypeName(type);
    if (!record.Instrument.Serial.isEmpty())
        sensor += QStringLiteral(" ") + record.Instrument.Serial;
    return sensor;
}

QString LossMessage(const WindowContext& window, const QString& port)
{
    const InstrumentRecord& record = window.Record;
    QString text = QStringLiteral("The window \"") + WindowNameOf(window) +
                   QStringLiteral("\" lost its connection to the ") + SensorText(record) +
                   QStringLiteral(" on ") + port +
                   QStringLiteral(": the device is gone (a cable or adapter may have come loose).");
    // Logs that keep back what the port sends (no sensor there has said it
    // is theirs) hold nothing of it.
    if (window.InputHold.LogsTakeInput())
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
    // The last bytes before the hang-up go to the log and the queue first.
    OperationResult result = ProcessSerialInput(window);
    const QString port = PortName(window.Record.CommPort);
    const QString message = LossMessage(window, port);
    // Nothing waiting for the sensor is sent to the next one.
    window.OutgoingText.clear();
    link.SetPortOpen(false); // the loss is taken: told once
    const OperationResult closed = ClosePort(window);
    window.Record.State = StateConnectionLost;
    if (!result.message.isEmpty())
        return {closed, OperationResult::Failed(message + QStringLiteral("\n\n") + result.message)};
    return {closed, OperationResult::Failed(message)};
}
