#pragma once
// What the code below the main window asks of the main windows themselves:
// make one, bring one forward, show its titles, rebuild the Window menus,
// arrange them. The main window's layer implements it and installs it at
// start-up; until then (and in tests that install none) no window is made
// and the rest does nothing. Tests of the folders below install a fake.

class WindowContext;

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // Makes a main window in the lowest free slot and returns the slot; the
    // window loads when it is first shown. NoWindowSlot when all six slots
    // are in use; nothing is shown to the user then, the caller tells them.
    virtual int AllocateWindow() = 0;
    // Shows the window of a slot and brings it forward (its first show
    // loads it).
    virtual void ShowMainWindow(int slot) = 0;
    // Puts the titles stored for the slot (MainWindowSlotInfo) on the window and
    // on its terminal.
    virtual void ShowWindowTitles(int slot) = 0;
    // Rebuilds the Window menu of every main window and of its terminal.
    virtual void RebuildWindowMenus() = 0;
    // Whether the slot's terminal window is shown (it is then listed in the
    // Window menus).
    virtual bool IsTerminalVisible(int slot) = 0;
    // Lays out every main window (and spectrum window) on the screen; the
    // modes are those of WindowArrangement.h.
    virtual void ArrangeWindows(int mode) = 0;
    // Stores the position and size of the slot's window under "App" ("Top",
    // "Left", "Height", "Width", each followed by the slot number in the
    // program's number form) while it is in its normal state.
    virtual void StoreWindowPosition(int slot) = 0;
};

// Installs the implementation (not owned); nullptr removes it. Returns the
// one installed before.
MainWindowServices* InstallMainWindowServices(MainWindowServices* services);

// The services as the program calls them.
int AllocateWindow();
void ShowMainWindow(int slot);
// A new main window (AllocateWindow), shown and brought forward: its window
// object, or nullptr when all six slots are in use (nothing is shown to the
// user then, the caller tells them).
WindowContext* OpenNewMainWindow();
void RebuildWindowMenus();
bool IsTerminalVisible(int slot);
void ArrangeWindows(int mode);
void StoreMainWindowPosition(int slot);
// Used by UpdateWindowTitles once it has stored the slot's new titles.
void ShowStoredWindowTitles(int slot);
