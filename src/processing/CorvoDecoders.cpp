#include "processing/CorvoDecoders.h"

#include "processing/LineFields.h"
#include "processing/LineTypes.h"
#include "util/InstUtils.h"

#include <cmath>

namespace {

// The sensor writes the transmission as a 24-bit two's-complement number.
int32_t SignedFrom24Bits(int32_t value)
{
    return value > 8388607 ? value - 16777216 : value;
}

// The depth count is unsigned; the four-digit reading comes back signed.
float UnsignedWord(int32_t value)
{
    return static_cast<float>(value < 0 ? value + 65536 : value);
}

float AuxTemperature(int32_t value)
{
    return static_cast<float>(value * 0.00382 - 50);
}

// Fields 1 and 2: time with hundredths, and the beta signal.
void ReadDecimalTimeAndBeta(DecimalFields& fields, RawSample& sample)
{
    double seconds = 0;
    fields.NextValue(seconds);
    sample.Time = std::floor(seconds);
    TryStoreRounded((seconds - sample.Time) * 100, sample.Hundredths);
    double beta = 0;
    if (!fields.NextValue(beta))
        return;
    fields.StoreSingle(beta, sample.Ratio[0]);
    fields.StoreRounded(beta, sample.Signal[0]);
    // No dark counts and a unit reference: the ratio of the counts is the beta
    // signal itself.
    sample.SignalDark[0] = 0;
    sample.ReferenceDark[0] = 0;
    sample.Reference[0] = 1;
}

// The fields of a decimal record; decoding stops where the commas run out.
void ReadCorvoDecimalFields(DecimalFields& fields, RawSample& sample)
{
    ReadDecimalTimeAndBeta(fields, sample);
    if (!fields.NextRounded(sample.Gain[0]) || !fields.NextRounded(sample.Trans) ||
        !fields.NextSingle(sample.Pressure) || !fields.NextSingle(sample.Temp))
        return;
    // The short record ends here; the long one goes on with the "*I" values.
    if (!fields.NextSingle(sample.Voltage) || !fields.NextSingle(sample.LEDDrive) ||
        !fields.NextRounded(sample.BBgnd[0]) || !fields.NextRounded(sample.TBgnd))
        return;
    if (fields.NextSingle(sample.Temp2))
        fields.NextSingle(sample.Temp3);
}

} // namespace

bool DecodeCorvoHexLine(QStringView line, RawSample& sample)
{
    if (!HasRecordLength(line, line.size() > 1 && line[1] == u'C' ? LineStarC : LineStarA))
        return false;
    const auto time = ReadHexTime(line, 3);
    if (!time)
        return false;
    if (line[1] == u'A')
        sample.DeviceType = DeviceACorvo;
    else if (line[1] == u'C')
        sample.DeviceType = DeviceCCorvo;
    sample.Time = *time;
    sample.Hundredths = static_cast<uint8_t>(ReadHexField(line, 11, 2));
    const int32_t beta = ReadHexField(line, 13, 4);
    sample.Signal[0] = beta;
    sample.Ratio[0] = static_cast<float>(beta);
    sample.SignalDark[0] = 0;
    sample.Gain[0] = static_cast<int16_t>(ReadHexField(line, 17, 1));
    sample.Trans = SignedFrom24Bits(ReadHexField(line, 18, 6));
    sample.Pressure = UnsignedWord(ReadHexField(line, 24, 4));
    sample.Temp = static_cast<float>(ReadHexField(line, 28, 3) / 10.0 - 10.0);
    return true;
}

bool DecodeCorvoAuxLine(QStringView line, RawSample& sample)
{
    if (!HasRecordLength(line, LineStarI))
        return false;
    sample.Voltage = static_cast<float>(ReadHexField(line, 3, 2) / 10.0);
    sample.LEDDrive = static_cast<float>(ReadHexField(line, 5, 4) * 0.00382);
    sample.BBgnd[0] = static_cast<int16_t>(ReadHexField(line, 9, 2));
    sample.TBgnd = static_cast<int16_t>(ReadHexField(line, 11, 2));
    sample.Temp2 = AuxTemperature(ReadHexField(line, 13, 4));
    sample.Temp3 = AuxTemperature(ReadHexField(line, 17, 4));
    return true;
}

bool DecodeCorvoDecimalLine(QStringView line, RawSample& sample)
{
    return DecodeDecimalRecord(line, sample, [](DecimalFields& fields, RawSample& target) {
        ReadCorvoDecimalFields(fields, target);
    });
}
