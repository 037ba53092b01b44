#pragma once
// Before a sensor is started, the window must be logging: the START command
// asks PrepareStartLogging first and sends nothing unless it returns 1.
//
// Opening the log files and running the window's tick belong to the windows
// above this layer; they install both at start-up. Until then no file is
// opened and the tick is taken to run.

#include <QString>
#include <cstdint>
#include <functional>

class WindowContext;

// Opens the window's temporary raw log (when the type text, such as "raw",
// is not empty) and calibrated log (when asked), with their heads. Returns -1
// when the user would not give up the data the window holds, which then
// stay; 0 when a log asked for could not be opened (which it reports itself;
// a procedure that needs its log stops), else 1.
using OpenDataFilesFunction =
    std::function<int16_t(WindowContext& window, const QString& rawFileType, bool withCalibratedLog)>;
// Switches the window's 50 ms tick on.
using EnableWindowTickFunction = std::function<void(WindowContext& window)>;

// Each returns the function installed before; an empty one restores the
// default.
OpenDataFilesFunction InstallOpenDataFiles(OpenDataFilesFunction open);
EnableWindowTickFunction InstallEnableWindowTick(EnableWindowTickFunction enable);

// Starts new logs for the window through the installed function (the New
// File command): returns its result, or 0 when none is installed.
int16_t OpenDataFilesFor(WindowContext& window, const QString& rawFileType, bool withCalibratedLog);

// Opens the window's raw and calibrated logs unless one of them is open
// already, and switches its tick on. Returns 1 when the sensor may be
// started, -1 when the user would not give up the window's previous data.
int16_t PrepareStartLogging(WindowContext& window);
// The same for the window in a slot (0 to 5).
int16_t PrepareStartLogging(int slot);
