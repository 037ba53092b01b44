#include "windowregistry/MainWindowSlots.h"

#include "instrument/WindowContext.h"

#include <array>
#include <stdexcept>

int CurrentWindowIndex = 0;

namespace {

std::array<MainWindowSlot, MainWindowSlotCount>& Slots()
{
    static std::array<MainWindowSlot, MainWindowSlotCount> table;
    return table;
}

int activeSlot = NoWindowSlot;

} // namespace

MainWindowSlot& MainWindowSlotInfo(int slot)
{
    if (slot < 0 || slot >= MainWindowSlotCount)
        throw std::out_of_range("window slot outside 0..5");
    return Slots()[static_cast<size_t>(slot)];
}

QObject* MainWindows(int slot)
{
    return MainWindowSlotInfo(slot).Form;
}

bool WindowInUse(int slot)
{
    return slot >= 0 && slot < MainWindowSlotCount && MainWindowSlotInfo(slot).InUse;
}

int FirstFreeWindowSlot()
{
    // A window made but not yet loaded holds its slot too, so two windows
    // made one after the other never share one.
    for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
        const MainWindowSlot& info = MainWindowSlotInfo(slot);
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
            count += MainWindowSlotInfo(slot).hasSpectrumWindow ? 2 : 1;
    }
    return count;
}

void RegisterMainWindow(int slot, QObject* form)
{
    MainWindowSlot& info = MainWindowSlotInfo(slot);
    info = MainWindowSlot{};
    info.Form = form;
}

void MarkWindowLoaded(int slot)
{
    MainWindowSlotInfo(slot).InUse = true;
}

void MarkWindowUnloaded(int slot)
{
    MainWindowSlotInfo(slot) = MainWindowSlot{};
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
    MainWindowSlotInfo(slot); // refuses a slot outside 0..5
    activeSlot = slot;
}
