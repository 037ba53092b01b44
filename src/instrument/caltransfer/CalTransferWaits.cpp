#include "instrument/caltransfer/CalTransferWaits.h"

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CalTransfer.h"
#include "util/UserServices.h"

#include <memory>

namespace {

// Without the connect dialog: the calibration is read out over the open
// connection, as the connect dialog would with its check box ticked. It is
// read into an object of its own, where the reply parsers find it, and takes
// the place of the window's calibration only once the whole read-out
// arrived: a read-back that fails half-way leaves the window's calibration
// whole.
bool ReadBackDirectly(WindowContext& window, const CancellationToken& stop)
{
    InstrumentRecord& record = window.Record;
    if (!window.OnPort.IsOwnSensor() || !window.Link().PortOpen())
        return false;
    const ConnectStateCode before = record.ConnectState;
    record.ConnectState = ConnectBusy;
    EnsureCalibration(record);
    const std::shared_ptr<CalibrationDataClass> kept = record.Calibration;
    // A copy, so that the read-out starts from the object it always started
    // from (clearing it keeps what the sensor's configuration links).
    const auto read = std::make_shared<CalibrationDataClass>(*kept);
    struct Restore {
        InstrumentRecord& record;
        std::shared_ptr<CalibrationDataClass> kept;
        ConnectStateCode state;
        ~Restore()
        {
            record.Calibration = kept;
            record.ConnectState = state;
        }
    } restore{record, kept, before};
    record.Calibration = read;
    if (!UploadCalFromLV(window, stop))
        return false;
    // Member for member, so the window's object ends exactly as the read-out
    // left it, as when it was read into directly.
    *kept = *read;
    record.CalLoaded = true;
    return window.OnPort.IsOwnSensor();
}

} // namespace

WaitResult WaitForTransfer(const std::function<bool()>& condition, int timeoutMs,
                           const CancellationToken& stop, const std::function<bool()>& abort)
{
    WaitLimits limits;
    limits.timeoutMs = timeoutMs;
    limits.cancel = stop;
    bool aborted = false;
    const WaitResult result = WaitUntil(
        [&] {
            if (condition())
                return true;
            aborted = abort && abort();
            return aborted;
        },
        limits);
    return aborted ? WaitResult::Aborted : result;
}

bool WaitForOutput(WindowContext& window, const CancellationToken& stop, int timeoutMs)
{
    SerialLink& link = window.Link();
    bool closed = false;
    const WaitResult result = WaitForTransfer(
        [&] {
            if (!link.PortOpen()) {
                closed = true;
                return true;
            }
            try {
                return window.OutgoingText.isEmpty() && link.OutBufferCount() == 0;
            } catch (const SerialPortError&) {
                closed = true;
                return true;
            }
        },
        timeoutMs, stop);
    return result == WaitResult::Condition && !closed;
}

bool WaitForQuietInput(WindowContext& window, const CancellationToken& stop)
{
    const WaitResult result =
        WaitForTransfer([&] { return !window.Record.InputBusy; }, CalTransferLimits::QuietInputMs, stop);
    return result != WaitResult::Aborted;
}

void ShowConnectDialogStatus(WindowContext& window, const QString& text)
{
    window.View().ShowConnectDialogStatus(text);
}

bool ReconnectForReadBack(WindowContext& window, const CancellationToken& stop)
{
    if (const std::optional<bool> connected = window.View().ReconnectForReadBack())
        return *connected;
    return ReadBackDirectly(window, stop);
}

void BeginVerifyProgress(WindowContext& window, int maximum, int value)
{
    window.VerifyProgress = {value, maximum};
}

void ReportVerifyProgress(WindowContext& window, const QString& message, bool advance)
{
    if (!window.Record.VerifyingCal)
        return;
    TransferProgress& bar = window.VerifyProgress;
    if (advance)
        bar.Value = bar.Value >= bar.Maximum ? 0 : bar.Value + 1;
    SetProgress(bar.Value, message);
}
