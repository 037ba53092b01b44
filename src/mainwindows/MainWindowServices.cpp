/*
 * Forwards requests about main windows to one installed implementation, held in a file-level
 * pointer. With nothing installed, allocation yields NoWindowSlot, the visibility query yields
 * false and the other requests do nothing, so callers need not test for an implementation.
 */
#include "mainwindows/MainWindowServices.h"

#include "mainwindows/MainWindowSlots.h"

#include "instrument/WindowContext.h"

namespace {

MainWindowServices* installed = nullptr;

} // namespace

MainWindowServices* InstallMainWindowServices(MainWindowServices* services)
{
    // Handed back so that the caller can reinstall it later; nothing is deleted here.
    MainWindowServices* previous = installed;
    installed = services;
    return previous;
}

int AllocateWindow()
{
    return installed ? installed->AllocateWindow() : NoWindowSlot;
}

void ShowMainWindow(int slot)
{
    if (installed)
        installed->ShowMainWindow(slot);
}

WindowContext* OpenNewMainWindow()
{
    const int slot = AllocateWindow();
    // Covers NoWindowSlot (-1) as well, so Window() is not asked for a negative slot.
    if (slot < 0)
        return nullptr;
    ShowMainWindow(slot);
    return &Window(slot);
}

void RebuildWindowMenus()
{
    if (installed)
        installed->RebuildWindowMenus();
}

bool IsTerminalVisible(int slot)
{
    return installed && installed->IsTerminalVisible(slot);
}

void ArrangeWindows(int mode)
{
    if (installed)
        installed->ArrangeWindows(mode);
}

void ShowStoredWindowTitles(int slot)
{
    if (installed)
        installed->ShowWindowTitles(slot);
}

void StoreMainWindowPosition(int slot)
{
    if (installed)
        installed->StoreWindowPosition(slot);
}
