/*
 * Turns the sensor's wording into an instrument state by two routes. A finished line runs through
 * an ordered chain of tests, and the first match sets the state. A line still arriving is searched
 * piece by piece for three messages, with the earlier find passed back in, and the find is then
 * mapped to a state.
 */
#include "instrument/link/InstrumentStatusMessages.h"

#include "util/ConversionUtils.h"

#include <algorithm>
#include <array>

namespace {

bool ContainsAny(QStringView line, std::initializer_list<QLatin1StringView> texts)
{
    return std::any_of(texts.begin(), texts.end(),
                       [line](QLatin1StringView text) { return line.contains(text); });
}

// The announced delay is the number that starts at the line's first digit
// ("starting in 30 seconds"). A number too large for the countdown leaves it
// as it was; the state still changes.
void SetStartCountdown(int16_t& countdown, QStringView lowerLine)
{
    try {
        countdown = RoundToInt16(NumberFromFirstDigit(lowerLine.toString()));
    } catch (const ConversionError&) {
    }
}

// Five commas mean at least six fields: "12.1,3,4,5,6,7" passes, but a leading space or minus sign
// fails.
bool IsDecimalDataLine(QStringView line)
{
    return !line.isEmpty() && line.front() >= u'0' && line.front() <= u'9' && line.count(u',') >= 5;
}

struct UnfinishedText {
    UnfinishedLineMessage message;
    QLatin1StringView text;
};

// Shutter rows lead, so an unfinished "opening shutter ..done" stays OpeningShutter;
// ApplyStatusMessage tests "..done" sooner and makes the finished line StateStopped.
constexpr std::array<UnfinishedText, 3> UnfinishedTexts{{
    {UnfinishedLineMessage::OpeningShutter, QLatin1StringView("opening shutter")},
    {UnfinishedLineMessage::ClosingShutter, QLatin1StringView("closing shutter")},
    {UnfinishedLineMessage::Done, QLatin1StringView("..done")},
}};

} // namespace

bool ApplyStatusMessage(InstState& state, int16_t& startCountdown, bool downloading, QStringView lowerLine)
{
    using namespace Qt::Literals::StringLiterals;
    InstState said = StateUnknown;
    // Order decides when a line holds two texts: "stopped, starting in 30 seconds" gives
    // StateStarting.
    if (ContainsAny(lowerLine, {"starting in"_L1, "starts in"_L1})) {
        said = StateStarting;
        SetStartCountdown(startCountdown, lowerLine);
    } else if (lowerLine.contains("sleeping"_L1)) {
        said = StateSleeping;
    } else if (ContainsAny(lowerLine, {"stopped"_L1, "abort"_L1, "woke"_L1, "ready"_L1})) {
        said = StateStopped;
    } else if (lowerLine.contains("turning on"_L1)) {
        said = StateWaking;
    } else if (lowerLine.contains("..done"_L1)) {
        said = StateStopped;
    } else if (lowerLine.contains("opening shutter"_L1)) {
        said = StateOpenShutter;
    } else if (lowerLine.contains("closing shutter"_L1)) {
        said = StateCloseShutter;
    } else if (IsDecimalDataLine(lowerLine)) {
        said = downloading ? StateDownloading : StateSampling;
    } else {
        return false;
    }
    state = said;
    return true;
}

UnfinishedLineMessage FindUnfinishedLineMessage(QStringView line, qsizetype from, UnfinishedLineMessage found)
{
    // Stepping back by the overlap can give a negative start, say 5 - 14 = -9, which indexOf would
    // count from the line's end.
    from = std::clamp<qsizetype>(from, 0, line.size());
    // A new "opening shutter" displaces an earlier Done, never the reverse.
    for (const UnfinishedText& row : UnfinishedTexts) {
        // The rows are in the table's order, and a row found earlier on this
        // line is still in it.
        if (row.message == found || line.indexOf(row.text, from, Qt::CaseInsensitive) >= 0)
            return row.message;
    }
    return UnfinishedLineMessage::None;
}

InstState StateOfUnfinishedLine(UnfinishedLineMessage message)
{
    switch (message) {
    case UnfinishedLineMessage::OpeningShutter:
        return StateOpenShutter;
    case UnfinishedLineMessage::ClosingShutter:
        return StateCloseShutter;
    case UnfinishedLineMessage::Done:
        return StateStopped;
    // With no default label, the compiler can warn about a message added without a state.
    case UnfinishedLineMessage::None:
        break;
    }
    return StateUnknown;
}
