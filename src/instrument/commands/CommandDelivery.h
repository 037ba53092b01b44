#pragma once
// The three doors through which text leaves for a sensor. Text appended to a
// window's outgoing text is sent a few characters per 50 ms tick, so a slow
// sensor does not lose characters; a replace drops whatever was still waiting
// (the wake-up, a download request, setting the clock, a baud change); a
// direct write goes into the window's serial link in one piece and overtakes
// anything waiting.

#include <QString>

class WindowContext;

// Appends the text to the window's outgoing text; nothing while a
// companion's operation holds the window's commands to a sensor that is not
// the window's own now (CompanionSensor.h).
void QueueToInstrument(WindowContext& window, const QString& text);

// Puts the text in place of the window's outgoing text.
void ReplaceOutgoingText(WindowContext& window, const QString& text);

// Writes the text straight into the window's serial link. False, with
// nothing written, when the port is not open.
bool WriteToInstrument(WindowContext& window, const QString& text);
