#include "mainwindows/MainWindowSlots.h"

#include "instrument/WindowContext.h"

namespace {

int activeSlot = NoWindowSlot;

} // namespace

QObject* MainWindows(int slot)
{
    return Window(slot).SlotInfo.Form;
}

bool WindowInUse(int slot)
{
    return slot >= 0 && slot < MainWindowSlotCount && Window(slot).SlotInfo.InUse;
}

int FirstFreeWindowSlot()
{
    // A window made but not yet loaded holds its slot too, so two windows
    // made one after the other never share one.
    for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
        const MainWindowSlot& info = Window(slot).SlotInfo;
        if (!info.InUse && !info.Form)
            return slot;
    }
    return NoWindowSlot;
}

int CountOpenWindows()
{
    int count = 0;
    for (int slot = 0; slot < MainWindowSlotCount; ++slot)
        count += WindowInUse(slot) ? 1 : 0;
    return count;
}

int CountGraphWindows()
{
    int count = 0;
    for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
        if (WindowInUse(slot))
            count += Window(slot).HasSpectrumWindow() ? 2 : 1;
    }
    return count;
}

void RegisterMainWindow(WindowContext& window, QObject* form)
{
    // The companions close themselves while the registry still lists them.
    emit window.Closing();
    window.SlotInfo = MainWindowSlot{};
    window.SlotInfo.Form = form;
}

void MarkWindowLoaded(WindowContext& window)
{
    window.SlotInfo.InUse = true;
}

void MarkWindowUnloaded(WindowContext& window)
{
    const int slot = window.Slot();
    // The companions close themselves while the registry still lists them.
    emit window.Closing();
    window.SlotInfo = MainWindowSlot{};
    window.Companions = CompanionWindows{};
    // Until the window system activates another window, the lowest one left
    // stands in. The last window stays the active one: the settings saved as
    // the program ends come from its plot variables.
    if (activeSlot == slot) {
        for (int other = 0; other < MainWindowSlotCount; ++other) {
            if (WindowInUse(other)) {
                activeSlot = other;
                break;
            }
        }
    }
}

int ActiveMainFormIndex()
{
    return activeSlot;
}

QObject* ActiveMainForm()
{
    return activeSlot == NoWindowSlot ? nullptr : MainWindows(activeSlot);
}

void SetActiveMainForm(int slot)
{
    Window(slot); // refuses a slot outside 0..5
    activeSlot = slot;
}

WindowContext* CurrentWindow()
{
    if (CurrentWindowIndex < 0 || CurrentWindowIndex >= MainWindowSlotCount)
        return nullptr;
    return &Window(CurrentWindowIndex);
}

std::array<WindowContext*, MainWindowSlotCount> AllWindows()
{
    std::array<WindowContext*, MainWindowSlotCount> windows{};
    for (int slot = 0; slot < MainWindowSlotCount; ++slot)
        windows[static_cast<size_t>(slot)] = &Window(slot);
    return windows;
}
