#pragma once
// The window's raw log takes every received byte as it arrived while it is
// open. A write that fails (a full disk, a removed drive) is told to the user
// once for that log, with the file's name and the reason; the sensor's text
// is still read, split and plotted, and the log keeps everything written
// before the failure.

#include <QString>

class WindowContext;

void WriteToRawLog(WindowContext& window, const QString& received);
