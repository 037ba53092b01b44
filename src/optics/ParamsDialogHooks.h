#pragma once
// What the processing-parameter dialogs need of the main windows. The windows
// live above this folder, so their layer installs these hooks at start-up;
// until then (and in tests that install none) every hook does nothing and the
// dialogs see no window.

#include "util/InstUtils.h"

#include <QString>
#include <functional>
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

struct ParamsDialogHooks {
    // The main windows in use, slots 0 to 5 in order.
    std::function<std::vector<MainWindowInfo>()> windowsInUse;
    // The device type of the calibration of the main window activated last;
    // the window gets an empty calibration when it has none.
    std::function<DeviceType()> activeWindowCalDeviceType;
    // Brings a window's calibration up to the sigma parameters in force; the
    // window gets an empty calibration when it has none.
    std::function<void(int slot, SigmaCalUpdate update)> updateWindowCalibration;
    // Reloads what the window shows with the parameters in force (or tells
    // the user why it cannot).
    std::function<void(int slot)> recalculateWindow;
    // The file-open command of the window the dialogs act on.
    std::function<void()> openDataFile;
};

// Installs the hooks; an empty member does nothing. Returns the ones before.
ParamsDialogHooks InstallParamsDialogHooks(ParamsDialogHooks hooks);

// The hooks as the dialogs call them.
namespace WindowHooks {
std::vector<MainWindowInfo> WindowsInUse();
DeviceType ActiveWindowCalDeviceType();
void UpdateWindowCalibration(int slot, SigmaCalUpdate update);
void RecalculateWindow(int slot);
void OpenDataFile();
} // namespace WindowHooks
