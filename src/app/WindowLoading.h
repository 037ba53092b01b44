#pragma once
// The parts of a main window's loading that need no widget.

class WindowContext;

// The window starts afresh: a clean instrument record (no log
// files, no file shown, device type unknown, not connected, no calibration
// loaded, state "No Connection"), empty queues, nothing left to send, its
// sensor messages reported, and fresh plot variables (depth in metres).
void ResetWindowForLoad(WindowContext& window);

// The window's calibration: the last calibration file (CalFile) when the
// preferences recall it ("App"/"RecallLastCal" is 1, the default) and it
// still exists; otherwise an empty calibration and no calibration file.
void RecallLastCalibration(WindowContext& window);
