#pragma once
// The main windows as the parameter dialogs see them, scripted by a test:
// which windows are in use, the calibration type of the active one, and a
// record of what the dialogs asked of them.

#include "optics/ParamsDialogHooks.h"

#include <QStringList>

class FakeWindows {
public:
    FakeWindows()
    {
        ParamsDialogHooks hooks;
        hooks.windowsInUse = [this] { return windows; };
        hooks.activeWindowCalDeviceType = [this] { return activeCalType; };
        hooks.updateWindowCalibration = [this](int slot, SigmaCalUpdate update) {
            calls << QStringLiteral("update %1 %2")
                         .arg(slot)
                         .arg(update == SigmaCalUpdate::All ? "all" : "sigmas");
        };
        hooks.recalculateWindow = [this](int slot) { calls << QStringLiteral("recalculate %1").arg(slot); };
        hooks.openDataFile = [this] { calls << QStringLiteral("open data file"); };
        m_previous = InstallParamsDialogHooks(std::move(hooks));
    }
    ~FakeWindows() { InstallParamsDialogHooks(std::move(m_previous)); }
    FakeWindows(const FakeWindows&) = delete;
    FakeWindows& operator=(const FakeWindows&) = delete;

    std::vector<MainWindowInfo> windows;
    DeviceType activeCalType = DeviceUnknown;
    QStringList calls;

private:
    ParamsDialogHooks m_previous;
};
