#pragma once
// The six main-window slots and which window the user works in. A window's
// slot number (its FormIndex, 0 to 5) indexes everything it owns: its
// WindowContext, its plot variables and the state kept here. A slot is free
// until its window loads and in use from then until the window unloads; a
// new window always takes the lowest free slot, so slot numbers, and the
// window positions stored by slot, are reused.
//
// The main windows themselves are made by the window layer on top
// (MainWindowServices.h); this file only knows them as objects, so that the
// window folders below the main window can find one without including it.

#include <QObject>
#include <QPointer>
#include <QString>

constexpr int NoWindowSlot = -1;

// What the program keeps about the main window of one slot besides its
// WindowContext and plot variables.
struct MainWindowSlot {
    QPointer<QObject> Form; // MainWindows(slot): the window, from its creation
    bool InUse = false;     // WindowInUse(slot): loaded and not yet unloaded
    QString Caption;        // the window's title, as UpdateWindowTitles set it
    QString TerminalCaption;
    bool hasSpectrumWindow = false; // the window has a spectrum window open
    bool hasCalWindow = false;      // the calibration dialog works for the window
};

// The slot's state; any slot outside 0..5 throws std::out_of_range.
MainWindowSlot& MainWindowSlotInfo(int slot);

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
void RegisterMainWindow(int slot, QObject* form);
void MarkWindowLoaded(int slot);
void MarkWindowUnloaded(int slot);

// The main window activated last, directly or through its terminal;
// NoWindowSlot before the first window loads. When it unloads, the lowest
// window left takes its place; after the last one it keeps naming that
// window's slot (whose plot variables the exit-time save reads), and
// ActiveMainForm() is then nullptr.
int ActiveMainFormIndex();
QObject* ActiveMainForm();
void SetActiveMainForm(int slot);

// The slot of the window the single dialogs act on: set when a main window
// is activated and by the commands that open a dialog for a window.
extern int CurrentWindowIndex;
