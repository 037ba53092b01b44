#include "app/forms/ProgramStart.h"

#include "app/AppGlobals.h"
#include "app/AppSettings.h"
#include "app/Startup.h"
#include "app/WindowHooks.h"
#include "app/forms/AboutVarkonLabs.h"
#include "util/ProgramFolders.h"
#include "util/UserServices.h"
#include "windowregistry/MainWindowServices.h"
#include "windowregistry/MainWindowSlots.h"

#include <QCoreApplication>

int StartProgram(InstanceRegistration& instance)
{
    const MainWindowHooks& hooks = InstalledWindowHooks();
    DebugMode = 0;
    // The about box stands as the splash while the program starts.
    ShowAboutBox();
    QCoreApplication::processEvents();
    InstanceNumber = instance.Register();
    PrevInstance = instance.AnotherCopyRunning();
    const AppSettingsLoad settings = LoadAppSettings();
    ShowResultMessage(settings.firstRun);
    ShowResultMessage(settings.sigmaFiles);
    if (!settings.sigmaFiles && hooks.showSigmaParamsDialog)
        hooks.showSigmaParamsDialog();
    const int slot = AllocateWindow();
    ShowMainWindow(slot);
    ShowResultMessage(OfferReleaseNotesOnce());
    const int connectMode = ConnectOnStartupSetting();
    if (connectMode != 0 && hooks.connectOnStartup) {
        // The connect dialog is seen alone, with its Stop button usable: no
        // busy pointer over it.
        UnloadAboutBox();
        hooks.connectOnStartup(connectMode);
    }
    UnloadAboutBox();
    return slot;
}
