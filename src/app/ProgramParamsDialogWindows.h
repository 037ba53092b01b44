#pragma once
// The main windows as the processing-parameter dialogs see them: the windows
// in use with their titles, the calibration of the window activated last,
// and the recalculation and file-open command of a window. Holds no state:
// one object serves every dialog, also a modeless one that outlives its
// opener's call.

#include "optics/ParamsDialogWindows.h"

class ProgramParamsDialogWindows final : public ParamsDialogWindows {
public:
    std::vector<MainWindowInfo> WindowsInUse() override;
    DeviceType ActiveWindowCalDeviceType() override;
    void UpdateWindowCalibration(int slot, SigmaCalUpdate update) override;
    void RecalculateWindow(int slot) override;
    // Open... of the window the single dialogs act on (CurrentWindowIndex, or
    // the window activated last when that one has closed).
    void OpenDataFile() override;
};

// The program's main windows, for whoever opens a parameter dialog.
ParamsDialogWindows& MainWindowsForParamsDialogs();
