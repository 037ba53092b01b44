#include "app/forms/ProgramStart.h"

#include "app/AppGlobals.h"
#include "app/AppSettings.h"
#include "app/Startup.h"
#include "app/WindowHooks.h"
#include "windows/MainWindowServices.h"
#include "windows/MainWindowSlots.h"

#include <QCursor>
#include <QGuiApplication>

int StartProgram(InstanceRegistration& instance)
{
    const MainWindowHooks& hooks = InstalledWindowHooks();
    DebugMode = 0;
    InstanceNumber = instance.Register();
    if (LoadAppSettings() && hooks.showSigmaParamsDialog)
        hooks.showSigmaParamsDialog();
    const int slot = AllocateWindow();
    ShowMainWindow(slot);
    OfferReleaseNotesOnce();
    const int connectMode = ConnectOnStartupSetting();
    if (connectMode != 0 && hooks.connectOnStartup) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        hooks.connectOnStartup(connectMode);
        QGuiApplication::restoreOverrideCursor();
    }
    return slot;
}
