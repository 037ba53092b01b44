#include "processing/LineDecoder.h"

#include "processing/CorvoDecoders.h"
#include "processing/LineFields.h"
#include "processing/LineTypes.h"
#include "processing/LumivaneDecoders.h"
#include "processing/NerioDecoder.h"
#include "util/InstUtils.h"

#include <optional>

namespace {

// A mu-curve line is the target distance in metres, a comma and the record
// the sensor answered with. The distance is taken from the first field only,
// so that a line without one never borrows a number from the record behind
// it.
QStringView DistanceField(QStringView line)
{
    const qsizetype comma = line.indexOf(u',');
    return comma < 0 ? line : line.first(comma);
}

QStringView RecordAfterDistance(QStringView line)
{
    const qsizetype comma = line.indexOf(u',');
    return comma < 0 ? QStringView() : line.sliced(comma + 1);
}

bool IsStarRecord(QStringView record)
{
    return record.startsWith(u'*');
}

// The distance of a mu-curve line in centimetres. A distance that is no
// number, or one the sample's distance cannot hold, makes a line of no
// sample, as such a field of the record does.
std::optional<float> DistanceOf(QStringView line)
{
    const std::optional<double> metres = NumberFieldValue(DistanceField(line));
    float centimetres = 0;
    if (!metres || !TryStoreSingle(*metres * 100, centimetres))
        return std::nullopt;
    return centimetres;
}

// The distance is stored only with the record's sample, so that a line
// without one writes nothing.
bool DecodeLumivaneDistanceLine(QStringView line, RawSample& sample)
{
    const std::optional<float> distance = DistanceOf(line);
    if (!distance)
        return false;
    const QStringView record = RecordAfterDistance(line);
    if (IsStarRecord(record)) {
        if (!DecodeLumivaneLine(record, sample))
            return false;
    } else {
        if (!DecodeLumivaneDecimalLine(record, sample))
            return false;
        ComputeLumivaneRatios(sample);
    }
    sample.Distance = *distance;
    return true;
}

bool DecodeCorvoDistanceLine(QStringView line, RawSample& sample)
{
    const std::optional<float> distance = DistanceOf(line);
    if (!distance)
        return false;
    const QStringView record = RecordAfterDistance(line);
    const bool decoded =
        IsStarRecord(record) ? DecodeCorvoHexLine(record, sample) : DecodeCorvoDecimalLine(record, sample);
    if (!decoded)
        return false;
    sample.Distance = *distance;
    return true;
}

// The highest channel at or below `from` with a non-zero value tells how many
// channels the sensor has.
template <typename Array> DeviceType ModelFromChannelCount(const Array& values, int from)
{
    int channel = from;
    while (channel >= 0 && values[channel] == 0)
        --channel;
    switch (channel) {
    case 2:
        return DeviceLumivane2;
    case 3:
        return DeviceLumivane4;
    case 5:
    case 6:
    case 7:
        return DeviceLumivane6;
    default:
        return DeviceUnknown;
    }
}

bool AllZeros(QStringView line, qsizetype firstColumn, qsizetype lastColumn)
{
    if (line.size() < lastColumn)
        return false;
    for (qsizetype column = firstColumn; column <= lastColumn; ++column) {
        if (line[column - 1] != u'0')
            return false;
    }
    return true;
}

// A "*D" or "*T" line tells the model by which of its digits are zero: when
// the whole first range is, the normalised counts decide; else a zero second
// range means two channels and a zero third range four.
DeviceType ModelFromStarLine(QStringView line, const RawSample& sample, qsizetype firstFrom,
                             qsizetype firstTo, qsizetype twoChannelsFrom, qsizetype fourChannelsFrom)
{
    if (AllZeros(line, firstFrom, firstTo))
        return ModelFromChannelCount(sample.Snorm, 5);
    if (AllZeros(line, twoChannelsFrom, 50))
        return DeviceLumivane2;
    if (AllZeros(line, fourChannelsFrom, 50))
        return DeviceLumivane4;
    return DeviceLumivane6;
}

DeviceType ModelFromReference(QStringView line)
{
    RawSample sample{};
    DecodeDataLine(line, DeviceUnknown, sample);
    return ModelFromChannelCount(sample.Reference, 7);
}

} // namespace

bool DecodeDataLine(QStringView line, DeviceType deviceType, RawSample& sample)
{
    LineType type = LineNotData;
    return DecodeDataLine(line, deviceType, sample, type);
}

bool DecodeDataLine(QStringView line, DeviceType deviceType, RawSample& sample, LineType& type,
                    LineSource source)
{
    sample.DeviceType = deviceType;
    type = GetLineType(line);
    if (!IsRecordOfModel(type, deviceType) || (source == LineSource::RawRecords && CarriesDistance(type)))
        return false;
    switch (InfoOf(type).decoding) {
    case LineDecoding::Lumivane:
        return DecodeLumivaneLineOfType(type, line, sample);
    case LineDecoding::LumivaneDistance:
        return DecodeLumivaneDistanceLine(line, sample);
    case LineDecoding::Nerio:
        return DecodeNerioDecimalLine(line, sample, deviceType);
    case LineDecoding::CorvoHex:
        return DecodeCorvoHexLine(line, sample);
    case LineDecoding::CorvoAux:
        DecodeCorvoAuxLine(line, sample);
        return false;
    case LineDecoding::CorvoDistance:
        return DecodeCorvoDistanceLine(line, sample);
    case LineDecoding::CorvoDecimal:
        return DecodeCorvoDecimalLine(line, sample);
    case LineDecoding::LumivaneHousekeeping: // carries no sample
    case LineDecoding::None:
        break;
    }
    return false;
}

DeviceType IdentifyInstrumentFromLine(QStringView line)
{
    const LineType type = GetLineType(line);
    switch (type) {
    case LineStarD:
    case LineStarT: {
        RawSample sample{};
        if (!DecodeDataLine(line, DeviceUnknown, sample))
            return DeviceUnknown;
        return type == LineStarD ? ModelFromStarLine(line, sample, 45, 50, 46, 47)
                                 : ModelFromStarLine(line, sample, 14, 21, 48, 49);
    }
    case LineStarV:
    case LineLumivaneDec:
        return ModelFromReference(line);
    case LineLumivaneDecDistance:
        return ModelFromReference(RecordAfterDistance(line));
    default:
        return InfoOf(type).model;
    }
}
