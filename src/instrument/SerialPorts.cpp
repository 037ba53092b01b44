/*
 * Probes ports through a temporary link and converts between port numbers and their listed names.
 */
#include "instrument/SerialPorts.h"

#include "util/ConversionUtils.h"
#include "util/SerialLink.h"

bool IsPortAvailable(int16_t port)
{
    // The link is local, so it is destroyed on every return path.
    const std::unique_ptr<SerialLink> link = MakeSerialLink();
    try {
        link->SetCommPort(port);
        link->SetPortOpen(true);
    } catch (const SerialPortError& error) {
        return error.number() == SerialErrorPortAlreadyOpen;
    }
    try {
        link->SetPortOpen(false);
    } catch (const SerialPortError&) {
        // The port was there; a failure to close it changes nothing.
    }
    return true;
}

QString PortName(int16_t port)
{
    return QStringLiteral("Com ") + QString::number(port);
}

int16_t PortNumberFromName(const QString& name)
{
    try {
        // "Com 12" is cut to "12" and gives 12; a ConversionError ends as 0.
        return IntegerFromText(TextFromFirstDigit(name));
    } catch (const ConversionError&) {
        return 0;
    }
}
