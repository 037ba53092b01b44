/*
 * Keeps one process-wide set of hooks, which InstallCommandHooks swaps and the other functions
 * consult; a hook that is empty is skipped.
 */
#include "instrument/commands/CommandHooks.h"

#include <utility>

namespace {

CommandHooks& Installed()
{
    // Created at the first call, so it exists even for a caller that runs during static
    // initialisation.
    static CommandHooks hooks;
    return hooks;
}

} // namespace

CommandHooks InstallCommandHooks(CommandHooks hooks)
{
    return std::exchange(Installed(), std::move(hooks));
}

void ShowConnectDialogHook(int window)
{
    // A copy: the dialog may install other hooks while it runs.
    if (const auto hook = Installed().showConnectDialog)
        hook(window);
}

bool ConnectDialogInstalled()
{
    return static_cast<bool>(Installed().showConnectDialog);
}

void UpdateInstrumentStatusHook(int window, bool force)
{
    if (const auto hook = Installed().updateInstrumentStatus)
        hook(window, force);
}
