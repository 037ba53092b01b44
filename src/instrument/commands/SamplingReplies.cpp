/*
 * Reads the sensor's stored reply lines into the record's Sampling, for the sampling settings and
 * for the fluorescence modes. A settings line is matched against a table whose row stores the
 * value and tells whether that line ends the reply. Both parsers finish by setting
 * SampleParamsReceived and clearing the pending command, after which the dispatcher no longer
 * calls them. Until then each tick starts again at the first stored line, so the setters must give
 * the same result when repeated.
 */
#include "instrument/commands/SamplingReplies.h"

#include "calibration/CalibrationDataClass.h"
#include "instrument/InstrumentRecord.h"
#include "util/ConversionUtils.h"

#include <array>

namespace {

// Which line ends a settings reply depends on the model: the " cycle" line for a Fathra/Nerio or
// Corvo, the "total" line for a sensor without a shutter, and the " direction" line for any
// sensor.
enum class Completes { Never, ForNerioOrCorvo, WithoutShutter, Always };

using SampleSetter = void (*)(SampleParams&, const QString& lower);

// The keys are compared with the lower-case line, so they must be lower case themselves; a null
// second key is skipped.
struct SampleKey {
    std::array<const char*, 2> keys; // the line contains either
    SampleSetter set;
    Completes completes = Completes::Never;
};

// The first matching row wins, so the order matters: a line with both " power" and " mode" sets
// Power alone. The blank in front of some keys is part of the match. The direction row looks for
// "ccw" because "cw" is also found inside it; any line without "ccw" counts as clockwise.
const std::array<SampleKey, 16> SampleKeys{{
    {{"period:", nullptr},
     [](SampleParams& p, const QString& l) { p.Period = float(NumberFromFirstDigit(l)); }},
    {{"rate:", nullptr},
     [](SampleParams& p, const QString& l) {
         const double rate = NumberFromFirstDigit(l);
         // The rate is the inverse of the period: 4 gives 0.25. A rate of 0 gives a period of 1
         // instead of a division by zero.
         p.Period = rate == 0 ? 1.0f : float(1 / rate);
     }},
    {{"delay:", nullptr},
     [](SampleParams& p, const QString& l) { p.StartDelay = RoundToInt32(NumberFromFirstDigit(l)); }},
    {{"memory full", nullptr},
     [](SampleParams& p, const QString& l) { p.MemoryFull = NumberFromFirstDigit(l) != 0; }},
    {{" power", nullptr}, [](SampleParams& p, const QString& l) { p.Power = NumberFromFirstDigit(l) != 0; }},
    {{"warmup time", nullptr},
     [](SampleParams& p, const QString& l) { p.WarmupTime = RoundToInt32(NumberFromFirstDigit(l)); }},
    {{"burst length", "burst duration"},
     [](SampleParams& p, const QString& l) { p.BurstLength = RoundToInt32(NumberFromFirstDigit(l)); }},
    {{" cycle", nullptr},
     [](SampleParams& p, const QString& l) { p.BurstCycle = float(NumberFromFirstDigit(l)); },
     Completes::ForNerioOrCorvo},
    {{"total", nullptr},
     [](SampleParams& p, const QString& l) { p.Total = float(NumberFromFirstDigit(l)); },
     Completes::WithoutShutter},
    {{" mode", nullptr},
     [](SampleParams& p, const QString& l) { p.ModeOn = l.contains(QLatin1String("on")); }},
    {{" direction", nullptr},
     [](SampleParams& p, const QString& l) { p.DirectionCW = !l.contains(QLatin1String("ccw")); },
     Completes::Always},
    {{" enabled", nullptr}, [](SampleParams& p, const QString& l) { p.Enabled = l.contains(u'1'); }},
    // Marks the settings received for the dialog while the shutter's later
    // lines are still parsed on the following ticks.
    {{"shutter state", nullptr}, [](SampleParams&, const QString&) {}},
    {{"close time", nullptr},
     [](SampleParams& p, const QString& l) { p.CloseTime = float(NumberFromFirstDigit(l)); }},
    {{"omatic open", nullptr},
     [](SampleParams& p, const QString& l) { p.AutoOpen = NumberFromFirstDigit(l) != 0; }},
    {{"format", nullptr},
     [](SampleParams& p, const QString& l) { p.HexFormat = l.contains(QLatin1String("hex")) ? 1 : 0; }},
}};

const SampleKey* FindSampleKey(const QString& lower)
{
    for (const SampleKey& key : SampleKeys) {
        for (const char* text : key.keys) {
            if (text && lower.contains(QLatin1String(text)))
                return &key;
        }
    }
    return nullptr;
}

bool CompletesReply(Completes completes, const InstrumentRecord& record)
{
    const DeviceType type = record.Instrument.DeviceType;
    switch (completes) {
    case Completes::Never:
        return false;
    case Completes::ForNerioOrCorvo:
        return IsFathraOrNerio(type) || IsCorvo(type);
    case Completes::WithoutShutter:
        return !HasShutter(record.Instrument);
    case Completes::Always:
        return true;
    }
    return false;
}

// Sets the flag the waiting code watches and ends the parsing, since an empty command name finds
// no handler in the dispatcher. The fluorescence reply shares this flag with the settings reply.
void CompleteSampling(InstrumentRecord& record)
{
    record.SampleParamsReceived = true;
    record.PendingCommand.clear();
}

// The index of the next line from `from` on whose lower-case form contains
// " status"; -1 when none.
int NextStatusLine(const InstrumentRecord& record, int from, int count)
{
    // A start at or past count gives -1, so callers may pass the line after the last one.
    for (int i = from; i < count; ++i) {
        if (record.ReplyLines[i].toLower().contains(QLatin1String(" status")))
            return i;
    }
    return -1;
}

int16_t StatusOf(const QString& line)
{
    return RoundToInt16(FirstNumberInText(line));
}

} // namespace

void ParseSampleParams(InstrumentRecord& record)
{
    // Set before the lines are read, so a reply without an " enabled" line leaves it on; such a
    // line sets it again on every pass.
    record.Sampling.Enabled = true;
    const int count = StoredReplyCount(record);
    for (int i = 0; i < count; ++i) {
        const QString lower = record.ReplyLines[i].toLower();
        const SampleKey* key = FindSampleKey(lower);
        if (!key)
            continue;
        try {
            key->set(record.Sampling, lower);
        } catch (const ConversionError&) {
            // A number too large for its field leaves the field as it was.
        }
        // Tests the text and not the matched row, so the line counts even when an earlier row took
        // it. The pending command stays, which keeps the parsing going.
        if (lower.contains(QLatin1String("shutter state")))
            record.SampleParamsReceived = true;
        // Runs even when the value could not be stored, so an oversized number in the last line
        // does not hold up the reply. The loop goes on afterwards, and lines already stored behind
        // this one are still read.
        if (CompletesReply(key->completes, record))
            CompleteSampling(record);
    }
}

// Takes the modes from the " status" lines in the order they arrive, the first for FL1 and the
// second for FL2. No conversion error is caught here, so one in the first status line leaves
// before the reply is completed.
void ParseFluorescenceReply(InstrumentRecord& record, const CalibrationDataClass& cal)
{
    const int count = StoredReplyCount(record);
    int line = NextStatusLine(record, 0, count);
    if (line < 0)
        return;
    record.Sampling.FL1Status = StatusOf(record.ReplyLines[line]);
    // A wavelength of at least 100 on channel 7 means a second fluorescence channel, so two status
    // lines are needed. With only the first stored, FL1Status is set but the command stays
    // pending, and the next tick reads both from the start.
    if (cal.lambda(7) >= 100) {
        const int second = NextStatusLine(record, line + 1, count);
        if (second < 0)
            return;
        record.Sampling.FL2Status = StatusOf(record.ReplyLines[second]);
        CompleteSampling(record);
        return;
    }
    // One fluorescence channel: a later " status" line reads it again.
    for (; line >= 0; line = NextStatusLine(record, line + 1, count)) {
        record.Sampling.FL1Status = StatusOf(record.ReplyLines[line]);
        CompleteSampling(record);
    }
}
