#include "instrument/commands/InstrumentCommands.h"

#include "instrument/WindowContext.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/InstrumentStatus.h"
#include "util/InstUtils.h"
#include "util/UserServices.h"
#include "util/WaitUtils.h"

DisconnectOffer OfferBeforeDisconnect(const WindowContext& window)
{
    const InstrumentRecord& record = window.Record;
    // The window's sensor is not on the port (a search that found nobody
    // left it open): nothing is sent to whatever is there.
    if (!window.OnPort.IsOwnSensor())
        return DisconnectOffer::None;
    if (IsFathraOrNerio(record.Instrument.DeviceType) || record.State == StateSleeping)
        return record.State == StateSampling ? DisconnectOffer::StopLogging : DisconnectOffer::None;
    return DisconnectOffer::Sleep;
}

bool CarryOutBeforeDisconnect(WindowContext& window, DisconnectOffer offer)
{
    if (offer == DisconnectOffer::None)
        return true;
    const bool stop = offer == DisconnectOffer::StopLogging;
    SendInstrumentCommand(stop ? QStringLiteral("STOP") : QStringLiteral("SETSLEEP"), window);
    const InstState awaited = stop ? StateStopped : StateSleeping;
    const InstrumentRecord& record = window.Record;
    const auto portClosed = [&window] { return !window.Link().PortOpen(); };
    WaitUntil([&] { return record.State == awaited || portClosed(); }, StateConfirmTimeoutMs);
    return record.State == awaited || portClosed();
}

OperationResult StartSensor(WindowContext& window)
{
    while (!window.OnPort.IsOwnSensor()) {
        // Without a connect dialog the window cannot become connected.
        if (window.View().ShowConnectDialog() == AnswerCancel)
            return {};
    }
    // The command refuses to start while the window downloads (and when the
    // user keeps the window's earlier data, which needs no word).
    if (SendInstrumentCommand(QStringLiteral("START"), window) || !window.Record.Downloading)
        return {};
    return OperationResult::Failed(QStringLiteral("Can Not Start While Downloading"));
}

void StopCommand(WindowContext& window)
{
    SendInstrumentCommand(QStringLiteral("STOP"), window);
}

OperationResult StartOrStopSensor(WindowContext& window)
{
    if (window.StatusControls.startVisible)
        return StartSensor(window);
    StopCommand(window);
    return {};
}

void SleepCommand(WindowContext& window)
{
    SendInstrumentCommand(QStringLiteral("SETSLEEP"), window);
}
