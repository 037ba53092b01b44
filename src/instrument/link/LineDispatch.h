#pragma once
// Where each line of a port someone is on goes: every line to the window's
// terminal, marked as the window's sensor's or not (PortOwner.h), data lines
// also to the window's own queue, which its tick decodes and plots unless
// they wait for their sensor to be known. A data line of the window's sensor
// also marks when data last arrived; a line counts towards a cast being
// downloaded and clears the terminal's response text, as its line type says
// (processing/LineTypes.h).

#include "instrument/link/DataLineQueue.h"

#include <QString>

class WindowContext;

// Hands one finished line (without its CR) to the window's queues, with
// where its text lies in what the port received (none for a line that was
// not received: no log took it). When the window's queue is full its oldest
// line is dropped and counted in the window's
// InputCounters.DroppedDataLines, so a display that falls behind the sensor
// can say so.
void DispatchInstrumentLine(WindowContext& window, const QString& line, const ReceivedSpan& span = {});
