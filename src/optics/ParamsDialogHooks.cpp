/*
 * Keeps one set of callbacks and lets the dialogs reach them through plain functions. Each
 * function tests its callback first, since calling an empty std::function throws; without one, the
 * queries answer with an empty list or DeviceUnknown.
 */
#include "optics/ParamsDialogHooks.h"

#include <utility>

namespace {

ParamsDialogHooks installed;

} // namespace

ParamsDialogHooks InstallParamsDialogHooks(ParamsDialogHooks hooks)
{
    // Replaces the whole set at once: a member left empty in the new set is switched off, not kept
    // from the old one.
    return std::exchange(installed, std::move(hooks));
}

namespace WindowHooks {

std::vector<MainWindowInfo> WindowsInUse()
{
    return installed.windowsInUse ? installed.windowsInUse() : std::vector<MainWindowInfo>{};
}

DeviceType ActiveWindowCalDeviceType()
{
    return installed.activeWindowCalDeviceType ? installed.activeWindowCalDeviceType() : DeviceUnknown;
}

void UpdateWindowCalibration(int slot, SigmaCalUpdate update)
{
    if (installed.updateWindowCalibration)
        installed.updateWindowCalibration(slot, update);
}

void RecalculateWindow(int slot)
{
    if (installed.recalculateWindow)
        installed.recalculateWindow(slot);
}

void OpenDataFile()
{
    if (installed.openDataFile)
        installed.openDataFile();
}

} // namespace WindowHooks
