#include "instrument/connection/InstrumentProbe.h"

#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/connection/ConnectView.h"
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

// Waits until the condition holds or the time since the clock started
// reaches limitMs; true when the condition held. A stop ends it too.
bool WaitWithin(const WindowContext& window, const QElapsedTimer& clock, qint64 limitMs,
                const std::function<bool()>& condition)
{
    const qint64 left = limitMs - clock.elapsed();
    if (left > 0)
        WaitUntil([&] { return ConnectStopped(window) || condition(); }, static_cast<int>(left));
    return !ConnectStopped(window) && condition();
}

// The identification, with one retry for a sensor that was busy streaming:
// its data lines change the window's state, and it is told to stop first.
bool WaitForIdentification(WindowContext& window, ConnectView& view)
{
    InstrumentRecord& record = window.Record;
    QElapsedTimer clock;
    clock.start();
    WaitWithin(window, clock, ProbeFirstLookMs, [] { return false; });
    if (ConnectStopped(window))
        return false;
    if (record.IDReceived)
        view.SetStatusText(QStringLiteral(" Found ") + record.Instrument.Model);
    bool retried = false;
    for (;;) {
        const bool answered = WaitWithin(window, clock, ProbeReplyMs, [&] {
            return record.IDReceived || (!retried && record.State != StateNoConnection);
        });
        if (ConnectStopped(window) || !answered)
            return false;
        if (record.IDReceived)
            return true;
        retried = true;
        clock.restart();
        record.State = StateNoConnection;
        AskForIdentification(record);
        QueueToInstrument(window, QStringLiteral("STOP\rID\r"));
    }
}

// Asks for the firmware version (not a Lumivane's, which does not know the
// command) and waits for it; a Lumivane is given the same time. False when
// the attempt was stopped meanwhile.
bool WaitForVersion(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    QElapsedTimer clock;
    clock.start();
    record.Instrument.Firmware = QStringLiteral("0");
    if (!IsLumivane(record.Instrument.DeviceType))
        SendInstrumentCommand(QStringLiteral("VER"), window);
    WaitWithin(window, clock, ProbeVersionMs, [&] { return LeadingNumber(record.Instrument.Firmware) != 0; });
    record.PendingCommand.clear();
    return !ConnectStopped(window);
}

} // namespace

bool ConnectStopped(const WindowContext& window)
{
    return window.Record.ConnectState == ConnectIdle;
}

bool ProbeInstrument(WindowContext& window, int16_t port, int32_t baud, QString& errorText, ConnectView& view)
{
    const QuietSensorMessages quiet(window);
    errorText.clear();
    InstrumentRecord& record = window.Record;
    if (window.Link().PortOpen())
        window.Link().SetPortOpen(false);
    view.ShowBaud(baud);
    view.ShowPort(PortName(port));
    const QString searching = QStringLiteral(" Searching");
    view.SetStatusText(searching);
    emit window.ConnectStatusShown(searching);

    record.CommPort = port;
    if (OpenPort(window, port, baud, errorText) != 0)
        return false;
    record.BaudRate = baud;
    window.Link().ClearInput();
    record.State = StateNoConnection;
    QueueToInstrument(window, QStringLiteral("\r\rID\r"));
    AskForIdentification(record);

    if (!WaitForIdentification(window, view)) {
        record.Connected = false;
        return false;
    }
    record.Connected = true;
    record.Instrument.DeviceType = DeviceTypeFromName(record.Instrument.Model);
    view.ShowModel(record.Instrument.DeviceType);
    if (!WaitForVersion(window)) {
        record.Connected = false;
        return false;
    }
    return true;
}

bool SearchForInstrument(WindowContext& window, ConnectView& view)
{
    InstrumentRecord& record = window.Record;
    for (const QString& name : view.ListedPorts()) {
        record.CommPort = PortNumberFromName(name);
        for (const int32_t baud : SearchBaudRates) {
            QString errorText;
            if (ProbeInstrument(window, record.CommPort, baud, errorText, view)) {
                view.SetStatusText(u' ' + record.Instrument.Model + QStringLiteral(" found"));
                view.ShowModel(record.Instrument.DeviceType);
                return true;
            }
            if (ConnectStopped(window))
                return false;
        }
    }
    return false;
}
