#include "instrument/connection/ConnectAttempt.h"

#include "instrument/WindowContext.h"
#include "instrument/connection/ConnectView.h"
#include "instrument/connection/ConnectionCompletion.h"
#include "instrument/connection/ConnectionMenus.h"
#include "instrument/connection/InstrumentProbe.h"
#include "instrument/connection/SensorChange.h"
#include "instrument/link/SerialPorts.h"
#include "util/ConversionUtils.h"

#include <utility>

namespace {

const QString NoCalibrationLoaded = QStringLiteral(
    "No calibration file is loaded.  Load an appropriate calibration file, or select the 'Load "
    "Calibration from Instrument' option.");

int32_t ChosenBaud(const ConnectView& view)
{
    try {
        return RoundToInt32(LeadingNumber(view.BaudText()));
    } catch (const ConversionError&) {
        return 0;
    }
}

// A window whose port is open keeps its connection when the port it is to
// change to cannot be opened: the port is tried on its own first. True, with
// the error text, when it cannot.
bool ChosenPortRefused(WindowContext& window, int16_t port, QString& errorText)
{
    SerialLink& link = window.Link();
    if (!link.PortOpen() || link.CommPort() == port)
        return false;
    return TryPort(port, errorText) != 0;
}

QString PortNotOpenedText(int16_t port, const QString& errorText)
{
    return QStringLiteral("Port ") + QString::number(port) + QStringLiteral(" could not be opened. ") +
           errorText;
}

const QString NothingDetectedText = QStringLiteral("No instrument was detected.");

// What the user hears of a device that went away while the attempt asked it
// who it is: it was never the window's connection.
QString DeviceGoneText(const QString& port)
{
    return QStringLiteral("The device on ") + port +
           QStringLiteral(
               " went away while it was asked who it is (a cable or adapter may have come loose).");
}

// Devices gone before they said who they are are told once, with what the
// attempt came to: in the message of a search that found nobody, else before
// the attempt's own messages.
QStringList MessagesWithDevicesGone(const ConnectResult& result, const QStringList& portsGone)
{
    if (portsGone.isEmpty())
        return result.messages;
    QStringList sentences;
    for (const QString& port : portsGone)
        sentences << DeviceGoneText(port);
    const QString gone = sentences.join(QStringLiteral("  "));
    QStringList messages = result.messages;
    if (!messages.isEmpty() && messages.first() == NothingDetectedText)
        messages.first() += QStringLiteral("  ") + gone;
    else
        messages.prepend(gone);
    return messages;
}

ConnectResult PortCannotBeOpened(const ConnectView& view, const QString& errorText)
{
    return {ConnectOutcome::PortNotOpened,
            {view.PortText() + QStringLiteral(" can not be opened. ") + errorText + u'.'}};
}

// A port that would not close is told before what the attempt says.
QStringList MessagesAfterClosing(const OperationResult& closed, QStringList messages)
{
    if (!closed.message.isEmpty())
        messages.prepend(closed.message);
    return messages;
}

ConnectResult EndAttempt(WindowContext& window, ConnectView& view, ConnectOutcome outcome,
                         const QString& message = QString(), const OperationResult& closed = {})
{
    window.Record.ConnectState = ConnectIdle;
    view.UpdateStatus();
    if (view.IsShown())
        view.FocusConnect();
    return {outcome, MessagesAfterClosing(closed, message.isEmpty() ? QStringList() : QStringList{message})};
}

ConnectResult AttemptFailed(WindowContext& window, ConnectView& view, bool search, ProbeResult probe,
                            int16_t port, const QString& errorText)
{
    if (probe == ProbeResult::Stopped || ConnectStopped(window))
        return {ConnectOutcome::Stopped, MessagesAfterClosing(ClosePort(window), {})};
    // A device gone before it said who it is was taken as the probe ended (the
    // attempt tells it); a sensor's loss the window's tick tells, naming the
    // sensor and the port: closing the port here would take its name from the
    // message.
    if (probe == ProbeResult::PortLost || probe == ProbeResult::SensorLost)
        return EndAttempt(window, view, ConnectOutcome::PortLost);
    // The last port tried stays open: the dialog says so.
    if (search)
        return EndAttempt(window, view, ConnectOutcome::NotFound, NothingDetectedText);
    if (probe == ProbeResult::PortNotOpened)
        return EndAttempt(window, view, ConnectOutcome::PortNotOpened, PortNotOpenedText(port, errorText));
    const OperationResult closed = ClosePort(window);
    if (!view.IsShown())
        return EndAttempt(window, view, ConnectOutcome::NotFound, QString(), closed);
    return EndAttempt(window, view, ConnectOutcome::NotFound,
                      QStringLiteral("No instrument was detected.  If an instrument is connected but "
                                     "asleep, it may connect on a second attempt.  If not, check your "
                                     "connections and be sure the port and baud rate are correct."),
                      closed);
}

// One attempt as the window's port owner sees it (PortOwner.h): whatever
// way the attempt ends, the owner is told it is over.
class AttemptScope {
public:
    explicit AttemptScope(WindowContext& window) : m_window(window) { window.OnPort.AttemptBegun(); }
    ~AttemptScope() { m_window.OnPort.AttemptOver(); }
    AttemptScope(const AttemptScope&) = delete;
    AttemptScope& operator=(const AttemptScope&) = delete;

private:
    WindowContext& m_window;
};

// Probes the chosen port (or searches), then completes the connection. again
// is set when the read-out failed and the user tries again; portsGone names
// the ports whose device went before it said who it is.
ConnectResult AttemptOnce(WindowContext& window, ConnectView& view, bool search, bool& again,
                          QStringList& portsGone)
{
    InstrumentRecord& record = window.Record;
    record.ConnectState = ConnectBusy;
    // Until a sensor says who it is, the window knows nobody on its port
    // (the attempt told the port owner so as it began).
    record.Instrument = InstrumentIdentity{};
    view.UpdateStatus();
    view.SetStatusText(QStringLiteral("Connecting"));

    QString errorText;
    const int16_t port = PortNumberFromName(view.PortText());
    const ProbeResult probe = search ? SearchForInstrument(window, view, portsGone)
                                     : ProbeInstrument(window, port, ChosenBaud(view), errorText, view);
    if (!search && probe == ProbeResult::PortLost)
        portsGone << PortName(port);
    if (probe != ProbeResult::Identified)
        return AttemptFailed(window, view, search, probe, port, errorText);

    QStringList messages;
    const CompletionResult completion =
        CompleteConnection(window, view, view.LoadCalibrationChecked(), messages);
    if (completion == CompletionResult::PortLost) {
        // The window told the loss and closed the port when it took it.
        record.ConnectState = ConnectIdle;
        view.UpdateStatus();
        return {ConnectOutcome::PortLost, messages};
    }
    if (completion == CompletionResult::Refused || completion == CompletionResult::Stopped ||
        ConnectStopped(window)) {
        // A port that went meanwhile was closed by the window's tick, which
        // told the loss; the window goes on saying so.
        const OperationResult closed = PortGone(window) ? OperationResult{} : ClosePort(window);
        record.ConnectState = ConnectIdle;
        view.UpdateStatus();
        return {completion == CompletionResult::Refused ? ConnectOutcome::Refused : ConnectOutcome::Stopped,
                MessagesAfterClosing(closed, messages)};
    }
    if (completion == CompletionResult::Completed) {
        record.ConnectState = ConnectIdle;
        UpdateConnectionMenus(window);
        window.View().SetUpChart();
        view.CloseDialog();
        return {ConnectOutcome::Connected, messages};
    }
    // The read-out failed: the window keeps the calibration it had.
    if (view.TryReadOutAgain()) {
        again = true;
        return {ConnectOutcome::CalibrationNotRead, messages};
    }
    const OperationResult closed = ClosePort(window);
    record.ConnectState = ConnectIdle;
    view.UpdateStatus();
    return {ConnectOutcome::CalibrationNotRead, MessagesAfterClosing(closed, messages)};
}

} // namespace

QString ConnectStatusText(WindowContext& window)
{
    const InstrumentRecord& record = window.Record;
    if (window.OnPort.IsOwnSensor())
        return u' ' + DeviceTypeName(record.Instrument.DeviceType) + QStringLiteral(" connected");
    if (window.Link().PortOpen())
        return QStringLiteral(" Port open, no instrument");
    return QStringLiteral(" No Connection");
}

ConnectResult DoConnect(WindowContext& window, ConnectView& view, bool search)
{
    CurrentWindowIndex = window.Slot();
    if (!search) {
        QString errorText;
        const int16_t port = PortNumberFromName(view.PortText());
        if (ChosenPortRefused(window, port, errorText))
            return EndAttempt(window, view, ConnectOutcome::PortNotOpened,
                              PortNotOpenedText(port, errorText));
    }
    QStringList told; // by the attempts tried again
    for (;;) {
        // Until the sensor has said who it is, nothing it sends reaches the
        // window's logs or moves the window (PortOwner.h).
        const AttemptScope attempt(window);
        bool again = false;
        QStringList portsGone;
        const ConnectResult result = AttemptOnce(window, view, search, again, portsGone);
        told << MessagesWithDevicesGone(result, portsGone);
        if (!again)
            return {result.outcome, told};
    }
}

ConnectResult ConnectToChosenPort(WindowContext& window, ConnectView& view, bool withoutIdentification)
{
    InstrumentRecord& record = window.Record;
    if (view.PortText().isEmpty() || view.BaudText().isEmpty())
        return {ConnectOutcome::Refused,
                {QStringLiteral("Please select a Com Port and Baud Rate, or click Search")}};
    if (!record.CalLoaded && !view.LoadCalibrationChecked()) {
        record.ConnectState = ConnectIdle;
        view.UpdateStatus();
        window.fReportErrors = true;
        return {ConnectOutcome::Refused, {NoCalibrationLoaded}};
    }
    if (withoutIdentification) {
        InstrumentIdentity chosen;
        chosen.DeviceType = DeviceTypeFromName(view.ModelText());
        chosen.Model = view.ModelText();
        QStringList told;
        if (const auto earlier = EarlierSensorOfWindowData(record, chosen)) {
            const InstrumentIdentity before = std::exchange(record.Instrument, chosen);
            if (!HandOverWindow(window, *earlier, told)) {
                record.Instrument = before;
                return {ConnectOutcome::Refused, told};
            }
        }
        QString errorText;
        const int16_t port = PortNumberFromName(view.PortText());
        const int32_t baud = ChosenBaud(view);
        if (ChosenPortRefused(window, port, errorText))
            return PortCannotBeOpened(view, errorText);
        const int16_t opened = OpenPort(window, port, baud, errorText);
        if (opened != 0)
            return PortCannotBeOpened(view, errorText);
        record.BaudRate = baud;
        record.CommPort = port;
        record.Instrument = InstrumentIdentity{};
        record.Instrument.DeviceType = chosen.DeviceType;
        record.Instrument.Model = chosen.Model;
        // The sensor on the port is the model the user named.
        window.OnPort.SensorBecameOwn(record.Instrument);
        view.UpdateStatus();
        UpdateConnectionMenus(window);
        view.CloseDialog();
        window.View().ShowTerminal();
        return {ConnectOutcome::PortOpened, {}};
    }
    return DoConnect(window, view, false);
}
