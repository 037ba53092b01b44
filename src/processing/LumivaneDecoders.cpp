/*
 * Turns one received Lumivane line into a raw sample, a housekeeping record or a supply voltage.
 * The line's type picks the decoder: "*" records are read at fixed columns once their length is
 * confirmed, decimal records field by field from left to right. Records that bring raw signal and
 * reference counts then go through the ratio step, which works on what the decoder has just stored
 * in the sample. Nothing is remembered between calls except in the caller's object, where fields
 * that a line lacks keep their earlier values.
 */
#include "processing/LumivaneDecoders.h"

#include "processing/LineFields.h"
#include "processing/LineTypes.h"

#include <algorithm>

namespace {

constexpr int LineChannels = 8;  // channels the Lumivane lines fill
// No decoder here writes channel 8, so its ratio comes from the counts the sample already held.
// The sample's count arrays must have at least nine entries.
constexpr int RatioChannels = 9; // the ratio step also covers channel 8

float TempFromByte(int32_t value)
{
    // Steps of 0.2 degrees from -10: a byte of 175 gives 25, and 255 gives the highest value, 41.
    return static_cast<float>(value / 5.0 - 10.0);
}

int16_t SignedByte(int32_t value)
{
    // Two's complement of one byte: 127 stays 127, 128 becomes -128 and 255 becomes -1.
    return static_cast<int16_t>(value >= 128 ? value - 256 : value);
}

// Fields 2 to 33: four counts per channel. False when the line ended.
bool ReadDecimalCounts(DecimalFields& fields, RawSample& sample)
{
    for (int channel = 0; channel < LineChannels; ++channel) {
        // The || chain runs from left to right, so this order is the order of the fields in the
        // line. Channel 3, for example, starts at field 2 + 4 * 3 = 14.
        if (!fields.NextRounded(sample.Signal[channel]) || !fields.NextRounded(sample.SignalDark[channel]) ||
            !fields.NextRounded(sample.Reference[channel]) ||
            !fields.NextRounded(sample.ReferenceDark[channel]))
            return false;
    }
    return true;
}

// Fields 42 to 53: gains, temperature, depth and the two supply voltages.
void ReadDecimalTail(DecimalFields& fields, RawSample& sample)
{
    for (int channel = 0; channel < LineChannels; ++channel) {
        if (!fields.NextRounded(sample.Gain[channel]))
            return;
    }
    double value = 0;
    if (!fields.NextValue(value))
        return;
    // The same scale as TempFromByte, but applied to a decimal number, so a fraction in the field
    // survives.
    fields.StoreSingle(value / 5 - 10, sample.Temp);
    if (!fields.NextValue(value))
        return;
    fields.StoreSingle(value, sample.Pressure);
    if (!fields.NextValue(value))
        return;
    fields.StoreSingle(value / 10, sample.Voltage);
    if (!fields.NextValue(value))
        return;
    fields.StoreSingle(value / 10, sample.Voltage2);
    // The sensor has two supplies; the one in use is the higher.
    if (sample.Voltage2 > sample.Voltage)
        sample.Voltage = sample.Voltage2;
}

void ReadLumivaneDecimalFields(DecimalFields& fields, RawSample& sample)
{
    // A decimal record has no clock: its first field counts hundredths of a
    // second since sampling started, and the sensor sends no normalised counts.
    sample.Time = 0;
    // Calibration takes a zero here as "not sent" and computes the value from the raw counts. A
    // count left from an earlier record would pass for this one's.
    std::fill_n(sample.Snorm.begin(), LineChannels, 0);
    double count = 0;
    fields.NextValue(count);
    fields.StoreRounded(count, sample.RelCount);
    // Hundredths of a second become days: 360000 is one hour, about 0.0417.
    sample.RelTime = count / 100 / 86400;
    // The tail has no position of its own: it relies on 1 + 32 + 8 = 41 fields having been
    // consumed before it.
    if (ReadDecimalCounts(fields, sample) && fields.Skip(8)) // fields 34 to 41 are not used
        ReadDecimalTail(fields, sample);
}

} // namespace

bool DecodeLumivaneLine(QStringView line, RawSample& sample)
{
    // GetLineType also verifies the checksum of a "*" record; the decoders below check only its
    // length. A caller that passes a type itself must have got it from this same line.
    return DecodeLumivaneLineOfType(GetLineType(line), line, sample);
}

bool DecodeLumivaneLineOfType(LineType type, QStringView line, RawSample& sample)
{
    switch (type) {
    case LineStarD:
    case LineStarT:
        // These records hold no raw counts, so the ratios are not computed and Ratio stays as it
        // was.
        return DecodeLumivaneDTLine(line, sample);
    case LineStarV:
        if (!DecodeLumivaneVLine(line, sample))
            return false;
        ComputeLumivaneRatios(sample);
        return true;
    case LineLumivaneDec:
        if (!DecodeLumivaneDecimalLine(line, sample))
            return false;
        ComputeLumivaneRatios(sample);
        return true;
    default:
        return false;
    }
}

bool DecodeLumivaneDTLine(QStringView line, RawSample& sample)
{
    // "*T" carries hundredths after the time, which shifts the rest by 2.
    const int shift = line.size() > 1 && line[1] == u'T' ? 2 : 0;
    if (!HasRecordLength(line, shift ? LineStarT : LineStarD))
        return false;
    const auto time = ReadHexTime(line, 3);
    if (!time)
        return false;
    sample.Time = *time;
    sample.Hundredths = shift ? static_cast<uint8_t>(ReadHexField(line, 11, 2)) : 0;
    for (int channel = 0; channel < LineChannels; ++channel) {
        // In a "*D" record channel 7 starts at 11 + 28 = 39 and ends at 42, just before the gains
        // at 43. In a "*T" record both lie two columns further on.
        sample.Snorm[channel] = ReadHexField(line, 11 + shift + 4 * channel, 4);
        // Stored as sent, 0 to 15; GainCodeOf in the calibration reduces it modulo 8, so a digit B
        // (11) means gain 3.
        sample.Gain[channel] = static_cast<int16_t>(ReadHexField(line, 43 + shift + channel, 1));
    }
    // Still a raw count; CalibrateLVSample makes the depth from it with DepthCal and DepthOff.
    sample.Pressure = static_cast<float>(ReadHexField(line, 51 + shift, 4));
    sample.Temp = TempFromByte(ReadHexField(line, 55 + shift, 2));
    sample.Error = static_cast<int16_t>(ReadHexField(line, 57 + shift, 2));
    return true;
}

bool DecodeLumivaneVLine(QStringView line, RawSample& sample)
{
    if (!HasRecordLength(line, LineStarV))
        return false;
    const auto time = ReadHexTime(line, 3);
    if (!time)
        return false;
    sample.Time = *time;
    for (int channel = 0; channel < LineChannels; ++channel) {
        // Each channel takes 18 characters: four fields of four digits and one of two. Channel 7
        // therefore ends at column 154, and the gains follow at 155.
        const qsizetype column = 11 + 18 * channel;
        sample.Signal[channel] = ReadHexField(line, column, 4);
        // The cast makes the dark count signed, so FFF6 reads as -10, while the signal itself
        // keeps the full range 0 to 65535.
        sample.SignalDark[channel] = static_cast<int16_t>(ReadHexField(line, column + 4, 4));
        sample.Reference[channel] = ReadHexField(line, column + 8, 4);
        sample.ReferenceDark[channel] = static_cast<int16_t>(ReadHexField(line, column + 12, 4));
        sample.BBgnd[channel] = static_cast<int16_t>(ReadHexField(line, column + 16, 2));
        sample.Gain[channel] = static_cast<int16_t>(ReadHexField(line, 155 + channel, 1));
    }
    sample.Pressure = static_cast<float>(ReadHexField(line, 163, 4));
    sample.Temp = static_cast<float>(ReadHexField(line, 167, 2));
    sample.Voltage = static_cast<float>(ReadHexField(line, 169, 2));
    sample.Voltage2 = static_cast<float>(ReadHexField(line, 171, 2));
    sample.AuxValue = static_cast<float>(ReadHexField(line, 173, 2));
    return true;
}

bool DecodeLumivaneDecimalLine(QStringView line, RawSample& sample)
{
    // The lambda fills the sample it is handed, not the caller's directly; DecodeDecimalRecord
    // decides what reaches the caller.
    return DecodeDecimalRecord(line, sample, [](DecimalFields& fields, RawSample& target) {
        ReadLumivaneDecimalFields(fields, target);
    });
}

void ComputeLumivaneRatios(RawSample& sample)
{
    for (int channel = 0; channel < RatioChannels; ++channel) {
        // Widened before subtracting, since the difference of two 32-bit counts may not fit in 32
        // bits. With signal 5000 - 200 and reference 12000 - 2000 the ratio is 0.48.
        const int64_t reference = int64_t{sample.Reference[channel]} - int64_t{sample.ReferenceDark[channel]};
        const int64_t signal = int64_t{sample.Signal[channel]} - int64_t{sample.SignalDark[channel]};
        sample.Ratio[channel] =
            reference != 0 ? static_cast<float>(static_cast<double>(signal) / static_cast<double>(reference))
                           : 0.0f;
    }
}

bool DecodeLumivaneHousekeeping(QStringView line, LVHousekeeping& housekeeping)
{
    if (!HasRecordLength(line, LineStarH))
        return false;
    const auto time = ReadHexTime(line, 3);
    if (!time)
        return false;
    housekeeping.Time = *time;
    for (int channel = 0; channel < LineChannels; ++channel) {
        // Three fields of four digits and one of two make 14 characters per channel; channel 7
        // ends at column 122, right before the supplies.
        const qsizetype column = 11 + 14 * channel;
        HousekeepingChannel& target = housekeeping.Channels[channel];
        target.SigOff = static_cast<int16_t>(ReadHexField(line, column, 4));
        target.Ref = static_cast<int16_t>(ReadHexField(line, column + 4, 4));
        target.RefOff = static_cast<int16_t>(ReadHexField(line, column + 8, 4));
        target.Bgnd = SignedByte(ReadHexField(line, column + 12, 2));
    }
    housekeeping.VSupA = static_cast<float>(ReadHexField(line, 123, 2));
    housekeeping.VSubB = static_cast<float>(ReadHexField(line, 125, 2));
    housekeeping.VBack = static_cast<float>(ReadHexField(line, 127, 2));
    housekeeping.VAux = static_cast<float>(ReadHexField(line, 129, 4));
    return true;
}

bool DecodeLumivaneVoltage(QStringView line, CalibratedSample& sample)
{
    if (!HasRecordLength(line, LineStarH))
        return false;
    const int32_t supplyA = ReadHexField(line, 123, 2);
    const int32_t supplyB = ReadHexField(line, 125, 2);
    // Bytes 78 and 7B are 120 and 123, which gives 12.3 volts.
    sample.Voltage = static_cast<float>(std::max(supplyA, supplyB) / 10.0);
    return true;
}
