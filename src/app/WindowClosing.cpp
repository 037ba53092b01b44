#include "app/WindowClosing.h"

#include "app/WindowHooks.h"
#include "instrument/WindowContext.h"
#include "util/UserServices.h"
#include "windowregistry/MainWindowSlots.h"

namespace {

void CloseThePort(int slot)
{
    DialogAnswer = AnswerYes;
    SerialLink& link = Window(slot).Link();
    if (link.PortOpen())
        link.SetPortOpen(false);
}

} // namespace

int PrepToCloseForm(int slot)
{
    const MainWindowHooks& hooks = InstalledWindowHooks();
    if (Window(slot).HasCalWindow() && hooks.closeCalWindow && hooks.closeCalWindow(slot) == AnswerCancel)
        return AnswerCancel;
    if (hooks.closeDataFiles && hooks.closeDataFiles(slot, false) == AnswerCancel)
        return AnswerCancel;
    if (hooks.promptSaveCalChanges && hooks.promptSaveCalChanges(slot) == AnswerCancel)
        return AnswerCancel;
    if (hooks.disconnectCommand)
        hooks.disconnectCommand(slot);
    else
        CloseThePort(slot);
    return DialogAnswer;
}
