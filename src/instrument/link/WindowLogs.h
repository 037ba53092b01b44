#pragma once
// The window's two logs: the raw log of what the sensor sent and the
// calibrated log of the samples made of it.
//
// The raw log takes the received text as it arrived while it is open, once
// the window's port owner says the text is the logs' (PortOwner.h): a
// sensor that has yet to say who it is, or another sensor's, sends nothing
// into it. The calibrated log takes the sample of a data line exactly when
// the same opening of the logs took the whole of the line's text
// (QueuedDataLine::Logs): every row of it is the conversion of a line of the
// raw log, and every data line the raw log takes while both are open reaches
// it, unless the line cannot be decoded or calibrated, or the window's full
// queue dropped it (and counted it). Lines that arrived before the logs
// opened reach neither log, whatever opened them and whenever; a calibrated
// log without a raw log takes the lines that arrived while it was open.
//
// A write that fails (a full disk, a removed drive) fails with a
// message for the user, with the file's name and the reason, once for that
// log: later writes fail without one. The sensor's text is still read,
// split and plotted, and the log keeps everything written before the
// failure. The window's tick shows the message without waiting for the user
// (ShowResultMessageLater).

#include "util/OperationResult.h"

#include <QString>

class WindowContext;
struct CalibratedSample;
struct QueuedDataLine;

OperationResult WriteToRawLog(WindowContext& window, const QString& received);

// The same for the window's calibrated log and the calibrated sample of one
// of the window's queued data lines, as a data line (with beta columns when
// the backscattering preferences ask for them); nothing when the open logs
// did not take the line's text.
OperationResult WriteToCalibratedLog(WindowContext& window, const QueuedDataLine& line,
                                     const CalibratedSample& sample);
