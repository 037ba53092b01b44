/*
 * Two of the routes only change the window's OutgoingText, which leaves later; the third writes to
 * the serial link at once and is the one that reports failure.
 */
#include "instrument/commands/CommandDelivery.h"

#include "instrument/CompanionSensor.h"
#include "instrument/WindowContext.h"

void QueueToInstrument(WindowContext& window, const QString& text)
{
    // Otherwise the text is dropped and the caller is not told.
    if (OperationSensorThere(window))
        window.OutgoingText += text;
}

void ReplaceOutgoingText(WindowContext& window, const QString& text)
{
    window.OutgoingText = text;
}

bool WriteToInstrument(WindowContext& window, const QString& text)
{
    SerialLink& link = window.Link();
    if (!link.PortOpen())
        return false;
    try {
        link.Output(text);
    } catch (const SerialPortError&) {
        return false; // the device went away between the test and the write
    }
    return true;
}
