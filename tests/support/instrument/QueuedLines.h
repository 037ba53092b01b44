#pragma once
// Data lines put straight into a window's queue, as its input side queues
// them (instrument/link/DataLineQueue.h).

#include "instrument/WindowContext.h"

#include <QString>
#include <cstdint>

// A line of the window's sensor, taken by the opening of logs given (0: by
// none): it goes to the chart, and to the calibrated log when those are the
// window's open logs.
inline QueuedDataLine LineTakenBy(uint64_t logs, const QString& text)
{
    return {text, {}, false, logs};
}

// A line whose whole text the window's open logs took.
inline QueuedDataLine LineOfTheLogs(const WindowContext& window, const QString& text)
{
    return LineTakenBy(window.Record.Files.Opening, text);
}

// A line no log took (none was open, or it arrived before they opened): it
// goes to the chart alone.
inline QueuedDataLine LineOfNoLog(const QString& text)
{
    return LineTakenBy(0, text);
}
