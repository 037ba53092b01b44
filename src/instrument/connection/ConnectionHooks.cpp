/*
 * Keeps one program-wide set of callbacks and forwards each call to the matching one, falling back
 * to a neutral result when it is empty. Installing replaces the whole set, so a member left empty
 * returns to its default instead of keeping the earlier hook.
 */
#include "instrument/connection/ConnectionHooks.h"

#include "util/UserServices.h"

#include <utility>

namespace {

ConnectionHooks& Installed()
{
    // Built on first use, so a call made during static initialisation still finds a constructed,
    // empty set.
    static ConnectionHooks hooks;
    return hooks;
}

} // namespace

ConnectionHooks InstallConnectionHooks(ConnectionHooks hooks)
{
    // The earlier set is moved out to the caller, who can install it again to undo a temporary
    // replacement.
    return std::exchange(Installed(), std::move(hooks));
}

const ConnectionHooks& InstalledConnectionHooks()
{
    // This refers to the live set: a later install changes what the caller sees through it.
    return Installed();
}

// Each call takes a copy of the hook: a hook may open a dialog that installs
// other hooks while it runs.

QObject* MainWindowObject(int slot)
{
    const auto hook = Installed().mainWindow;
    return hook ? hook(slot) : nullptr;
}

void UpdateConnectionMenus(int slot)
{
    if (const auto hook = Installed().updateConnectionMenus)
        hook(slot);
}

void SetUpWindowChart(int slot)
{
    if (const auto hook = Installed().setUpChartForInstrument)
        hook(slot);
}

void UpdateCalSourceBox(int slot)
{
    if (const auto hook = Installed().updateCalSourceBox)
        hook(slot);
}

void EnableCalibrationItems(int slot, bool enabled)
{
    if (const auto hook = Installed().enableCalibrationItems)
        hook(slot, enabled);
}

void ShowConnectStatus(int slot, const QString& text)
{
    if (const auto hook = Installed().showConnectStatus)
        hook(slot, text);
}

int SelectCalibrationForWindow(int slot)
{
    const auto hook = Installed().selectCalibration;
    return hook ? hook(slot) : AnswerCancel;
}

void ShowInstrumentIdentity(int slot, const InstrumentIdentity& sensor)
{
    if (const auto hook = Installed().showInstrumentIdentity)
        hook(slot, sensor);
}

void SetCurrentWindow(int slot)
{
    if (const auto hook = Installed().setCurrentWindow)
        hook(slot);
}

void ShowTerminal(int slot)
{
    if (const auto hook = Installed().showTerminal)
        hook(slot);
}

bool TerminalDetecting(int slot)
{
    const auto hook = Installed().terminalDetecting;
    // The empty test comes first because calling an empty std::function throws
    // std::bad_function_call.
    return hook && hook(slot);
}

int CurrentInstanceNumber()
{
    const auto hook = Installed().instanceNumber;
    return hook ? hook() : 1;
}
