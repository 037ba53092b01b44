#pragma once
// What the command senders need from the windows above them: the connect
// dialog and the status display. The window layer installs them at
// start-up; until then a command to an unconnected window is dropped and no
// status is shown. Tests install their own. (The start of logging before
// START has hooks of its own, StartLogging.h.)

#include <functional>

struct CommandHooks {
    // Shows the connect dialog for the window, modally; the sender then looks
    // at the window's Connected flag and at DialogAnswer.
    std::function<void(int window)> showConnectDialog;
    // Refreshes the window's instrument status display (force: at once).
    std::function<void(int window, bool force)> updateInstrumentStatus;
};

// Installs the hooks; an empty member takes its default. Returns the hooks
// installed before.
CommandHooks InstallCommandHooks(CommandHooks hooks);

void ShowConnectDialogHook(int window);
// Whether a connect dialog is installed (without one a window cannot connect).
bool ConnectDialogInstalled();
void UpdateInstrumentStatusHook(int window, bool force);
