#include "instrument/connection/ConnectionCompletion.h"

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CalTransfer.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/connection/CalReminder.h"
#include "instrument/connection/ConnectView.h"
#include "instrument/connection/InstrumentProbe.h"
#include "instrument/connection/SensorChange.h"
#include "instrument/link/SerialInput.h"
#include "instrument/link/SerialPorts.h"
#include "util/UserServices.h"
#include "util/WaitUtils.h"

#include <functional>
#include <optional>

bool ReadCalibrationOfFamily(WindowContext& window)
{
    const DeviceType type = window.Record.Instrument.DeviceType;
    if (IsLumivane(type))
        return UploadCalFromLV(window);
    if (IsCorvo(type))
        return UploadCalFromCorvo(window);
    return UploadCalFromPlurex(window);
}

namespace {

const QString LoadAdvice =
    QStringLiteral("Load an appropriate calibration file, or select the 'Load Calibration "
                   "from Instrument' option.");

const QString OlderFirmwareText = QStringLiteral(
    "The detected instrument has older firmware that does not support internal calibration data.");
const QString SelectFileAdvice = QStringLiteral(
    "Use the Select Calibration File command under the Processing menu to load a suitable calibration.");

// An older c-Corvo keeps no calibration the program could read out: the
// window's own calibration file is the only one it can connect with.
bool KeepsNoCalibration(const InstrumentIdentity& sensor)
{
    return sensor.Model.contains(QLatin1String("-Corvo")) && sensor.Serial.size() < 7;
}

// Waits up to limitMs for the condition, or until the port is gone; false
// when the attempt was stopped.
bool WaitUnlessStopped(WindowContext& window, int limitMs, const std::function<bool()>& condition)
{
    WaitUntil([&] { return ConnectStopped(window) || PortGone(window) || condition(); }, limitMs);
    return !ConnectStopped(window);
}

CompletionResult Refuse(WindowContext& window, ConnectView& view, CompletionResult result)
{
    window.Record.ConnectState = ConnectIdle;
    view.UpdateStatus();
    return result;
}

// As the sensor's messages say (it is not yet the window's: ProbeReading.h).
bool ShutterMoving(const WindowContext& window)
{
    const InstState state = DeviceStateOnPort(window);
    return state == StateOpenShutter || state == StateCloseShutter;
}

// A sensor with a shutter may be moving it when told to stop; the connection
// waits until it has come to rest, or for a limited time.
bool WaitForShutter(WindowContext& window, ConnectView& view)
{
    const InstrumentRecord& record = window.Record;
    if (!HasShutter(record.Instrument))
        return true;
    if (!WaitUnlessStopped(window, 1000, [] { return false; }))
        return false;
    if (!ShutterMoving(window))
        return true;
    view.SetStatusText(QStringLiteral("Waiting for shutter"));
    return WaitUnlessStopped(window, ShutterWaitMs, [&] { return !ShutterMoving(window); });
}

// The window's calibration is replaced by one read out of the sensor only
// when the read-out succeeded; meanwhile the read-out fills an object of its
// own in the window's record, where the reply parsers find it.
class ReadOutCalibration {
public:
    explicit ReadOutCalibration(InstrumentRecord& record)
        : m_record(record), m_read(std::make_shared<CalibrationDataClass>())
    {
        EnsureCalibration(record);
        m_kept = record.Calibration;
        record.Calibration = m_read;
    }
    ~ReadOutCalibration() { m_record.Calibration = m_kept; }
    ReadOutCalibration(const ReadOutCalibration&) = delete;
    ReadOutCalibration& operator=(const ReadOutCalibration&) = delete;

    CalibrationDataClass& Read() { return *m_read; }
    // The window's own object is its calibration again; what was read.
    const CalibrationDataClass& Finish()
    {
        m_record.Calibration = m_kept;
        return *m_read;
    }

private:
    InstrumentRecord& m_record;
    std::shared_ptr<CalibrationDataClass> m_kept;
    std::shared_ptr<CalibrationDataClass> m_read;
};

CompletionResult CheckWindowCalibration(WindowContext& window, ConnectView& view, QStringList& messages);

CompletionResult ReadCalibrationOut(WindowContext& window, ConnectView& view, QStringList& messages)
{
    InstrumentRecord& record = window.Record;
    const InstrumentIdentity& sensor = record.Instrument;
    if (KeepsNoCalibration(sensor)) {
        // Asking the sensor again would fail again: its window's own
        // calibration is checked instead, and the user may choose one.
        view.ClearLoadCalibration();
        return CheckWindowCalibration(window, view, messages);
    }
    const bool wasLoaded = record.CalLoaded;
    ReadOutCalibration calibration(record);
    record.CalLoaded = false; // the tick must not calibrate with a calibration half read
    window.View().EnableCalibrationItems(false);
    const bool read = view.ReadCalibrationOut(window);
    if (!read || ConnectStopped(window)) {
        record.CalLoaded = wasLoaded;
        window.View().EnableCalibrationItems(wasLoaded);
        return read ? CompletionResult::Stopped : CompletionResult::CalibrationNotRead;
    }
    CheckCalReminder(window.View(), calibration.Read());
    const OperationResult kept = KeepSensorCalibration(window, calibration.Finish());
    if (!kept.message.isEmpty())
        messages << kept.message;
    // The read-out's replies are nothing to save. But logs that go on (the
    // same sensor connecting again) keep whatever they held unsaved, or
    // closing would let it go without a question.
    if (!LogsOpen(record.Files))
        record.UnsavedData = false;
    return CompletionResult::Completed;
}

// The window's own calibration refuses the sensor without asking anything:
// none is loaded, or one of another model (a sensor that keeps no
// calibration of its own lets the user choose one instead).
bool WindowCalibrationRefused(InstrumentRecord& record)
{
    const InstrumentIdentity& sensor = record.Instrument;
    if (KeepsNoCalibration(sensor))
        return false;
    return !record.CalLoaded || EnsureCalibration(record).DeviceType != sensor.DeviceType;
}

// The window's own calibration must be of the sensor's model; another serial
// number is the user's call: choose another calibration (which is checked in
// turn) or use this one. Every other answer ends the attempt, so the window
// is never left with its port open and no connection.
CompletionResult CheckWindowCalibration(WindowContext& window, ConnectView& view, QStringList& messages)
{
    InstrumentRecord& record = window.Record;
    for (;;) {
        const CalibrationDataClass& calibration = EnsureCalibration(record);
        const InstrumentIdentity& sensor = record.Instrument;
        const bool fits = record.CalLoaded && calibration.DeviceType == sensor.DeviceType;
        if (!fits && KeepsNoCalibration(sensor)) {
            const QString reason =
                OlderFirmwareText + (record.CalLoaded
                                         ? QStringLiteral("  The window's calibration is for a ") +
                                               DeviceTypeName(calibration.DeviceType) + u'.'
                                         : QStringLiteral("  The window has no calibration loaded."));
            if (view.ChooseCalibrationFile(reason) && window.View().SelectCalibration() != AnswerCancel)
                continue;
            messages << OlderFirmwareText + QStringLiteral("  ") + SelectFileAdvice;
            return Refuse(window, view, CompletionResult::Refused);
        }
        if (!record.CalLoaded) {
            messages << QStringLiteral("No calibration file is loaded.  ") + LoadAdvice;
            return Refuse(window, view, CompletionResult::Refused);
        }
        if (calibration.DeviceType != sensor.DeviceType) {
            messages << QStringLiteral("The current calibration file type (") +
                            DeviceTypeName(calibration.DeviceType) +
                            QStringLiteral(") does not match the detected instrument (") +
                            DeviceTypeName(sensor.DeviceType) + QStringLiteral(").  ") + LoadAdvice;
            return Refuse(window, view, CompletionResult::Refused);
        }
        if (SerialNumbersMatch(sensor.Serial, calibration.SerialNum))
            return CompletionResult::Completed;
        const SerialMismatchChoice choice = view.ChooseOnSerialMismatch(sensor.Serial, calibration.SerialNum);
        if (choice == SerialMismatchChoice::UseCurrent)
            return CompletionResult::Completed;
        if (choice != SerialMismatchChoice::SelectCalibration ||
            window.View().SelectCalibration() == AnswerCancel)
            return Refuse(window, view, CompletionResult::Stopped);
    }
}

} // namespace

namespace {

// The sensor has said who it is: it is stopped, the window handed over to it
// when it holds an earlier sensor's data, and its calibration read out or
// the window's checked.
CompletionResult CompleteForSensor(WindowContext& window, ConnectView& view, bool readCalibration,
                                   const std::optional<InstrumentIdentity>& earlier, QStringList& messages)
{
    InstrumentRecord& record = window.Record;
    const QString connecting = QStringLiteral(" Connecting to ") + record.Instrument.Model;
    view.SetStatusText(connecting);
    emit window.ConnectStatusShown(connecting);
    QueueToInstrument(window, QStringLiteral("STOP\r"));
    if (!WaitForShutter(window, view))
        return CompletionResult::Stopped;
    // The stop goes out before anything else is asked of the sensor.
    if (!WaitUnlessStopped(window, StopCommandWaitMs, [&] { return window.OutgoingText.isEmpty(); }))
        return CompletionResult::Stopped;
    if (PortGone(window))
        return Refuse(window, view, CompletionResult::PortLost);
    // The window is handed over before its calibration is read out or
    // checked, so that keeping the earlier data keeps everything else too;
    // a calibration that refuses the sensor anyway leaves the data alone.
    if (earlier && (readCalibration || !WindowCalibrationRefused(record)) &&
        !HandOverWindow(window, *earlier, messages))
        return Refuse(window, view, CompletionResult::Refused);
    // The device may go while the user answers the question about the
    // earlier sensor's data; nothing is asked of a port that is gone.
    if (PortGone(window))
        return Refuse(window, view, CompletionResult::PortLost);
    const CompletionResult result = readCalibration ? ReadCalibrationOut(window, view, messages)
                                                    : CheckWindowCalibration(window, view, messages);
    // A read-out that failed because the device went is not tried again.
    if (result == CompletionResult::CalibrationNotRead && PortGone(window))
        return Refuse(window, view, CompletionResult::PortLost);
    return result;
}

} // namespace

CompletionResult CompleteConnection(WindowContext& window, ConnectView& view, bool readCalibration,
                                    QStringList& messages)
{
    const QuietSensorMessages quiet(window);
    InstrumentRecord& record = window.Record;
    // The sensor is known: what it sent meanwhile reaches the window's logs
    // only when they are its own.
    const std::optional<InstrumentIdentity> earlier = EarlierSensorOfWindowData(record, record.Instrument);
    if (earlier)
        window.OnPort.OtherSensorIdentified();
    else if (const OperationResult released = window.OnPort.OwnSensorIdentified();
             !released.message.isEmpty())
        messages << released.message;
    const CompletionResult result = CompleteForSensor(window, view, readCalibration, earlier, messages);
    if (result == CompletionResult::Completed) {
        window.OnPort.SensorBecameOwn(record.Instrument);
        // The window's state is its sensor's from now on, starting from what
        // the sensor was last seen doing.
        record.State = window.Probed.State;
        record.StartCountdown = window.Probed.StartCountdown;
    }
    if (result == CompletionResult::Completed || result == CompletionResult::CalibrationNotRead)
        emit window.SensorIdentified(record.Instrument);
    else if (earlier && EarlierSensorOfWindowData(record, record.Instrument))
        record.Instrument = *earlier; // unconnected, the window is still the earlier sensor's
    return result;
}
