#pragma once
// The window's two logs: the raw log of what the sensor sent and the
// calibrated log of the samples made of it.
//
// The raw log takes every received byte as it arrived while it is
// open. A write that fails (a full disk, a removed drive) fails with a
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

// A connection attempt in a window whose logs are open does not yet know
// whether the sensor that answers is the one the logs belong to. Until it
// does, nothing that arrives reaches the logs: the received text waits, and
// so do the data lines in the window's queue (the tick leaves them there).
// What waited reaches the logs only when their own sensor answers; however
// else the attempt ends (nobody answered, Stop, a refusal), the logs and
// their unsaved-data state stay exactly as they were.
// Holding starts only while a log is open; a window without logs is left
// as it is. A hold left by an earlier attempt (LogInputHold::Unidentified)
// ends here, with what it kept back.
void HoldLogInput(WindowContext& window);
// The logs' own sensor answered: what waited goes to the raw log as it would
// have gone there on arrival, and the data lines go on. The result is the
// raw log's, as WriteToRawLog's.
OperationResult ReleaseLogInput(WindowContext& window);
// Another sensor answered: what waited is dropped, and whatever arrives
// until the hold ends is dropped too (the data lines when it ends), so that
// none of it reaches the logs.
void DropLogInput(WindowContext& window);
// The attempt is over. What still waits is dropped with the data lines: no
// sensor the logs may take it from answered. While the port stays open
// without one (a search that found nothing), what it sends goes on being
// dropped (LogInputHold::Unidentified).
void EndLogInputHold(WindowContext& window);
// The window's port closed, or the user named the sensor on it (a port opened
// without identification): a hold left by an attempt that identified nobody
// ends, with the data lines it kept back.
void EndUnidentifiedInput(WindowContext& window);
// Whether the window's data lines wait (the tick does not take them).
bool LogInputHeld(const WindowContext& window);
// Whether what the port sends now goes to the window's open logs.
bool LogsTakeInput(const WindowContext& window);
