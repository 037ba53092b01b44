#pragma once
// The window's two logs: the raw log of what the sensor sent and the
// calibrated log of the samples made of it.
//
// The raw log takes the received text as it arrived while it is open, once
// the window's port owner says the text is the logs' (PortOwner.h): a
// sensor that has yet to say who it is, or another sensor's, sends nothing
// into it. A write that fails (a full disk, a removed drive) fails with a
// message for the user, with the file's name and the reason, once for that
// log: later writes fail without one. The sensor's text is still read,
// split and plotted, and the log keeps everything written before the
// failure. The window's tick shows the message without waiting for the user
// (ShowResultMessageLater).

#include "util/OperationResult.h"

#include <QString>

class WindowContext;
struct CalibratedSample;

OperationResult WriteToRawLog(WindowContext& window, const QString& received);

// The same for the window's calibrated log and one calibrated sample of the
// window's sensor, as a data line (with beta columns when the
// backscattering preferences ask for them).
OperationResult WriteToCalibratedLog(WindowContext& window, const CalibratedSample& sample);
