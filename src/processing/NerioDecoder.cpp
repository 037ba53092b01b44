#include "processing/NerioDecoder.h"

#include "processing/LineFields.h"
#include "util/InstUtils.h"

#include <algorithm>

namespace {

// Where the fields after the time stamp start. The sensor writes its time with
// a fraction, so they start after the first comma behind the first "."; -1
// when no comma follows it.
qsizetype FieldsAfterTime(QStringView line)
{
    const qsizetype dot = line.indexOf(u'.');
    const qsizetype comma = line.indexOf(u',', dot < 0 ? 0 : dot);
    return comma < 0 ? -1 : comma + 1;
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
    StoreSingle(value, sample.Pressure);
    for (float* temperature : {&sample.Temp, &sample.Temp2, &sample.Temp3}) {
        if (!fields.NextValue(value))
            return false;
        StoreSingle(value / 100, *temperature);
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
    if (StoreSingle(value / 100, voltage)) {
        // No sensor runs on more than 75 V: such a reading is in thousandths.
        if (voltage > 75)
            voltage /= 10;
        sample.Voltage = voltage;
    }
    fields.NextRounded(sample.TBgnd);
}

} // namespace

bool DecodeNerioDecimalLine(QStringView line, RawSample& sample, DeviceType deviceType)
{
    if (!AllFieldsAreNumbers(line))
        return false;
    const int channels = std::clamp(NumNerioChannels(deviceType), 0, RawChannelCount);
    DecimalFields timeField(line);
    timeField.NextValue(sample.Time);
    sample.Hundredths = 0;

    const qsizetype start = FieldsAfterTime(line);
    if (start < 0)
        return true;
    DecimalFields fields(line.sliced(start));
    if (!ReadCounts(fields, channels, sample.Signal) || !ReadCounts(fields, channels, sample.Reference))
        return true;
    if (ReadDepthAndTemperatures(fields, sample))
        ReadVoltageAndBackground(fields, sample);
    return true;
}
