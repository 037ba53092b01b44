#include "instrument/connection/BaudChange.h"

#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "util/InstUtils.h"
#include "util/WaitUtils.h"

namespace {

const QString SaveFailedText = QStringLiteral("There was an error while saving the baud rate change. The "
                                              "baud rate may change if the instrument is reset.");
const QString PortClosedText = QStringLiteral("The port closed before the baud rate was changed.");
const QString NotSentText = QStringLiteral("The new baud rate could not be sent to the instrument.");

// Waits for the condition while the windows' ticks run; false when the time
// ran out or the port closed first.
bool WaitOnPort(WindowContext& window, const std::function<bool()>& condition, int timeoutMs)
{
    const auto portClosed = [&window] { return !window.Link().PortOpen(); };
    WaitUntil([&] { return portClosed() || condition(); }, timeoutMs);
    return !portClosed() && condition();
}

// Sets the rate as the Lumivane's start-up rate and says how that went.
// False when the port closed meanwhile.
bool MakeRatePermanent(WindowContext& window, int32_t rate, BaudChangeResult& result)
{
    InstrumentRecord& record = window.Record;
    const auto stored = [&record] { return record.GCFReceived; };
    bool confirmed = false;
    if (SendInstrumentCommand(QStringLiteral("GCF"), window, QStringLiteral(",,") + QString::number(rate)) &&
        WaitOnPort(window, stored, GcfReplyTimeoutMs)) {
        // The store command clears the flag; its "..OK" sets it again.
        confirmed = SendInstrumentCommand(QStringLiteral("STOREGCF"), window, QString()) &&
                    WaitOnPort(window, stored, StoreGcfTimeoutMs);
    }
    if (!window.Link().PortOpen())
        return false;
    if (confirmed)
        result.confirmation = PermanentBaudRateText(record.Instrument.Model, rate);
    else
        result.messages << SaveFailedText;
    return true;
}

} // namespace

bool OffersBaudRate(int32_t rate, DeviceType deviceType, int32_t currentRate)
{
    return rate == currentRate || rate <= DeviceModelOf(deviceType).highestBaudRate;
}

bool OffersPermanentBaudRate(DeviceType deviceType)
{
    return IsLumivane(deviceType);
}

QString PermanentBaudRateText(const QString& model, int32_t rate)
{
    return QStringLiteral("The ") + model + QStringLiteral(" is now configured to always start up at ") +
           QString::number(rate) + QStringLiteral(" baud.");
}

BaudChangeResult ChangeBaudRate(WindowContext& window, int32_t rate, bool permanent)
{
    BaudChangeResult result;
    if (rate != 0) {
        if (permanent && !MakeRatePermanent(window, rate, result)) {
            result.messages << PortClosedText;
            return result;
        }
        // The dispatcher clears the pending command once it has switched the port.
        if (SendInstrumentCommand(QStringLiteral("BAUD"), window, QString::number(rate)) &&
            !WaitOnPort(
                window, [&window] { return window.Record.PendingCommand.isEmpty(); }, BaudSwitchTimeoutMs)) {
            result.messages << (window.Link().PortOpen() ? NotSentText : PortClosedText);
            return result;
        }
    }
    QueueToInstrument(window, QStringLiteral("\r\r"));
    return result;
}
