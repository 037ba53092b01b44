#include "datafiles/DecimalFileWriter.h"

#include "datafiles/DataLineText.h"
#include "processing/CorvoDecoders.h"
#include "processing/LineTypes.h"
#include "processing/LumivaneDecoders.h"
#include "util/ConversionUtils.h"
#include "util/InstUtils.h"

namespace {

void AppendNumbered(QByteArray& text, const char* name, int channel)
{
    text.append(name);
    AppendInteger(text, channel);
    text.append(',');
}

void WriteLumivaneHeading(QByteArray& text, int channels, bool housekeeping)
{
    text.append("Pressure,");
    for (int c = 1; c <= channels; ++c) {
        AppendNumbered(text, "Snorm", c);
        if (housekeeping) {
            AppendNumbered(text, "SigOff", c);
            AppendNumbered(text, "Ref", c);
            AppendNumbered(text, "RefOff", c);
        }
    }
    for (int c = 1; c <= channels; ++c)
        AppendNumbered(text, "Gain", c);
    if (housekeeping) {
        for (int c = 1; c <= channels; ++c)
            AppendNumbered(text, "Bgnd", c);
    }
    text.append("Temp,");
    if (housekeeping)
        text.append("VSupA,VSubB,VBack,VAux,");
    text.append("Error");
    AppendLineEnd(text);
}

double SampleSeconds(const RawSample& sample)
{
    return sample.Time + sample.Hundredths / 100.0;
}

void WriteLumivaneLine(QByteArray& text, int channels, bool housekeeping, const DecimalDecoderState& state)
{
    const RawSample& s = state.sample;
    const LVHousekeeping& h = state.housekeeping;
    AppendDoubleField(text, SampleSeconds(s));
    AppendSingleField(text, s.Pressure);
    for (int i = 0; i < channels; ++i) {
        AppendIntegerField(text, s.Snorm[i]);
        if (housekeeping) {
            AppendIntegerField(text, h.Channels[i].SigOff);
            AppendIntegerField(text, h.Channels[i].Ref);
            AppendIntegerField(text, h.Channels[i].RefOff);
        }
    }
    for (int i = 0; i < channels; ++i)
        AppendIntegerField(text, s.Gain[i]);
    if (housekeeping) {
        for (int i = 0; i < channels; ++i)
            AppendIntegerField(text, h.Channels[i].Bgnd);
    }
    AppendSingleField(text, s.Temp);
    if (housekeeping) {
        AppendSingleField(text, h.VSupA);
        AppendSingleField(text, h.VSubB);
        AppendSingleField(text, h.VBack);
        AppendSingleField(text, h.VAux);
    }
    AppendInteger(text, s.Error);
    AppendLineEnd(text);
}

void WriteCorvoLine(QByteArray& text, bool housekeeping, const RawSample& s)
{
    AppendDoubleField(text, SampleSeconds(s));
    AppendSingleField(text, s.Ratio[0]);
    AppendIntegerField(text, s.Gain[0]);
    AppendIntegerField(text, s.Trans);
    AppendSingleField(text, s.Pressure);
    if (housekeeping) {
        AppendSingleField(text, RoundHalfEven(s.Temp, 2));
        AppendSingleField(text, s.Voltage);
        AppendSingleField(text, RoundHalfEven(s.LEDDrive, 2));
        AppendIntegerField(text, s.BBgnd[0]);
        AppendIntegerField(text, s.TBgnd);
        AppendSingleField(text, RoundHalfEven(s.Temp2, 2));
        AppendSingle(text, RoundHalfEven(s.Temp3, 2));
    } else {
        AppendSingle(text, s.Temp);
    }
    AppendLineEnd(text);
}

bool StartsWith(QStringView line, const char* prefix)
{
    return line.startsWith(QLatin1String(prefix));
}

} // namespace

void WriteDecimalHeader(QByteArray& text, int32_t deviceType, bool housekeeping)
{
    text.append("Time,");
    if (IsLumivane(deviceType)) {
        WriteLumivaneHeading(text, NumChannels(deviceType), housekeeping);
    } else if (IsCorvo(deviceType)) {
        text.append("Beta,Gain,Trans,Pressure,");
        text.append(housekeeping ? "Temp,Voltage,LEDDrive,BBgnd,TBgnd,Temp2,Temp3" : "Temp");
        AppendLineEnd(text);
    }
}

void WriteDecimalLine(QStringView line, QByteArray& text, int32_t deviceType, bool housekeeping,
                      DecimalDecoderState& state)
{
    if (StartsWith(line, "*D") || StartsWith(line, "*T")) {
        if (VerifyLineChecksum(line) && DecodeLumivaneLine(line, state.sample))
            WriteLumivaneLine(text, NumChannels(deviceType), housekeeping, state);
    } else if (StartsWith(line, "*H")) {
        if (VerifyLineChecksum(line))
            DecodeLumivaneHousekeeping(line, state.housekeeping);
    } else if (StartsWith(line, "*A") || StartsWith(line, "*C")) {
        if (VerifyLineChecksum(line) && DecodeCorvoHexLine(line, state.sample))
            WriteCorvoLine(text, housekeeping, state.sample);
    } else if (StartsWith(line, "*I")) {
        if (VerifyLineChecksum(line))
            DecodeCorvoAuxLine(line, state.sample);
    } else if (!line.isEmpty() && line[0] >= u'0' && line[0] <= u'9' && IsCorvo(deviceType)) {
        DecodeCorvoDecimalLine(line, state.sample);
        state.sample.DeviceType = deviceType;
    }
}
