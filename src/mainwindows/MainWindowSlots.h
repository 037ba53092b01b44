#pragma once
// The six main-window slots and which window the user works in. A slot is
// free until its window loads and in use from then until the window unloads;
// a new window always takes the lowest free slot, so slot numbers, and the
// window positions stored by slot, are reused. What the registry keeps of
// each window (its form, in use, titles) is the SlotInfo of its window object
// (instrument/WindowContext.h).
//
// The main windows themselves are made by the window layer on top
// (MainWindowServices.h); this file only knows them as objects, so that the
// window folders below the main window can find one without including it.

#include "instrument/WindowRegistry.h"

#include <QObject>
#include <array>

constexpr int NoWindowSlot = -1;

// The window of a slot (nullptr when none has been made or it is gone).
QObject* MainWindows(int slot);
bool WindowInUse(int slot);
// The lowest slot that holds no window; NoWindowSlot when all six do.
int FirstFreeWindowSlot();
// Slots in use, 0 to 6.
int CountOpenWindows();
// The same, counting a window that has a spectrum window twice.
int CountGraphWindows();

// The window layer's records of a window's life: made (not yet loaded),
// loaded, unloaded.
void RegisterMainWindow(WindowContext& window, QObject* form);
void MarkWindowLoaded(WindowContext& window);
void MarkWindowUnloaded(WindowContext& window);

// The main window activated last, directly or through its terminal;
// NoWindowSlot before the first window loads. When it unloads, the lowest
// window left takes its place; after the last one it keeps naming that
// window's slot (whose plot variables the exit-time save reads), and
// ActiveMainForm() is then nullptr.
int ActiveMainFormIndex();
QObject* ActiveMainForm();
void SetActiveMainForm(int slot);

// CurrentWindowIndex, the slot of the window the single dialogs act on, is
// kept with the window objects (instrument/WindowRegistry.h).
// That window; nullptr when CurrentWindowIndex names no slot.
WindowContext* CurrentWindow();

// Every window object, slot 0 to 5, for what follows all windows (the
// instrument status dialog connects to each).
std::array<WindowContext*, MainWindowSlotCount> AllWindows();
