/*
 * Keeps one set of hooks for the whole program; the reference handed out sees whatever is
 * installed later.
 */
#include "app/WindowHooks.h"

namespace {

MainWindowHooks& Installed()
{
    static MainWindowHooks hooks;
    return hooks;
}

} // namespace

MainWindowHooks InstallMainWindowHooks(MainWindowHooks hooks)
{
    MainWindowHooks previous = std::move(Installed());
    Installed() = std::move(hooks);
    return previous;
}

const MainWindowHooks& InstalledWindowHooks()
{
    return Installed();
}
