#include "calibration/CalFileReader.h"

#include "calibration/CalFileKeys.h"
#include "calibration/CalFileLayouts.h"
#include "calibration/CalTextLineReader.h"
#include "calibration/CalibrationDataClass.h"
#include "util/ConversionUtils.h"
#include "util/KeyValueLine.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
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

// What a whole reading of a calibration text shows about it, before any of
// it is applied.
struct CalTextFacts {
    // Channel sections (record, attenuation) that gave at least one value.
    QSet<std::pair<int, bool>> channels;
    DeviceType type = DeviceLumivane6; // as the loader will type it
    bool stamped = false;              // written by a program ("//Saved by" on its [General] line)
    bool ended = false;                // an [End] line was read
};

CalTextFacts ScanCalText(QIODevice& device)
{
    CalTextFacts facts;
    CalibrationDataClass typing; // the type follows the same keys as in the load itself
    typing.DeviceType = DeviceLumivane6;
    CalTextLineReader reader(device);
    QString line, key, value, heading;
    while (reader.ReadLine(line)) {
        ParseKeyValueLine(line, key, value, heading);
        if (heading == QLatin1String("End"))
            facts.ended = true;
        else if (heading == QLatin1String("General") && line.contains(QLatin1String("//Saved by")))
            facts.stamped = true;
        if (key.isEmpty() || !IsCalFileKey(key))
            continue;
        if (key == QLatin1String("DeviceType") || key == QLatin1String("Serial"))
            ApplyCalFileKey(typing, key, value, heading);
        const CalSection section = SectionOfHeading(heading);
        if (IsChannelHeading(heading) && section.record >= 0 &&
            section.record < CalibrationDataClass::NumCalChannels)
            facts.channels.insert({section.record, section.attenuation});
    }
    facts.type = typing.DeviceType;
    return facts;
}

// "[Channel 3]", "[Channel 3] and [Channel 4]", "[Channel 2], [Channel 3] and [Channel 4]".
QString SectionList(const QStringList& items)
{
    if (items.size() < 2)
        return items.join(QString());
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           items.back();
}

// Why the text cannot be loaded as a calibration, or "" when it can. A text
// holds a calibration only when one of its channel sections gives a value:
// the head of a raw or calibrated data file names a device type and a serial
// number too. A file the program wrote (its [General] line says so) ends with
// its [End] line, so one without it has been cut short. And a calibration
// without a channel section its model needs would calibrate that channel with
// zeros: every value 0, its name empty. A file written by hand needs its
// channel sections only.
QString CalTextProblem(const CalTextFacts& facts, const QString& path)
{
    if (facts.channels.isEmpty())
        return "No calibration data found in file: " + path;
    if (facts.stamped && !facts.ended)
        return "The calibration file " + path + " was cut short: it ends before its [End] line.";
    QStringList missing;
    for (const QString& heading : CalFileChannelHeadings(facts.type)) {
        const CalSection section = SectionOfHeading(heading);
        if (!facts.channels.contains({section.record, section.attenuation}))
            missing << u'[' + heading + u']';
    }
    if (missing.isEmpty())
        return QString();
    return "The calibration file " + path + " lacks " + SectionList(missing) +
           ", which a calibration of the " + DeviceTypeName(facts.type) + " needs.";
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
    if (const QString problem = CalTextProblem(ScanCalText(file), path); !problem.isEmpty())
        return OperationResult::Failed(problem);
    if (!file.seek(0))
        return OperationResult::Failed("Error reading file: " + file.errorString() + ".\n" + path);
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
