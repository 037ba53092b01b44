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
#include <array>
#include <utility>

namespace {

constexpr qint64 CorvoImageSize = 128;

void ReportOpenFailure(const QFile& file)
{
    ShowErrorMessage("Error opening cal file: " + file.errorString() + ".");
}

// The probe looks at the first two characters only, in its own order, unlike
// the reader, which searches the whole serial number.
int32_t DeviceTypeFromSerialPrefix(const QString& serial)
{
    static const std::array<std::pair<const char*, int32_t>, 10> prefixes = {{
        {"F2", DeviceNerio2},
        {"N2", DeviceNerio2},
        {"N4", DeviceNerio4},
        {"N6", DeviceNerio6},
        {"N8", DeviceNerio8},
        {"LV", DeviceLumivane6},
        {"L2", DeviceLumivane2},
        {"L4", DeviceLumivane4},
        {"AV", DeviceACorvo},
        {"CV", DeviceCCorvo},
    }};
    for (const auto& [prefix, type] : prefixes) {
        if (serial.startsWith(QLatin1String(prefix)))
            return type;
    }
    return -1;
}

// Returns false when the file cannot be opened.
bool ProbeImage(const QString& path, int32_t& result, QString& serial)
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
    if (byte0 >> 4 == 0xA)
        result = DeviceACorvo;
    else if (byte0 >> 4 == 0xC)
        result = DeviceCCorvo;
    serial = CorvoImageSerial(byte0, static_cast<uint8_t>(image[1]), static_cast<uint8_t>(image[3]));
    return true;
}

// Returns false when the file cannot be opened.
bool ProbeText(const QString& path, int32_t& result, QString& serial)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportOpenFailure(file);
        return false;
    }
    result = 0;
    CalTextLineReader reader(file);
    QString line, key, value, heading;
    while (reader.ReadLine(line)) {
        ParseKeyValueLine(line, key, value, heading);
        if (key == QLatin1String("DeviceType")) {
            result = DeviceTypeFromName(value);
        } else if (key == QLatin1String("Serial")) {
            serial = value;
            const int32_t type = DeviceTypeFromSerialPrefix(value);
            if (type >= 0) {
                result = type;
                break;
            }
        }
    }
    return true;
}

} // namespace

int32_t GetCalFileDeviceType(const QString& path, QString& serial)
{
    serial.clear();
    int32_t result = DeviceUnknown;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return DeviceUnknown;
    if (info.size() == CorvoImageSize && !ProbeImage(path, result, serial))
        return DeviceUnknown;
    if (result == DeviceUnknown && !ProbeText(path, result, serial))
        return DeviceUnknown;
    return result;
}
