#pragma once
// Named commands to a window's sensor. SendInstrumentCommand connects the
// window first when it has no connection, makes the command the window's
// pending command (so the input side keeps the reply lines and the reply
// dispatcher knows what to parse), clears the flag the reply will set, and
// sends the family's wire text (CommandTable.h).

#include <QString>

class WindowContext;

// Sends a command. The name is compared in upper case; where the wire text
// carries the name, it is sent as passed ("storeccl" goes out in lower case).
// Returns true when the text went out (or was queued). False when nothing was
// sent: a companion's operation holds the window's commands to a sensor
// that is not the window's own now (CompanionSensor.h; no connection is then
// offered), the window is still unconnected after the connect dialog, the
// window's sensor does not know the command, the arguments were refused, a
// start was refused, or the port is closed for a direct write. Nothing is
// then left pending, and a refused start leaves the window's state as it was.
bool SendInstrumentCommand(const QString& name, WindowContext& window, const QString& arguments = QString());

// The terminal's Enter key: the line the user typed (already sent character
// by character) becomes the pending command as typed, the response text
// starts anew, and a CR replaces whatever text was still waiting.
void SendTerminalLine(WindowContext& window, const QString& typedLine);
