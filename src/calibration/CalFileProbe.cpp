// GetCalFileDeviceType: the device type and serial number of a calibration
// file, read without loading it.

#include "calibration/BinaryCalImage.h"
#include "calibration/CalFileReader.h"
#include "calibration/CalTextLineReader.h"
#include "calibration/CorvoImageSerial.h"
#include "util/InstUtils.h"
#include "util/KeyValueLine.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

OperationResult OpenFailure(const QFile& file)
{
    return OperationResult::Failed("Error opening cal file: " + file.errorString() + ".");
}

OperationResult ProbeImage(const QString& path, DeviceType& result, QString& serial)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return OpenFailure(file);
    const QByteArray image = file.read(CorvoImageSize);
    // Too short to hold the bytes used below. This counts as success with the type still unknown,
    // so the caller goes on to read the file as text.
    if (image.size() < 4)
        return {};
    const auto byte0 = static_cast<uint8_t>(image[0]);
    // The model is the upper half of the first byte: 0x53 gives 5. An unknown model leaves the
    // result alone, which again leads to the text scan.
    if (const DeviceType model = DeviceTypeFromImageModel(byte0 >> 4); model != DeviceUnknown)
        result = model;
    serial = CorvoImageSerial(byte0, static_cast<uint8_t>(image[1]), static_cast<uint8_t>(image[3]));
    return {};
}

OperationResult ProbeText(const QString& path, DeviceType& result, QString& serial)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return OpenFailure(file);
    result = DeviceLumivane6; // a text that names no type
    CalTextLineReader reader(file);
    QString line, key, value, heading;
    while (reader.ReadLine(line)) {
        ParseKeyValueLine(line, key, value, heading);
        if (key == QLatin1String("DeviceType")) {
            // The scan goes on after a type, because a serial number further down may overrule it.
            result = DeviceTypeFromName(value);
        } else if (key == QLatin1String("Serial")) {
            serial = value;
            // Only the first two characters count here, unlike in the reader.
            if (const std::optional<DeviceType> type = DeviceTypeFromSerialPrefix(value)) {
                // A known prefix settles the type, whatever DeviceType line came before. Without
                // one the file is read to its end, and the last type and serial number found
                // stand.
                result = *type;
                break;
            }
        }
    }
    return {};
}

} // namespace

DeviceType GetCalFileDeviceType(const QString& path, QString& serial, OperationResult& opened)
{
    // Both outputs are reset first, so a missing file returns an empty serial number and no
    // failure.
    serial.clear();
    opened = {};
    DeviceType result = DeviceUnknown;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return DeviceUnknown;
    // Only a file of exactly the image size is tried as an image. The assignment inside the
    // condition hands the caller the message when opening fails.
    if (info.size() == CorvoImageSize && !(opened = ProbeImage(path, result, serial)))
        return DeviceUnknown;
    if (result == DeviceUnknown && !(opened = ProbeText(path, result, serial)))
        return DeviceUnknown;
    return result;
}
