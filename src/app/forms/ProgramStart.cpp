#include "app/forms/ProgramStart.h"

#include "app/AppGlobals.h"
#include "app/AppSettings.h"
#include "app/InstanceRegistration.h"
#include "app/ProgramParamsDialogWindows.h"
#include "app/Startup.h"
#include "app/forms/AboutVarkonLabs.h"
#include "app/forms/MainForm.h"
#include "app/forms/ProgramIcon.h"
#include "filecommands/LogRecovery.h"
#include "filecommands/forms/SaveErrorAlert.h"
#include "instdialogs/forms/ConnectForm.h"
#include "mainwindows/MainWindowServices.h"
#include "mainwindows/MainWindowSlots.h"
#include "optics/forms/SigmaParamsForm.h"
#include "util/ProgramFolders.h"
#include "util/UserServices.h"

#include <QCoreApplication>

namespace {

// The first window connects at start-up as the preferences ask: mode 1 with
// the connect dialog's stored port and baud rate, any other by searching.
// The dialog shows while the attempt runs, so its status line tells how far
// a search got and its Stop button ends it; it goes with the attempt.
void ConnectOnStartup(int mode)
{
    ConnectForm form(Window(0), MainFormOf(0));
    form.show();
    if (mode == 1)
        form.ConnectClicked();
    else
        form.SearchClicked();
}

// The first start's note comes after the about box, not on top of it.
void ShowFirstRunNote(const OperationResult& result)
{
    if (result.message.isEmpty())
        return;
    UnloadAboutBox();
    ShowResultMessage(result);
}

// What taking the instance number found, each told once and after the
// about box: a temporary folder that could not be written, and the logs of a
// run that ended without closing them, with the folder they are recovered in.
void ShowRegistrationNotices(InstanceRegistration& instance)
{
    if (!instance.TempFolderNotice().isEmpty()) {
        UnloadAboutBox();
        ShowErrorMessage(instance.TempFolderNotice());
    }
    if (!instance.RecoveredLogs().isEmpty()) {
        UnloadAboutBox();
        ShowTempFolderNotice(QStringLiteral("Recovered Logs"), RecoveredLogsNotice(instance.RecoveredLogs()),
                             instance.Folder(), nullptr);
        // Only now: a copy that ends while the notice shows leaves them to
        // be told at the next start.
        instance.RecoveredLogsTold();
    }
}

} // namespace

int StartProgram(InstanceRegistration& instance)
{
    DebugMode = 0;
    // Before the first window, so the splash and every window carry it.
    SetProgramIcon();
    // The about box stands as the splash while the program starts.
    ShowAboutBox();
    QCoreApplication::processEvents();
    InstanceNumber = instance.Register();
    PrevInstance = instance.AnotherCopyRunning();
    ShowRegistrationNotices(instance);
    const AppSettingsLoad settings = LoadAppSettings();
    ShowFirstRunNote(settings.firstRun);
    ShowResultMessage(settings.sigmaFiles);
    // A table file the sigma correction names is missing: the user sees
    // the parameters to mend them.
    if (!settings.sigmaFiles)
        ShowSigmaParamsDialog(MainWindowsForParamsDialogs(), MainFormOf(ActiveMainFormIndex()));
    const int slot = AllocateWindow();
    ShowMainWindow(slot);
    ShowResultMessage(OfferReleaseNotesOnce());
    const int connectMode = ConnectOnStartupSetting();
    if (connectMode != 0) {
        // The connect dialog is seen alone, with its Stop button usable: no
        // busy pointer over it.
        UnloadAboutBox();
        ConnectOnStartup(connectMode);
    }
    UnloadAboutBox();
    return slot;
}
