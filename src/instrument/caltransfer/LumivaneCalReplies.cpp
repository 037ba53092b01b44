/*
 * Reads stored reply lines and hands each value to a setter chosen by the text the line contains.
 * The global and coefficient replies are matched against key tables in which the first hit wins,
 * so the order of the entries is part of the logic; the configuration reply uses a plain chain of
 * tests. In the channel replies a header line sets the caller's channel and the lines after it
 * write there, so lines have to be taken in order and that variable kept from call to call.
 */
#include "instrument/caltransfer/LumivaneCalReplies.h"

#include "calibration/CalibrationDataClass.h"
#include "instrument/InstrumentRecord.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"

#include <array>
#include <stdexcept>

namespace {

// The text from two characters after the first ":", as received.
QString TextAfterColon(const QString& line)
{
    // Skips the colon and the blank behind it: "ID: 7a" gives "7a". The keys whose setters use
    // this hold a colon themselves, so a matching line has one.
    return line.mid(line.indexOf(u':') + 2);
}

// The firmware version as its readers read it back: "." as decimal point
// whatever the regional settings, so the output pacing and the shutter
// options see the same version in every locale.
QString FirmwareText(const QString& line)
{
    // Printing the parsed number anew also drops trailing zeros: 4.30 becomes "4.3".
    return QString::number(FirstNumberInText(line), 'g', 15);
}

// The text inside the first parentheses of a line, up to the ")" that
// closes them, so a name that holds parentheses itself ("bb(470)") stays
// whole; to the end of the line when they are not closed.
QString TextInFirstParens(const QString& line, qsizetype open)
{
    // `open` must be the index of a "(". In "(bb(470))" the depth runs 1, 2, 1, 0, and the text
    // between the outer pair is returned.
    int depth = 0;
    for (qsizetype i = open; i < line.size(); ++i) {
        if (line[i] == u'(')
            ++depth;
        else if (line[i] == u')' && --depth == 0)
            return line.mid(open + 1, i - open - 1);
    }
    return line.mid(open + 1);
}

// A "Channel" header: the channel from the number after the first blank
// ("Channel 3" is channel 2), and its name from between the parentheses.
int16_t ParseChannelHeader(const QString& line, CalibrationDataClass& cal)
{
    // In a line without a blank the search gives -1, and the number is then read from the line's
    // first character.
    const int16_t channel = RoundToInt16(LeadingNumber(QStringView(line).mid(line.indexOf(u' ') + 1)) - 1);
    const qsizetype open = line.indexOf(u'(');
    // A header without parentheses still selects the channel but leaves its name as it was.
    if (open >= 0)
        cal.Setname(channel, TextInFirstParens(line, open));
    return channel;
}

using GcfSetter = void (*)(InstrumentRecord&, CalibrationDataClass&, const QString& line,
                           const QString& lower);

// The key must be in lower case, since it is looked for in the lower-cased line. The setter gets
// both forms: the line as received for texts that must keep their case, and the lower-cased one
// where case does not matter.
struct GcfKey {
    const char* key;
    GcfSetter set;
};

// Searched from top to bottom, with one setter at most per line. The short "id:" is tried last, so
// a line that also holds an earlier key goes to that key.
const std::array<GcfKey, 10> GcfKeys{{
    {"maximum depth:",
     [](InstrumentRecord&, CalibrationDataClass& cal, const QString&, const QString& lower) {
         cal.MaxDepth = static_cast<float>(NumberFromFirstDigit(lower));
     }},
    {"s/n: ", [](InstrumentRecord&, CalibrationDataClass& cal, const QString& line,
                 const QString&) { cal.SerialNum = TextAfterColon(line); }},
    {"config:", [](InstrumentRecord&, CalibrationDataClass& cal, const QString& line,
                   const QString&) { cal.ConfigStr = TextAfterColon(line); }},
    {"cal time:",
     [](InstrumentRecord&, CalibrationDataClass& cal, const QString&, const QString& lower) {
         // Cuts at the first colon only, because the time has colons of its own. The device type
         // is a constant, so the result does not depend on whether the model line was read before.
         cal.CalTime = ParseInstrumentDateTime(lower.mid(lower.indexOf(u':') + 1), DeviceLumivane2);
     }},
    {"firmware", [](InstrumentRecord& record, CalibrationDataClass&, const QString& line,
                    const QString&) { record.Instrument.Firmware = FirmwareText(line); }},
    {"cal temp", [](InstrumentRecord&, CalibrationDataClass& cal, const QString& line,
                    const QString&) { cal.bCalTemp = static_cast<float>(FirstNumberInText(line)); }},
    {"model:", [](InstrumentRecord&, CalibrationDataClass& cal, const QString&,
                  const QString& lower) { cal.DeviceType = DeviceTypeFromName(ModelFromGcfLine(lower)); }},
    {"depth offset:", [](InstrumentRecord&, CalibrationDataClass& cal, const QString& line,
                         const QString&) { cal.DepthOff = static_cast<float>(FirstNumberInText(line)); }},
    {"depth coefficient", [](InstrumentRecord&, CalibrationDataClass& cal, const QString& line,
                             const QString&) { cal.DepthCal = static_cast<float>(FirstNumberInText(line)); }},
    {"id:", [](InstrumentRecord&, CalibrationDataClass& cal, const QString& line,
               const QString&) { cal.Label = TextAfterColon(line); }},
}};

using CoefficientSetter = void (*)(CalibrationDataClass&, int channel, double value);

// Pairs a coefficient's name in the reply with the setter that stores its one value in the current
// channel.
struct CoefficientKey {
    const char* key; // case-sensitive; the first key the line contains decides
    CoefficientSetter set;
};

// Keys are matched by containment, so "muRho" must stay before "mu", which it contains; the other
// way round, muRho values would be stored as mu. None of the kSigma keys contains another, so
// their order is free.
const std::array<CoefficientKey, 11> CoefficientKeys{{
    {"muRho", [](CalibrationDataClass& cal, int c, double v) { cal.SetMuRho(c, v); }},
    // Measured at calibration gain 0, which leaves the channel's mu gain as it is.
    {"mu", [](CalibrationDataClass& cal, int c, double v) { cal.SetMu(c, 0, v); }},
    {"Rnom", [](CalibrationDataClass& cal, int c, double v) { cal.SetRNominal(c, v); }},
    {"Roo", [](CalibrationDataClass& cal, int c, double v) { cal.SetROutOff(c, v); }},
    {"kbb", [](CalibrationDataClass& cal, int c, double v) { cal.Setbeta2bb(c, v); }},
    {"kc", [](CalibrationDataClass& cal, int c, double v) { cal.Setbb2c(c, v); }},
    {"kSigmaExp", [](CalibrationDataClass& cal, int c, double v) { cal.SetSigmaExp(c, v); }},
    {"kSigma0", [](CalibrationDataClass& cal, int c, double v) { cal.SetSigma(c, 0, v); }},
    {"kSigma1", [](CalibrationDataClass& cal, int c, double v) { cal.SetSigma(c, 1, v); }},
    {"kSigma2", [](CalibrationDataClass& cal, int c, double v) { cal.SetSigma(c, 2, v); }},
    {"Kt", [](CalibrationDataClass& cal, int c, double v) { cal.SetbTempCoeff(c, v); }},
}};

// The rounded leading number after the colon found from `from` on (0-based);
// the colon's index goes to `colon`, -1 when there is none (the number is
// then that of the whole line).
int16_t OffsetAfterColon(const QString& line, qsizetype from, qsizetype& colon)
{
    // Handing the colon's index back lets the caller continue behind it for the next field.
    colon = line.indexOf(u':', from);
    return RoundToInt16(LeadingNumber(QStringView(line).mid(colon + 1)));
}

void ParseGainLine(const QString& line, qsizetype firstColon, int channel, CalibrationDataClass& cal)
{
    // The gain number is read from the character just before the first colon, so a colon at index
    // 0, or none at all (-1), leaves nothing to read.
    if (firstColon < 1)
        throw std::out_of_range("gain line without a gain number");
    // For "' G3: 102.5 : 60 : 55 : 40" the setting is 3 and the gain 102.5; the offsets below
    // become 60 (dark), 55 (nominal) and 40 (fluorescence).
    const int setting = RoundToInt16(LeadingNumber(QStringView(line).mid(firstColon - 1)));
    cal.Setgain(channel, setting, LeadingNumber(QStringView(line).mid(firstColon + 1)));
    qsizetype colon = firstColon;
    // Each call searches from behind the colon found last and moves `colon` on, so these three
    // statements must stay in the order of the fields.
    cal.SetDarkOffset(channel, setting, OffsetAfterColon(line, colon + 1, colon));
    cal.SetNomOffset(channel, setting, OffsetAfterColon(line, colon + 1, colon));
    cal.SetFlOffset(channel, setting, OffsetAfterColon(line, colon + 1, colon));
}

} // namespace

QString ModelFromGcfLine(const QString& line)
{
    static const std::array<std::pair<const char*, const char*>, 9> Models{{
        {"fathra-2", "Fathra-2"},
        {"nerio-2", "Nerio-2"},
        {"nerio-4", "Nerio-4"},
        {"nerio-6", "Nerio-6"},
        {"a-corvo", "a-Corvo"},
        {"c-corvo", "c-Corvo"},
        {"lv2", "Lumivane-2"},
        {"lv4", "Lumivane-4"},
        {"lv6", "Lumivane-6"},
    }};
    // The blank belongs to the search text, so "model:lv6" counts as naming no model.
    const qsizetype p = line.toLower().indexOf(QLatin1String("model: "));
    if (p < 0)
        return QString();
    const QString text = line.mid(p + 7);
    const QString lower = text.toLower();
    for (const auto& [sensorText, model] : Models) {
        // The whole rest of the line has to match: "lv6" becomes "Lumivane-6", but with a trailing
        // blank it is returned as it stands.
        if (lower == QLatin1String(sensorText))
            return QString::fromLatin1(model);
    }
    return text;
}

void ParseGcfReply(InstrumentRecord& record, CalibrationDataClass& cal)
{
    const int count = StoredReplyCount(record);
    for (int i = 0; i < count; ++i) {
        const QString& line = record.ReplyLines[i];
        const QString lower = line.toLower();
        for (const GcfKey& key : GcfKeys) {
            if (lower.contains(QLatin1String(key.key))) {
                // The setter gets the lower-cased line too, so an unknown model reaches
                // DeviceTypeFromName in lower case.
                key.set(record, cal, line, lower);
                break;
            }
        }
    }
}

void ParseCclReply(const InstrumentRecord& record, CalibrationDataClass& cal, int16_t& channel)
{
    const int count = StoredReplyCount(record);
    for (int i = 0; i < count; ++i) {
        const QString& line = record.ReplyLines[i];
        // Headers are sorted out first, since a channel's name could contain one of the
        // coefficient keys.
        if (line.contains(QLatin1String("Channel")))
            channel = ParseChannelHeader(line, cal);
        else
            ParseCalCoefficientLine(line, channel, cal);
    }
}

void ParseCalCoefficientLine(const QString& line, int channel, CalibrationDataClass& cal)
{
    const qsizetype colon = line.indexOf(u':');
    // Gain lines are taken out before the key search because they carry several values, which the
    // one-value setters cannot store.
    if (line.contains(QLatin1String("' G"))) {
        ParseGainLine(line, colon, channel, cal);
        return;
    }
    for (const CoefficientKey& key : CoefficientKeys) {
        if (line.contains(QLatin1String(key.key))) {
            // Reads behind the colon because a key such as "kSigma1" holds a digit itself. A line
            // that contains none of the keys is passed over.
            key.set(cal, channel, LeadingNumber(QStringView(line).mid(colon + 1)));
            return;
        }
    }
}

void ParseCcfReply(const InstrumentRecord& record, CalibrationDataClass& cal, int16_t& channel)
{
    const int count = StoredReplyCount(record);
    for (int i = 0; i < count; ++i) {
        const QString& line = record.ReplyLines[i];
        if (line.contains(QLatin1String("Channel"))) {
            channel = ParseChannelHeader(line, cal);
        } else if (line.contains(QLatin1String("deltaLambda"))) {
            // The three configuration keys hold no digits, so the first number in the line cannot
            // come from the key.
            cal.SetbDeltaLambda(channel, RoundToInt16(FirstNumberInText(line)));
        } else if (line.contains(QLatin1String("ChEx"))) {
            cal.SetChEx(channel, RoundToInt16(FirstNumberInText(line)));
        } else if (line.contains(QLatin1String("ChRep"))) {
            cal.SetChRep(channel, RoundToInt16(FirstNumberInText(line)));
        }
    }
}
