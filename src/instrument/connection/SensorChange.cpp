#include "instrument/connection/SensorChange.h"

#include "instrument/WindowContext.h"
#include "instrument/link/SerialPorts.h"
#include "util/UserServices.h"

namespace {

bool KnownModel(DeviceType type)
{
    return type != DeviceUnknown && type != DeviceUnmatched;
}

} // namespace

bool IsOtherSensor(const InstrumentIdentity& earlier, const InstrumentIdentity& sensor)
{
    if (!KnownModel(earlier.DeviceType) || !KnownModel(sensor.DeviceType))
        return false;
    if (earlier.DeviceType != sensor.DeviceType)
        return true;
    // A sensor says its serial number the same way every time; the looser
    // match of a calibration's serial number with a sensor's would take two
    // sensors of one series for one.
    return KnownSerial(earlier.Serial) && KnownSerial(sensor.Serial) &&
           earlier.Serial.trimmed().compare(sensor.Serial.trimmed(), Qt::CaseInsensitive) != 0;
}

std::optional<InstrumentIdentity> EarlierSensorOfWindowData(const InstrumentRecord& record,
                                                            const InstrumentIdentity& sensor)
{
    const LogFileSet& files = record.Files;
    const InstrumentIdentity* earlier = nullptr;
    if (LogsOpen(files))
        earlier = &files.LoggedInstrument;
    else if (!files.LoadedRawFile.isEmpty() || !files.LoadedDatFile.isEmpty())
        earlier = &files.LoadedInstrument;
    if (!earlier || !IsOtherSensor(*earlier, sensor))
        return std::nullopt;
    return *earlier;
}

bool HandOverWindow(WindowContext& window, const InstrumentIdentity& earlier, QStringList& messages)
{
    const InstrumentIdentity& sensor = window.Record.Instrument;
    // A sensor whose port went while the user answered is no longer there to
    // connect: the window keeps its data whatever the answer (saved, when the
    // user said so) and has told the loss. One named by hand has yet to have
    // its port opened.
    const PortWatch port(window);
    if (window.View().CloseEarlierSensorData(earlier) != AnswerCancel)
        return true;
    QString refusal = QStringLiteral("The ") + SensorName(sensor) +
                      QStringLiteral(" was not connected: this window keeps the data of the ") +
                      SensorName(earlier) + u'.';
    // Nothing can be connected anywhere where the sensor has gone.
    if (!port.WentMeanwhile())
        refusal += QStringLiteral("  Save or close them first, or connect the ") +
                   DeviceTypeName(sensor.DeviceType) + QStringLiteral(" in a new window.");
    messages << refusal;
    return false;
}
