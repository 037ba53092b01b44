#pragma once
// What the processing-parameter dialogs need of the main windows. The windows
// live above this folder, so whoever opens a dialog passes it an object that
// answers for them; the base class answers for no window at all (every
// member does nothing), which is what a dialog without windows sees.

#include "util/InstUtils.h"

#include <QString>
#include <vector>

// A main window in use, as the dialogs list and address it.
struct MainWindowInfo {
    int slot = 0;
    QString caption;
    DeviceType deviceType = DeviceUnknown; // the type of the data the window shows
};

// How far a window's calibration follows new sigma parameters: all derived
// values, or the sigma coefficients only.
enum class SigmaCalUpdate { All, SigmasOnly };

class ParamsDialogWindows {
public:
    virtual ~ParamsDialogWindows();

    // The main windows in use, slots 0 to 5 in order.
    virtual std::vector<MainWindowInfo> WindowsInUse();
    // The device type of the calibration of the main window activated last;
    // the window gets an empty calibration when it has none.
    virtual DeviceType ActiveWindowCalDeviceType();
    // Brings a window's calibration up to the sigma parameters in force; the
    // window gets an empty calibration when it has none.
    virtual void UpdateWindowCalibration(int slot, SigmaCalUpdate update);
    // Reloads what the window shows with the parameters in force (or tells
    // the user why it cannot).
    virtual void RecalculateWindow(int slot);
    // The file-open command of the window the dialogs act on.
    virtual void OpenDataFile();
};
