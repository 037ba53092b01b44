#include "app/forms/ProgramHooks.h"

#include "app/WindowHooks.h"
#include "app/forms/MainForm.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/ReplyDispatcher.h"
#include "instrument/StartLogging.h"
#include "instrument/WindowContext.h"
#include "optics/ParamsDialogHooks.h"
#include "optics/forms/SigmaParamsForm.h"
#include "windows/MainWindowSlots.h"
#include "windows/RecalculateWindow.h"
#include "windows/WindowQueries.h"

namespace {

// What the processing-parameter dialogs ask of the windows.
void InstallParamsDialogWindows()
{
    ParamsDialogHooks hooks;
    hooks.windowsInUse = [] {
        std::vector<MainWindowInfo> windows;
        for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
            if (WindowInUse(slot))
                windows.push_back({slot, MainWindowSlotInfo(slot).Caption, GetWindowDeviceType(slot)});
        }
        return windows;
    };
    hooks.activeWindowCalDeviceType = []() -> DeviceType {
        const int active = ActiveMainFormIndex();
        return active == NoWindowSlot ? DeviceUnknown : EnsureCalibration(InstInfo(active)).DeviceType;
    };
    hooks.updateWindowCalibration = [](int slot, SigmaCalUpdate update) {
        CalibrationDataClass& calibration = EnsureCalibration(InstInfo(slot));
        if (update == SigmaCalUpdate::All)
            calibration.CheckAndUpdateAll();
        else
            calibration.UpdateSigmas();
    };
    hooks.recalculateWindow = [](int slot) { RecalculateWindow(slot); };
    InstallParamsDialogHooks(std::move(hooks));
}

} // namespace

void InstallProgramWindowHooks()
{
    InstallParamsDialogWindows();
    InstallEnableWindowTick([](WindowContext& window) {
        if (MainForm* form = MainFormOf(window.Slot()))
            form->EnableTick();
    });
    MainWindowHooks hooks;
    hooks.showSigmaParamsDialog = [] { ShowSigmaParamsDialog(MainFormOf(ActiveMainFormIndex())); };
    hooks.processCommandReply = [](int slot) { ProcessCommandReply(Window(slot)); };
    // Still to come: the state display,
    // the terminal, the live lines, the log files, the connection and the
    // calibration of a window each add their hooks here as they arrive.
    InstallMainWindowHooks(std::move(hooks));
}
