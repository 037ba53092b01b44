// GetCalFileDeviceType: the device type and serial number of a calibration
// file, read without loading it.

#include "calibration/CalFileReader.h"
#include "calibration/CalTextLineReader.h"
#include "calibration/CorvoImageSerial.h"
#include "util/InstUtils.h"
#include "util/KeyValueLine.h"
#include "util/UserServices.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

constexpr qint64 CorvoImageSize = 128;

void ReportOpenFailure(const QFile& file)
{
    ShowErrorMessage("Error opening cal file: " + file.errorString() + ".");
}

// Returns false when the file cannot be opened.
bool ProbeImage(const QString& path, DeviceType& result, QString& serial)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportOpenFailure(file);
        return false;
    }
    const QByteArray image = file.read(CorvoImageSize);
    if (image.size() < 4)
        return true;
    const auto byte0 = static_cast<uint8_t>(image[0]);
    if (const DeviceType model = DeviceTypeFromImageModel(byte0 >> 4); model != DeviceUnknown)
        result = model;
    serial = CorvoImageSerial(byte0, static_cast<uint8_t>(image[1]), static_cast<uint8_t>(image[3]));
    return true;
}

// Returns false when the file cannot be opened.
bool ProbeText(const QString& path, DeviceType& result, QString& serial)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportOpenFailure(file);
        return false;
    }
    result = DeviceLumivane6; // a text that names no type
    CalTextLineReader reader(file);
    QString line, key, value, heading;
    while (reader.ReadLine(line)) {
        ParseKeyValueLine(line, key, value, heading);
        if (key == QLatin1String("DeviceType")) {
            result = DeviceTypeFromName(value);
        } else if (key == QLatin1String("Serial")) {
            serial = value;
            // Only the first two characters count here, unlike in the reader.
            if (const std::optional<DeviceType> type = DeviceTypeFromSerialPrefix(value)) {
                result = *type;
                break;
            }
        }
    }
    return true;
}

} // namespace

DeviceType GetCalFileDeviceType(const QString& path, QString& serial)
{
    serial.clear();
    DeviceType result = DeviceUnknown;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return DeviceUnknown;
    if (info.size() == CorvoImageSize && !ProbeImage(path, result, serial))
        return DeviceUnknown;
    if (result == DeviceUnknown && !ProbeText(path, result, serial))
        return DeviceUnknown;
    return result;
}
