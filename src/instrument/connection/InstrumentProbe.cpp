#include "instrument/connection/InstrumentProbe.h"

#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/InstrumentStatus.h"
#include "instrument/connection/ConnectView.h"
#include "instrument/connection/LostConnection.h"
#include "instrument/link/SerialPorts.h"
#include "util/ConversionUtils.h"
#include "util/WaitUtils.h"

#include <QElapsedTimer>

namespace {

void AskForIdentification(InstrumentRecord& record)
{
    record.IDReceived = false;
    record.PendingCommand = QStringLiteral("ID");
    record.ReplyCount = 0;
    record.ReplyLines[0].clear();
    record.ResponseText.clear();
}

// How a wait of the probe ended.
enum class Waited { Met, TimedOut, Stopped, PortGone };

// Waits until the condition holds or the time since the clock started
// reaches limitMs. A stop or a gone port ends it at once.
Waited WaitWithin(WindowContext& window, const QElapsedTimer& clock, qint64 limitMs,
                  const std::function<bool()>& condition)
{
    const qint64 left = limitMs - clock.elapsed();
    if (left > 0)
        WaitUntil([&] { return ConnectStopped(window) || PortGone(window) || condition(); },
                  static_cast<int>(left));
    if (ConnectStopped(window))
        return Waited::Stopped;
    if (PortGone(window))
        return Waited::PortGone;
    return condition() ? Waited::Met : Waited::TimedOut;
}

ProbeResult ProbeEnd(Waited waited)
{
    switch (waited) {
    case Waited::Stopped:
        return ProbeResult::Stopped;
    case Waited::PortGone:
        return ProbeResult::PortLost;
    case Waited::Met:
        return ProbeResult::Identified;
    case Waited::TimedOut:
        break;
    }
    return ProbeResult::NobodyAnswered;
}

// The identification, with one retry for a sensor that was busy streaming:
// its data lines or messages show in the probe's reading of it (not in the
// window's state, which is its own sensor's), and it is told to stop first.
ProbeResult WaitForIdentification(WindowContext& window, ConnectView& view)
{
    InstrumentRecord& record = window.Record;
    const ProbeReading& device = window.Probed;
    QElapsedTimer clock;
    clock.start();
    if (const Waited first = WaitWithin(window, clock, ProbeFirstLookMs, [] { return false; });
        first != Waited::TimedOut)
        return ProbeEnd(first);
    if (record.IDReceived)
        view.SetStatusText(QStringLiteral(" Found ") + record.Instrument.Model);
    bool retried = false;
    for (;;) {
        const Waited answered = WaitWithin(window, clock, ProbeReplyMs, [&] {
            return record.IDReceived || (!retried && device.State != StateNoConnection);
        });
        if (answered != Waited::Met)
            return ProbeEnd(answered);
        if (record.IDReceived)
            return ProbeResult::Identified;
        retried = true;
        clock.restart();
        // What the sensor does once told to stop is read afresh.
        window.Probed = {};
        AskForIdentification(record);
        QueueToInstrument(window, QStringLiteral("STOP\rID\r"));
    }
}

// Asks for the firmware version (not a Lumivane's, which does not know the
// command) and waits for it; a Lumivane is given the same time. A sensor
// that does not answer is still identified.
ProbeResult WaitForVersion(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    QElapsedTimer clock;
    clock.start();
    record.Instrument.Firmware = QStringLiteral("0");
    if (!IsLumivane(record.Instrument.DeviceType))
        SendInstrumentCommand(QStringLiteral("VER"), window);
    const Waited waited = WaitWithin(window, clock, ProbeVersionMs,
                                     [&] { return LeadingNumber(record.Instrument.Firmware) != 0; });
    record.PendingCommand.clear();
    return waited == Waited::TimedOut ? ProbeResult::Identified : ProbeEnd(waited);
}

} // namespace

bool ConnectStopped(const WindowContext& window)
{
    return window.Record.ConnectState == ConnectIdle;
}

int16_t OpenPortToProbe(WindowContext& window, int16_t port, int32_t baud, QString& errorText,
                        ConnectView& view)
{
    errorText.clear();
    InstrumentRecord& record = window.Record;
    view.ShowBaud(baud);
    view.ShowPort(PortName(port));
    // The window shows its state before the search text, which then stands
    // until the attempt is over: nothing the probed device sends moves it.
    record.State = StateNoConnection;
    UpdateInstrumentStatus(window, true);
    const QString searching = QStringLiteral(" Searching");
    view.SetStatusText(searching);
    emit window.ConnectStatusShown(searching);

    record.CommPort = port;
    if (const int16_t opened = OpenPort(window, port, baud, errorText); opened != 0)
        return opened;
    record.BaudRate = baud;
    window.Link().ClearInput();
    QueueToInstrument(window, QStringLiteral("\r\rID\r"));
    AskForIdentification(record);
    return 0;
}

ProbeResult ProbeInstrument(WindowContext& window, int16_t port, int32_t baud, QString& errorText,
                            ConnectView& view)
{
    const QuietSensorMessages quiet(window);
    InstrumentRecord& record = window.Record;
    if (OpenPortToProbe(window, port, baud, errorText, view) != 0)
        return ProbeResult::PortNotOpened;

    if (const ProbeResult identified = WaitForIdentification(window, view);
        identified != ProbeResult::Identified) {
        // A device gone before anybody said who they are is the attempt's to
        // tell; unless the window's tick took the loss first, it is taken here.
        if (identified == ProbeResult::PortLost)
            TakeLostConnection(window);
        return identified;
    }
    record.Instrument.DeviceType = DeviceTypeFromName(record.Instrument.Model);
    window.OnPort.SensorSaidWhoItIs(record.Instrument);
    view.ShowModel(record.Instrument.DeviceType);
    if (const ProbeResult version = WaitForVersion(window); version != ProbeResult::Identified)
        return version == ProbeResult::PortLost ? ProbeResult::SensorLost : version;
    return ProbeResult::Identified;
}

ProbeResult SearchForInstrument(WindowContext& window, ConnectView& view, QStringList& portsGone)
{
    InstrumentRecord& record = window.Record;
    for (const QString& name : view.ListedPorts()) {
        const int16_t port = PortNumberFromName(name);
        record.CommPort = port;
        for (const int32_t baud : SearchBaudRates) {
            QString errorText;
            const ProbeResult probed = ProbeInstrument(window, port, baud, errorText, view);
            if (probed == ProbeResult::Identified) {
                view.SetStatusText(u' ' + record.Instrument.Model + QStringLiteral(" found"));
                view.ShowModel(record.Instrument.DeviceType);
                return probed;
            }
            // A sensor that said who it is and went is told as its loss;
            // reopening the port for the next one would take that loss away.
            if (probed == ProbeResult::Stopped || probed == ProbeResult::SensorLost || ConnectStopped(window))
                return probed == ProbeResult::SensorLost ? probed : ProbeResult::Stopped;
            // A port whose device went away before anybody said who they are
            // is one more port where nobody answered: the search goes on with
            // the next port, and the attempt tells it.
            if (probed == ProbeResult::PortLost) {
                portsGone << PortName(port);
                break;
            }
        }
    }
    return ProbeResult::NobodyAnswered;
}
