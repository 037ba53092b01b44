#include "app/forms/ProgramHooks.h"

#include "app/AppGlobals.h"
#include "app/ProgramParamsDialogWindows.h"
#include "app/WindowHooks.h"
#include "app/WindowTick.h"
#include "app/forms/MainForm.h"
#include "calprocedures/forms/CalMasterForm.h"
#include "calview/WindowCalCommands.h"
#include "chart/ChannelColors.h"
#include "chart/ChannelLegend.h"
#include "chart/ChartSetup.h"
#include "chart/GraphDefaults.h"
#include "chart/GraphSettings.h"
#include "chart/LiveLines.h"
#include "chart/PlotAxes.h"
#include "chart/PlotWindowControls.h"
#include "filecommands/FileLoadGuard.h"
#include "filecommands/FileLoaders.h"
#include "filecommands/LogFiles.h"
#include "filecommands/forms/SaveErrorAlert.h"
#include "graphui/forms/SpectrumGraphForm.h"
#include "instdialogs/ConnectQuestions.h"
#include "instdialogs/DisconnectCommand.h"
#include "instdialogs/forms/CalReminderForm.h"
#include "instdialogs/forms/ConnectForm.h"
#include "instdialogs/forms/InstStatusForm.h"
#include "instdialogs/forms/TermulatorForm.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/InstrumentCommands.h"
#include "instrument/commands/InstrumentStatus.h"
#include "instrument/commands/ReplyDispatcher.h"
#include "instrument/connection/CalReminder.h"
#include "instrument/connection/ConnectionMenus.h"
#include "optics/forms/SigmaParamsForm.h"
#include "util/UserServices.h"
#include "windowregistry/MainWindowSlots.h"
#include "windowregistry/WindowMenu.h"
#include "windowregistry/WindowQueries.h"
#include "windowregistry/WindowTitles.h"

#include <QAction>

namespace {

// The window's status display, titles and the menus that follow its
// connection.
void UpdateWindowConnectionMenus(int slot)
{
    UpdateConnectionMenus(Window(slot));
}

CalMasterForm* CalDialogOf(int slot)
{
    return qobject_cast<CalMasterForm*>(Window(slot).Companions.CalDialog.data());
}

// The Window menu's "   Calibration" brings the window's dialog forward.
void ShowCalDialogOf(int slot)
{
    if (CalMasterForm* dialog = CalDialogOf(slot)) {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
}

// The window's calibration dialog closes with the window, after it asked
// about a running procedure and unsaved data.
void InstallCalDialogHooks(MainWindowHooks& hooks)
{
    hooks.closeCalWindow = [](int slot) {
        CalMasterForm* dialog = CalDialogOf(slot);
        if (!dialog)
            return int(AnswerYes);
        if (dialog->PrepToClose() != AnswerYes)
            return int(AnswerCancel);
        dialog->Unload();
        return int(AnswerYes);
    };
}

// The first window connects at start-up as the preferences ask: mode 1 with
// the connect dialog's stored port and baud rate, any other by searching.
// The dialog shows while the attempt runs, so its status line tells how far
// a search got and its Stop button ends it; it goes with the attempt.
void ConnectOnStartup(int mode)
{
    ConnectForm form(0, MainFormOf(0));
    form.show();
    if (mode == 1)
        form.ConnectClicked();
    else
        form.SearchClicked();
}

// The instrument state display on the main windows, refreshed by every tick
// and by every command that changes the state.
void InstallInstrumentStatusDisplay(MainWindowHooks& hooks)
{
    hooks.updateInstrumentStatus = [](int slot, bool force) { UpdateInstrumentStatus(slot, force); };
    hooks.disconnectCommand = [](int slot) { DisconnectCommand(Window(slot), MainFormOf(slot)); };
}

// The new window shows the plot mode it took over in its Graph menu.
void CopyGraphSettingsToWindow(int fromSlot, int toSlot)
{
    CopyGraphSettings(fromSlot, toSlot);
    MainForm* form = MainFormOf(toSlot);
    if (!form)
        return;
    const PlotState& plot = Window(toSlot).Plot;
    form->MenuItem(QStringLiteral("Vs_Depth_menu"))->setChecked(plot.VsDepth);
    form->MenuItem(QStringLiteral("Vs_Time_menu"))->setChecked(plot.VsTime);
    form->MenuItem(QStringLiteral("Turo_menu"))->setChecked(plot.TuroView);
}

} // namespace

void InstallProgramWindowHooks()
{
    InstallCalReminderPresenter(ShowCalReminderForm);
    MainWindowHooks hooks;
    hooks.showSigmaParamsDialog = [] {
        ShowSigmaParamsDialog(MainWindowsForParamsDialogs(), MainFormOf(ActiveMainFormIndex()));
    };
    hooks.liveLines = [](int slot) { RunLiveLines(Window(slot)); };
    hooks.setUpChartForInstrument = [](int slot) { SetUpChartForInstrument(slot); };
    hooks.vsTimeCommand = [](int slot) { VsTimeCommand(slot); };
    hooks.processCommandReply = [](int slot) { ProcessCommandReply(Window(slot)); };
    hooks.loadCalFileForWindow = [](const QString& path, int slot, bool setType) {
        ShowResultMessage(LoadCalFileForWindow(path, slot, setType));
    };
    hooks.promptSaveCalChanges = PromptSaveCalChanges;
    InstallInstrumentStatusDisplay(hooks);
    hooks.updateConnectionMenus = UpdateWindowConnectionMenus;
    hooks.connectOnStartup = ConnectOnStartup;
    hooks.applyGraphDefaults = ApplyGraphDefaults;
    hooks.loadChannelColors = LoadChannelColors;
    hooks.copyGraphSettings = CopyGraphSettingsToWindow;
    // Closing a window stops a file it is loading, then closes its files.
    hooks.closeDataFiles = [](int slot, bool force) {
        StopFileLoad(Window(slot));
        return int(CloseDataFiles(slot, force));
    };
    InstallCalDialogHooks(hooks);
    hooks.updateTerminal = [](int slot) {
        if (TermulatorForm* terminal = TerminalOf(Window(slot)))
            terminal->Refresh();
    };
    hooks.showSpectrumWindow = [](int slot, bool create) { ShowSpectrumWindow(Window(slot), create); };
    hooks.placeSpectrumWindow = [](int slot, const QRect& place) {
        PlaceSpectrumWindow(Window(slot), place);
    };
    hooks.showCompanionWindow = [](int slot, int target) {
        if (target == int(WindowMenuTarget::SpectrumWindow))
            ShowSpectrumWindow(Window(slot), false);
        else if (target == int(WindowMenuTarget::CalibrationDialog))
            ShowCalDialogOf(slot);
    };
    InstallMainWindowHooks(std::move(hooks));
}
