/*
 * Stands in for the main windows where a dialog has none: the queries return empty or unknown, the
 * commands change nothing.
 */
#include "optics/ParamsDialogWindows.h"

ParamsDialogWindows::~ParamsDialogWindows() = default;

std::vector<MainWindowInfo> ParamsDialogWindows::WindowsInUse()
{
    return {};
}

DeviceType ParamsDialogWindows::ActiveWindowCalDeviceType()
{
    return DeviceUnknown;
}

void ParamsDialogWindows::UpdateWindowCalibration(int, SigmaCalUpdate) {}

void ParamsDialogWindows::RecalculateWindow(int) {}

void ParamsDialogWindows::OpenDataFile() {}
