#include "calibration/CalFileReader.h"

#include "calibration/CalFileKeys.h"
#include "calibration/CalTextLineReader.h"
#include "calibration/CalibrationDataClass.h"
#include "util/ConversionUtils.h"
#include "util/KeyValueLine.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <utility>

namespace {

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

CalSection SectionOfHeading(const QString& heading)
{
    if (heading.contains(QLatin1String("Channel"))) {
        const QChar last = heading.isEmpty() ? QChar() : heading.back();
        return {last.isDigit() && last.unicode() < 128 ? last.unicode() - u'0' - 1 : -1, false};
    }
    if (heading.contains(QLatin1String("Scattering")))
        return {0, false};
    if (heading.contains(QLatin1String("Attenuation"))) {
        int record = -1; // a number too large for an index addresses no record
        try {
            record = RoundToInt16(LeadingNumber(QStringView(heading).right(2))) - 1;
        } catch (const ConversionError&) {
        }
        return {record < 0 ? 0 : record, true};
    }
    return {0, false};
}

bool IsChannelHeading(const QString& heading)
{
    return heading.contains(QLatin1String("Channel")) || heading.contains(QLatin1String("Scattering")) ||
           heading.contains(QLatin1String("Attenuation"));
}

void CalibrationDataClass::ParseLineIntoCalClass(const QString& line, QString& heading)
{
    QString key;
    QString value;
    ParseKeyValueLine(line, key, value, heading);
    if (heading == QLatin1String("Comment") && !line.startsWith(u'['))
        Comment += line;
    if (!key.isEmpty())
        ApplyCalFileKey(*this, key, value, heading);
}

namespace {

// A text holds a calibration when at least one of its channel sections (a
// heading that addresses one of the 13 records) gives a value. The head of a
// raw or calibrated data file names a device type and a serial number too,
// and a calibration file cut after its general section still does; loading
// either would leave every channel at 0 and convert every value to 0.
bool HoldsCalibration(QIODevice& device)
{
    CalTextLineReader reader(device);
    QString line, key, value, heading;
    while (reader.ReadLine(line)) {
        ParseKeyValueLine(line, key, value, heading);
        if (key.isEmpty() || !IsCalFileKey(key) || !IsChannelHeading(heading))
            continue;
        const int record = SectionOfHeading(heading).record;
        if (record >= 0 && record < CalibrationDataClass::NumCalChannels)
            return true;
    }
    return false;
}

// Older Lumivane-6 files carry no links: the usual optical layout is recognised
// by channels that share a wavelength.
void SetDefaultChannelLinks(CalibrationDataClass& cal)
{
    for (int chan = 0; chan <= 7; ++chan) {
        if (cal.ChRep(chan) != 0 || cal.ChEx(chan) != 0)
            return;
    }
    if (cal.lambda(1) == cal.lambda(7)) {
        cal.SetChEx(1, 1);
        cal.SetChEx(3, 3);
        cal.SetChRep(1, 8);
        cal.SetChEx(7, 2);
        if (cal.lambda(3) == cal.lambda(6)) {
            cal.SetChRep(3, 7);
            cal.SetChEx(6, 4);
        }
    } else if (cal.lambda(1) == cal.lambda(6)) {
        cal.SetChEx(1, 1);
        cal.SetChRep(1, 7);
        cal.SetChEx(6, 2);
    }
}

} // namespace

OperationResult CalibrationDataClass::LoadFromFile(const QString& path)
{
    if (!FileExists(path))
        return OperationResult::Failed(QString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        Comment.clear();
        return OperationResult::Failed("Error opening file: " + file.errorString() + ".\n" + path);
    }
    if (!HoldsCalibration(file) || !file.seek(0))
        return OperationResult::Failed("No calibration data found in file: " + path);
    Clear();
    Comment.clear();
    DeviceType = DeviceLumivane6; // files without a type or a serial code are Lumivane-6 calibrations

    CalTextLineReader reader(file);
    QString line;
    QString heading;
    while (reader.ReadLine(line))
        ParseLineIntoCalClass(line, heading);
    Changed = 0;
    NameCorvoChannels();
    file.close();

    try {
        if (DeviceModelOf(DeviceType).fluorescence == FluorescenceLayout::LinkedChannels)
            SetDefaultChannelLinks(*this);
        CheckAndUpdateAll();
    } catch (const std::exception&) {
        // The values read stay; a derived value that cannot be computed keeps its default.
    }
    return {};
}

void CalibrationDataClass::NameCorvoChannels()
{
    const char* attenuationName = DeviceModelOf(DeviceType).attenuationName;
    if (!attenuationName)
        return;
    const QString attenuation = QString::number(Attenuation(0).KLambda);
    Channel(0).name = "bb(" + QString::number(Channel(0).lambda) + ")";
    Channel(1).name = QLatin1String(attenuationName) + "(" + attenuation + ")";
    Channel(2).name = "k(" + attenuation + ")";
}
