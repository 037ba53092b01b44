#pragma once
// The input side of a main window's sensor link, run first in each 50 ms tick
// of a window whose port is open. It reads everything the sensor sent since
// the last tick and, in this order:
//   - logs it verbatim to the window's raw log while one is open and the
//     text is the logs' (text no sensor of the logs' has claimed waits or is
//     dropped, as the window's port owner says: PortOwner.h);
//   - hands it to the XMODEM receiver while a calibration image arrives, or
//     collects it as the reply to a calibration upload ("LOADCFG"), and then
//     does nothing more with it;
//   - splits it into lines at CR (one LF at the start of a line is dropped);
//     a line of a port nobody is on goes to the terminal only. Every other
//     line moves the instrument state as the sensor's messages say (the
//     window's own state only while it is the window's sensor; any other
//     device's moves the reading the probe takes of it: ProbeReading.h),
//     shows its "!" messages, and is dispatched to the terminal's and the
//     window's queues (LineDispatch.h);
//   - keeps the lines of the reply to the pending command for the reply
//     parsers.
// The result is the raw log's write (WindowLogs.h): its message is for the
// window's tick to show.
// A line split over several ticks waits in InputBuffer until its CR arrives.
// Received text that never ends a line is kept only up to ReceivedTextCap
// (the newest text), and each tick searches only what is new, so it neither
// grows without bound nor slows the tick.

#include "instrument/InstState.h"
#include "util/OperationResult.h"

class WindowContext;

OperationResult ProcessSerialInput(WindowContext& window);

// What the device on the window's port is doing as its lines say: the
// probe's reading of it while an attempt probes it or it said who it is
// without being the window's sensor; else the window's state. The pacing of
// what is sent follows it (one character a tick to a sleeping device).
InstState DeviceStateOnPort(const WindowContext& window);
