#include "processing/NerioDecoder.h"

#include "processing/LineFields.h"
#include "util/InstUtils.h"

#include <algorithm>

namespace {

// How many fields after the time stamp are passed over. The sensor writes
// its time with a fraction, so the counts start after the first comma behind
// the first "." of the line (after the first comma when it has no "."); -1
// when no comma follows that ".".
qsizetype FieldsPassedAfterTime(QStringView line)
{
    const qsizetype dot = line.indexOf(u'.');
    const qsizetype firstComma = line.indexOf(u',');
    if (dot < 0 || dot < firstComma)
        return 0; // the usual line: the counts follow the time stamp
    const qsizetype comma = line.indexOf(u',', dot);
    return comma < 0 ? -1 : line.first(comma).count(u',');
}

// Reads `count` fields into one channel array; false when the line ended.
bool ReadCounts(DecimalFields& fields, int count, std::array<int32_t, RawChannelCount>& target)
{
    for (int channel = 0; channel < count; ++channel) {
        if (!fields.NextRounded(target[channel]))
            return false;
    }
    return true;
}

// Depth and the three temperatures, which the sensor sends in hundredths.
bool ReadDepthAndTemperatures(DecimalFields& fields, RawSample& sample)
{
    double value = 0;
    if (!fields.NextValue(value))
        return false;
    fields.StoreSingle(value, sample.Pressure);
    for (float* temperature : {&sample.Temp, &sample.Temp2, &sample.Temp3}) {
        if (!fields.NextValue(value))
            return false;
        fields.StoreSingle(value / 100, *temperature);
    }
    return true;
}

// The long records go on with the supply voltage and the transmission
// background.
void ReadVoltageAndBackground(DecimalFields& fields, RawSample& sample)
{
    double value = 0;
    if (!fields.NextValue(value))
        return;
    float voltage = 0;
    if (fields.StoreSingle(value / 100, voltage)) {
        // No sensor runs on more than 75 V: such a reading is in thousandths.
        if (voltage > 75)
            voltage /= 10;
        sample.Voltage = voltage;
    }
    fields.NextRounded(sample.TBgnd);
}

void ReadNerioFields(QStringView line, DecimalFields& fields, RawSample& sample, DeviceType deviceType)
{
    const int channels = std::clamp(NumNerioChannels(deviceType), 0, RawChannelCount);
    fields.NextValue(sample.Time);
    sample.Hundredths = 0;

    const qsizetype passed = FieldsPassedAfterTime(line);
    if (passed < 0 || !fields.Skip(int(passed)))
        return;
    if (!ReadCounts(fields, channels, sample.Signal) || !ReadCounts(fields, channels, sample.Reference))
        return;
    if (ReadDepthAndTemperatures(fields, sample))
        ReadVoltageAndBackground(fields, sample);
}

} // namespace

bool DecodeNerioDecimalLine(QStringView line, RawSample& sample, DeviceType deviceType)
{
    return DecodeDecimalRecord(line, sample, [&](DecimalFields& fields, RawSample& target) {
        ReadNerioFields(line, fields, target, deviceType);
    });
}
