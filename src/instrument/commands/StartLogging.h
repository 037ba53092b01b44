#pragma once
// Before a sensor is started, the window must be logging: the START command
// asks PrepareStartLogging first and sends nothing unless it returns 1.
//
// Opening the log files and running the window's tick belong to the window
// on screen (WindowView.h); without one no file is opened and the tick is
// taken to run.

#include <QString>
#include <cstdint>

class WindowContext;

// Starts new logs for the window through its view (the New File command):
// returns WindowView::OpenLogs's answer.
int16_t OpenDataFilesFor(WindowContext& window, const QString& rawFileType, bool withCalibratedLog);

// Opens the window's raw and calibrated logs unless one of them is open
// already, and switches its tick on. Returns 1 when the sensor may be
// started, -1 when the user would not give up the window's previous data.
int16_t PrepareStartLogging(WindowContext& window);
