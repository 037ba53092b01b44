#include "instrument/link/LineDispatch.h"

#include "instrument/WindowContext.h"
#include "processing/LineTypes.h"
#include "util/DateUtils.h"
#include "util/SteadyClock.h"

#include <QDateTime>
#include <array>

namespace {

// What a line of each type does besides reaching the terminal. Mu-curve lines
// (10, 12) exist only in files; housekeeping ("*H") and Corvo auxiliary
// ("*I") lines only mark the time of the last data.
struct LineEffects {
    bool queued;         // reaches the window's queue
    bool marksDataTime;  // LastDataTime := now (the line carries a supply voltage)
    bool countsDownload; // counts as a downloaded line while a cast downloads
    bool clearsResponse; // the terminal's response text starts anew
};

constexpr LineEffects Data{true, false, true, true};
constexpr LineEffects DataWithVoltage{true, true, true, true};
constexpr LineEffects Status{true, true, false, true};
constexpr LineEffects TimeOnly{false, true, false, true};
constexpr LineEffects Nothing{false, false, false, false};

constexpr std::array<LineEffects, 21> EffectsByType{
    Nothing,         // 0 not data
    Data,            // 1 *D
    Data,            // 2 *T
    TimeOnly,        // 3 *H
    Status,          // 4 *V
    Data,            // 5 *A
    Data,            // 6 *C
    TimeOnly,        // 7 *I
    Data,            // 8 Corvo decimal, short
    DataWithVoltage, // 9 Corvo decimal, long
    Nothing,         // 10 Corvo decimal with distance
    Status,          // 11 Lumivane decimal
    Nothing,         // 12 Lumivane decimal with distance
    DataWithVoltage, // 13 Nerio long, 2 channels
    DataWithVoltage, // 14
    DataWithVoltage, // 15
    DataWithVoltage, // 16
    Data,            // 17 Nerio short, 2 channels
    Data,            // 18
    Data,            // 19
    Data,            // 20
};

const LineEffects& EffectsOf(LineType type)
{
    const auto index = static_cast<size_t>(type);
    return index < EffectsByType.size() ? EffectsByType[index] : Nothing;
}

} // namespace

void DispatchInstrumentLine(WindowContext& window, const QString& line)
{
    window.TerminalQueue.Add(line);
    const LineEffects& effects = EffectsOf(GetLineType(line));
    InstrumentRecord& record = window.Record;
    if (effects.queued && window.Queue.Add(line))
        ++window.InputCounters.DroppedDataLines;
    if (effects.marksDataTime) {
        record.LastDataTime = DateTimeToDayNumber(QDateTime::currentDateTime());
        record.LastDataClockMs = SteadyClockMs();
    }
    if (effects.countsDownload && record.Downloading)
        ++record.DownloadLineCount;
    if (effects.clearsResponse)
        record.ResponseText.clear();
}

void DispatchInstrumentLine(int slot, const QString& line)
{
    DispatchInstrumentLine(Window(slot), line);
}
