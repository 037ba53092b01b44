/*
 * Turns raw sensor lines into comma-separated text, appended to a byte array the caller owns. The
 * prefix of a line picks its decoder, the decoder fills the state passed in, and a writer then
 * formats a row from that state. Housekeeping and auxiliary records produce no row, so their
 * values appear from the next data row on. Headings and rows are built by separate code that has
 * to list the same columns in the same order, so both need the same device type and housekeeping
 * flag.
 */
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

// Continues the line after "Time,". Two channels without housekeeping give
// "Pressure,Snorm1,Snorm2,Gain1,Gain2,Temp,Error". Channel names count from 1, while the row
// writer indexes the same channels from 0.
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

// Time 12 with Hundredths 34 gives 12.34; the floating-point divisor keeps the fraction.
double SampleSeconds(const RawSample& sample)
{
    return sample.Time + sample.Hundredths / 100.0;
}

void WriteLumivaneLine(QByteArray& output, int channels, bool housekeeping, const DecimalDecoderState& state)
{
    // The buffer sets the size of output to the text written only when it is destroyed at the end
    // of this function, so output must not be read or appended to directly before then.
    DataLineBuffer text(output);
    const RawSample& s = state.sample;
    const LVHousekeeping& h = state.housekeeping;
    text.DoubleField(SampleSeconds(s));
    text.SingleField(s.Pressure);
    for (int i = 0; i < channels; ++i) {
        text.IntegerField(s.Snorm[i]);
        if (housekeeping) {
            text.IntegerField(h.Channels[i].SigOff);
            text.IntegerField(h.Channels[i].Ref);
            text.IntegerField(h.Channels[i].RefOff);
        }
    }
    for (int i = 0; i < channels; ++i)
        text.IntegerField(s.Gain[i]);
    if (housekeeping) {
        for (int i = 0; i < channels; ++i)
            text.IntegerField(h.Channels[i].Bgnd);
    }
    text.SingleField(s.Temp);
    if (housekeeping) {
        text.SingleField(h.VSupA);
        text.SingleField(h.VSubB);
        text.SingleField(h.VBack);
        text.SingleField(h.VAux);
    }
    // The last column goes out without a comma, as in the heading; a column added after it needs
    // the Field form here.
    text.Integer(s.Error);
    text.LineEnd();
}

void WriteCorvoLine(QByteArray& output, bool housekeeping, const RawSample& s)
{
    DataLineBuffer text(output);
    text.DoubleField(SampleSeconds(s));
    text.SingleField(s.Ratio[0]);
    text.IntegerField(s.Gain[0]);
    text.IntegerField(s.Trans);
    text.SingleField(s.Pressure);
    if (housekeeping) {
        text.SingleField(RoundHalfEven(s.Temp, 2));
        text.SingleField(s.Voltage);
        text.SingleField(RoundHalfEven(s.LEDDrive, 2));
        text.IntegerField(s.BBgnd[0]);
        text.IntegerField(s.TBgnd);
        text.SingleField(RoundHalfEven(s.Temp2, 2));
        text.Single(RoundHalfEven(s.Temp3, 2));
    } else {
        // Without housekeeping Temp skips the rounding used above, so the same record can show
        // different digits in the two forms of the file.
        text.Single(s.Temp);
    }
    text.LineEnd();
}

bool StartsWith(QStringView line, const char* prefix)
{
    return line.startsWith(QLatin1String(prefix));
}

} // namespace

void WriteDecimalHeader(QByteArray& text, DeviceType deviceType, bool housekeeping)
{
    text.append("Time,");
    switch (FamilyOf(deviceType)) {
    case DeviceFamily::Lumivane:
        WriteLumivaneHeading(text, NumChannels(deviceType), housekeeping);
        break;
    case DeviceFamily::Corvo:
        text.append("Beta,Gain,Trans,Pressure,");
        text.append(housekeeping ? "Temp,Voltage,LEDDrive,BBgnd,TBgnd,Temp2,Temp3" : "Temp");
        AppendLineEnd(text);
        break;
    case DeviceFamily::FathraNerio: // a decimal file of these has its time heading only
    case DeviceFamily::None:
        break;
    }
}

void WriteDecimalLine(QStringView line, QByteArray& text, DeviceType deviceType, bool housekeeping,
                      DecimalDecoderState& state)
{
    if (StartsWith(line, "*D") || StartsWith(line, "*T")) {
        // The checksum has to pass before decoding, because the decoder writes into the state that
        // later rows use. The number of columns follows deviceType, not the record's prefix.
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
        // These records start with a digit and have no prefix to name a model, so the caller's
        // device type decides whether they are decoded and is then stored in the sample.
        DecodeCorvoDecimalLine(line, state.sample);
        state.sample.DeviceType = deviceType;
    }
}
