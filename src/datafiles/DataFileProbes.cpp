#include "datafiles/DataFileProbes.h"

#include "datafiles/RawFileReader.h"
#include "datafiles/UserHeader.h"
#include "processing/LineDecoder.h"
#include "processing/LineTypes.h"
#include "util/KeyValueLine.h"

#include <QFile>

namespace {

constexpr int MaxProbedLines = 301;

// Calls handle(line, key, value, heading) for each of the first lines of the
// file, but the user's own header lines, until it returns false. False when
// the file cannot be opened.
template <typename Handler> bool ScanFileHead(const QString& path, Handler handle)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    RawFileReader reader(file);
    UserHeaderSection userHeader;
    QString line, key, value, heading;
    for (int count = 0; count < MaxProbedLines && reader.ReadLine(line); ++count) {
        if (userHeader.Skip(line))
            continue;
        ParseKeyValueLine(line, key, value, heading);
        if (!handle(line, key, value, heading))
            break;
    }
    return true;
}

} // namespace

bool ReadFileInstrumentInfo(const QString& path, QString& fileType, InstrumentIdentity& identity)
{
    fileType.clear();
    identity = InstrumentIdentity();
    bool found = false;
    const bool opened = ScanFileHead(
        path, [&](const QString& line, const QString& key, const QString& value, const QString& heading) {
            if (heading == QLatin1String("Data") && identity.DeviceType != DeviceUnknown)
                return false;
            if (key == QLatin1String("Serial")) {
                identity.Serial = value;
            } else if (key == QLatin1String("FileType")) {
                fileType = value;
            } else if (key == QLatin1String("DeviceType")) {
                identity.DeviceType = DeviceTypeFromName(value);
                identity.Model = value;
                found = true;
            } else if (key == QLatin1String("ID")) {
                identity.ID = value;
            } else if (key == QLatin1String("Config")) {
                identity.Config = value;
            } else if (identity.DeviceType == DeviceUnknown) {
                if (GetLineType(line) == LineLumivaneDecDistance)
                    fileType = QStringLiteral("rmu");
                identity.DeviceType = IdentifyInstrumentFromLine(line);
            }
            return true;
        });
    if (!opened)
        return false;
    if (identity.Serial.isEmpty())
        identity.Serial = QStringLiteral("unknown");
    return found || identity.DeviceType != DeviceUnknown;
}

DeviceType ProbeFileType(const QString& path, QString& fileType, QString& serial)
{
    fileType.clear();
    serial.clear();
    DeviceType result = DeviceUnknown;
    const bool opened = ScanFileHead(
        path, [&](const QString& line, const QString& key, const QString& value, const QString& heading) {
            // A calibrated file is known by its head: its data lines could
            // pass for raw ones and must not retype it.
            if (heading == QLatin1String("Data") && fileType == QLatin1String("dat"))
                return false;
            if (key == QLatin1String("Serial")) {
                serial = value;
            } else if (key == QLatin1String("FileType")) {
                fileType = value;
            } else if (key == QLatin1String("DeviceType")) {
                result = DeviceTypeFromName(value);
            } else {
                const LineType type = GetLineType(line);
                if (type == LineCorvoDecDistance || type == LineLumivaneDecDistance)
                    fileType = QStringLiteral("rmu");
                else if (type != LineNotData)
                    fileType = QStringLiteral("raw");
                if (result == DeviceUnknown)
                    result = IdentifyInstrumentFromLine(line);
            }
            return fileType.isEmpty() || result == DeviceUnknown || serial.isEmpty();
        });
    if (opened && serial.isEmpty())
        serial = QStringLiteral("unknown");
    return result;
}

LineSource LineSourceOfFile(const QString& path)
{
    QString fileType;
    QString serial;
    ProbeFileType(path, fileType, serial);
    return fileType == QLatin1String("raw") ? LineSource::RawRecords : LineSource::AnyFile;
}

bool DeviceTypesMatch(DeviceType dataType, DeviceType calibrationType)
{
    if (dataType == DeviceUnknown || calibrationType == DeviceUnknown || dataType == calibrationType)
        return true;
    // An x-Corvo's records are calibrated with the calibration of any Corvo.
    // An x-Corvo calibration gives time and depth alone, so on the data of an
    // a- or c-Corvo it would give none of their values.
    if (dataType == DeviceXCorvo && IsCorvo(calibrationType))
        return true;
    auto fathraPair = [](DeviceType a, DeviceType b) { return a == DeviceFathra2 && b == DeviceNerio2; };
    return fathraPair(dataType, calibrationType) || fathraPair(calibrationType, dataType);
}
