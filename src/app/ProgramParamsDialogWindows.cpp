/*
 * Answers the parameter dialogs by looking the windows up on each call, so one opened or closed
 * meanwhile is seen at the next question. Windows are named by slot number, which the update and
 * recalculation methods turn back into a calibration record or a window. With no window to act on,
 * opening a file and recalculating do nothing.
 */
#include "app/ProgramParamsDialogWindows.h"

#include "calibration/CalibrationDataClass.h"
#include "filecommands/OpenCommands.h"
#include "filecommands/RecalculateWindow.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "instrument/WindowRegistry.h"
#include "mainwindows/MainWindowSlots.h"
#include "mainwindows/WindowQueries.h"

std::vector<MainWindowInfo> ProgramParamsDialogWindows::WindowsInUse()
{
    std::vector<MainWindowInfo> windows;
    for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
        if (!WindowInUse(slot))
            continue;
        WindowContext& window = Window(slot);
        windows.push_back({slot, window.SlotInfo.Caption, GetWindowDeviceType(window)});
    }
    return windows;
}

DeviceType ProgramParamsDialogWindows::ActiveWindowCalDeviceType()
{
    // With no active window InstInfo is not called and the answer is DeviceUnknown.
    const int active = ActiveMainFormIndex();
    return active == NoWindowSlot ? DeviceUnknown : EnsureCalibration(InstInfo(active)).DeviceType;
}

void ProgramParamsDialogWindows::UpdateWindowCalibration(int slot, SigmaCalUpdate update)
{
    CalibrationDataClass& calibration = EnsureCalibration(InstInfo(slot));
    if (update == SigmaCalUpdate::All)
        calibration.CheckAndUpdateAll();
    else
        calibration.UpdateSigmas();
}

void ProgramParamsDialogWindows::RecalculateWindow(int slot)
{
    // A slot that has gone out of use is skipped; the leading :: reaches the free function, which
    // this method's own name hides.
    if (WindowInUse(slot))
        ::RecalculateWindow(Window(slot));
}

void ProgramParamsDialogWindows::OpenDataFile()
{
    // A window that closed since it was the current one gives way to the
    // window activated last.
    int slot = CurrentWindowIndex;
    if (!WindowInUse(slot))
        slot = ActiveMainFormIndex();
    // The fallback can also find no window; then nothing opens.
    if (slot != NoWindowSlot && WindowInUse(slot))
        OpenFileCommand(Window(slot));
}

ParamsDialogWindows& MainWindowsForParamsDialogs()
{
    static ProgramParamsDialogWindows windows;
    return windows;
}
