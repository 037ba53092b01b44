#pragma once
// Bringing a window's display up to date after a processing parameter or its
// calibration changed: a raw file shown is loaded again and calibrated anew;
// a window that is logging, or shows a calibrated file, tells the user why
// its data stay as they are; live data are left alone.

#include <QString>
#include <functional>

void RecalculateWindow(int slot);

// Loads the raw file a window shows again, re-reading the group on display.
// Installed by the file-loading code; until then nothing is reloaded.
using RawFileReloader = std::function<void(const QString& rawFile, int slot)>;
RawFileReloader InstallRawFileReloader(RawFileReloader reloader);
