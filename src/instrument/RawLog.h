#pragma once
// The window's raw log takes every received byte as it arrived while it is
// open. A write that fails (a full disk, a removed drive) is told to the user
// once for that log, with the file's name and the reason; the sensor's text
// is still read, split and plotted, and the log keeps everything written
// before the failure.

#include <QString>

class WindowContext;
struct CalibratedSample;

void WriteToRawLog(WindowContext& window, const QString& received);

// The same for the window's calibrated log and one calibrated sample of the
// window's sensor, as a data line (with beta columns when the
// backscattering preferences ask for them).
void WriteToCalibratedLog(WindowContext& window, const CalibratedSample& sample);
