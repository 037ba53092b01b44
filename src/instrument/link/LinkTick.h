#pragma once
// The link's part of a main window's 50 ms tick, run by the app's tick and by
// the tests' tick alike. In this order:
//   - while the port is open: the sensor's input is read (logged to the raw
//     log and dispatched to the queues, SerialInput.h), the reply to the
//     pending command is parsed, the terminal is refreshed, and the head of
//     the text waiting for the sensor is sent at the sensor's pace;
//   - then the caller's own steps of the tick run (betweenSteps);
//   - then the queued lines: a window that shows a file leaves them; in
//     download mode they are calibrated into the calibrated log; otherwise,
//     with a calibration loaded, they wait for the live-line stage.
//
// Every step is guarded on its own (RunGuarded): a step that fails is
// abandoned and the next one runs; a condition whose test fails counts as
// met. A result with a message (a raw or calibrated log that could not be
// written, a calibration image that could not be loaded) goes to `tell` as it
// comes, for the caller to show.

#include "util/OperationResult.h"

#include <functional>

class WindowContext;

using TickResultSink = std::function<void(const OperationResult&)>;

// Runs the link's part of one tick (see above). True when the queued lines
// are for the live-line stage, which the caller runs next.
bool RunLinkTick(WindowContext& window, const TickResultSink& tell,
                 const std::function<void()>& betweenSteps);

// Sends the head of the window's waiting text: as many characters as the
// sensor takes per tick (one while it sleeps), and stamps LastCommandTime
// when the text runs out. What the link refuses stays waiting.
void SendOutgoingText(WindowContext& window);

// Download mode: every line queued when it starts is decoded and calibrated
// with the window's calibration (an empty one when it has none) and appended
// to the calibrated log; without an open calibrated log the queue is emptied.
// A line that cannot be decoded or calibrated is dropped; the result of each
// write goes to `tell`.
void LogDownloadedLines(WindowContext& window, const TickResultSink& tell);
