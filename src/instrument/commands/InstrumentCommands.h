#pragma once
// The commands a main window gives its sensor: disconnect (offering first to
// stop the sensor's logging or to put it to sleep), start, stop, start/stop
// and sleep. Each acts on the window's own slot; the disconnect leaves
// DialogAnswer at -1 when the user cancelled, so that closing the window or
// the program stops too.

class QObject;
class WindowContext;

// How long the disconnect waits for the sensor to confirm STOP or SETSLEEP.
inline constexpr int StateConfirmTimeoutMs = 3000;

// Offers to stop a logging Fathra/Nerio sensor (or a sleeping one's logging),
// or to put any other sensor to sleep, then closes the port. The questions
// are centred on owner. Nothing happens, with DialogAnswer 1, when the port
// is closed already.
void DisconnectCommand(WindowContext& window, QObject* owner = nullptr);

// Starts the sensor; an unconnected window shows the connect dialog until it
// is connected or the dialog is cancelled (then nothing is sent).
void StartCommand(WindowContext& window);
void StopCommand(WindowContext& window);
// Start when the window offers Start, otherwise Stop.
void StartStopCommand(WindowContext& window);
void SleepCommand(WindowContext& window);
