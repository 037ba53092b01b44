#pragma once
// Bringing a window's display up to date after a processing parameter or its
// calibration changed: a raw file shown is loaded again and calibrated anew;
// a window that is logging, or shows a calibrated file, tells the user why
// its data stay as they are; live data are left alone. A window not in use is
// left alone.

class WindowContext;

void RecalculateWindow(WindowContext& window);
