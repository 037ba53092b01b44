#pragma once
// Where each line the sensor sends goes: every line to the window's terminal,
// data lines also to the window's own queue, which its tick decodes and plots.
// A line of the sensor's output also marks when data last arrived, counts
// towards a cast being downloaded and clears the terminal's response text, as
// its line type says (processing/LineTypes.h).

#include <QString>

class WindowContext;

// Hands one finished line (without its CR) to the window's queues. When the
// window's queue is full its oldest line is dropped and counted in the
// window's InputCounters.DroppedDataLines, so a display that falls behind the
// sensor can say so.
void DispatchInstrumentLine(WindowContext& window, const QString& line);
