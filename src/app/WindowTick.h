#pragma once
// The acquisition tick of a main window, every 50 ms, connected or not,
// showing live data or a file. It takes a lost connection first; then the
// link's part of the tick runs (instrument/link/LinkTick.h): while the port
// is open it reads the sensor's input, parses the replies to the pending
// command, refreshes the terminal and sends the next few characters of the
// text waiting for the sensor; then the tick starts its extremes afresh and
// refreshes the state display. A window that shows a file stops there; in
// download mode the queued lines are calibrated into the calibrated log;
// otherwise, with a calibration loaded, the live-line stage takes the queued
// lines and plots them.
//
// Every step is guarded on its own (RunGuarded): a step that fails is
// abandoned and the next one runs; a condition whose test fails counts as
// met. The tick never stops; a failure is told once (the same failure again
// is not shown every 50 ms), after the tick, never from inside it.
//
// A tick never runs inside itself: when a step waits (a question, a modal
// dialog, a wait for the sensor), the program keeps running and the other
// windows' ticks with it, but this window's next tick only begins once the
// step has returned.

#include <QObject>
#include <QTimer>

class WindowContext;

constexpr int TickIntervalMs = 50;

// One tick of a window (by its object, or by slot for the tests); returns
// at once while a tick of that window is running.
void RunWindowTick(WindowContext& window);
void RunWindowTick(int slot);
bool IsWindowTickRunning(int slot);

// The live lines of a tick: the window's line path takes as many queued lines
// as its chart takes (decoded, calibrated, logged), the chart plots them, and
// a calibrated log that failed is told once the tick is over.
void RunLiveLines(WindowContext& window);

// A main window's 50 ms timer ("ProcessSerialInputTimer"). It starts when
// the window has loaded and stops when the window goes.
class AcquisitionTimer : public QTimer {
    Q_OBJECT
public:
    AcquisitionTimer(WindowContext& window, QObject* parent);
};
