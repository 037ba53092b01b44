/*
 * Takes a named command from connection to delivery. It makes sure a sensor is there, resets the
 * record for a new reply, finds the command's table row and lets that row's functions prepare,
 * permit and word the command before the text leaves. Once BeginCommand has run, each refusal goes
 * through NothingSent, so that no unsent command stays pending. A terminal line uses neither the
 * table nor the connection check.
 */
#include "instrument/commands/CommandSenders.h"

#include "instrument/CompanionSensor.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandTable.h"
#include "instrument/commands/InstrumentStatus.h"
#include "util/DateUtils.h"
#include "util/SteadyClock.h"
#include "util/UserServices.h"

namespace {

// A sensor must be on the window's port (the window's, or one a connection
// is completing with); the connect dialog is offered once.
bool EnsureConnected(WindowContext& window)
{
    if (window.OnPort.SensorOnPort())
        return true;
    // Cancel ends the attempt; after another answer the port is tested again, because closing the
    // dialog does not prove that a sensor was found.
    return window.View().ShowConnectDialog() != AnswerCancel && window.OnPort.SensorOnPort();
}

void BeginCommand(InstrumentRecord& record, const QString& upperName)
{
    record.PendingCommand = upperName;
    record.ReplyCount = 0;
    record.ReplyLines[0].clear();
    record.ResponseText.clear();
    record.LastActivityTime = NowDayNumber();
    // ParseClockReply subtracts this time from the sensor's, so it has to be set before the text
    // goes out.
    record.LastCommandTime = record.LastActivityTime;
    record.LastActivityClockMs = SteadyClockMs();
    record.LastCommandClockMs = record.LastActivityClockMs;
}

bool Deliver(WindowContext& window, const WireCommand& wire)
{
    switch (wire.delivery) {
    case Delivery::Append:
        QueueToInstrument(window, wire.text);
        return true;
    case Delivery::Replace:
        ReplaceOutgoingText(window, wire.text);
        return true;
    case Delivery::Direct:
        return WriteToInstrument(window, wire.text);
    }
    return false;
}

bool NothingSent(InstrumentRecord& record)
{
    record.PendingCommand.clear();
    return false;
}

} // namespace

bool SendInstrumentCommand(const QString& name, WindowContext& window, const QString& arguments)
{
    // A companion's operation asks its own sensor only, and offers no
    // connection for what it would still send.
    if (!OperationSensorThere(window))
        return false;
    if (!EnsureConnected(window))
        return false;
    InstrumentRecord& record = window.Record;
    const QString upperName = name.toUpper();
    BeginCommand(record, upperName);

    const CommandRow& row = FindCommandRow(upperName);
    // Runs before the family and permission tests, so it takes effect for a refused command too.
    if (row.prepare)
        row.prepare(record);
    if (row.families != AllFamilies && !(row.families & CommandFamilyOf(record.Instrument.DeviceType)))
        return NothingSent(record);
    CommandCall call{name, arguments, window, record};
    if (row.mayGo && !row.mayGo(call))
        return NothingSent(record);
    const std::optional<WireCommand> wire = row.wire(call);
    if (!wire)
        return NothingSent(record);
    // Waits until the wire text exists, so refused arguments cause no effects.
    if (row.effects)
        row.effects(call);
    if (!Deliver(window, *wire))
        return NothingSent(record);
    if (row.refreshStatus)
        UpdateInstrumentStatus(window, true);
    return true;
}

void SendTerminalLine(WindowContext& window, const QString& typedLine)
{
    window.Record.ResponseText.clear();
    window.Record.PendingCommand = typedLine;
    window.Record.ReplyCount = 0;
    ReplaceOutgoingText(window, QStringLiteral("\r"));
}
