#pragma once
// The main windows as the parameter dialogs see them, scripted by a test:
// which windows are in use, the calibration type of the active one, and a
// record of what the dialogs asked of them.

#include "optics/ParamsDialogWindows.h"

#include <QStringList>

class FakeWindows : public ParamsDialogWindows {
public:
    std::vector<MainWindowInfo> WindowsInUse() override { return windows; }
    DeviceType ActiveWindowCalDeviceType() override { return activeCalType; }
    void UpdateWindowCalibration(int slot, SigmaCalUpdate update) override
    {
        calls
            << QStringLiteral("update %1 %2").arg(slot).arg(update == SigmaCalUpdate::All ? "all" : "sigmas");
    }
    void RecalculateWindow(int slot) override { calls << QStringLiteral("recalculate %1").arg(slot); }
    void OpenDataFile() override { calls << QStringLiteral("open data file"); }

    std::vector<MainWindowInfo> windows;
    DeviceType activeCalType = DeviceUnknown;
    QStringList calls;
};
