#pragma once
// The entries of a main window's Window menu: every main window in slot
// order, each followed by its calibration dialog, spectrum window and shown
// terminal. An entry's key names what it stands for: the slot in the
// program's number form (" 2"), followed by "Cal", "Spec" or "Term" for the
// window's companions.

#include <QString>
#include <vector>

struct WindowMenuEntry {
    QString Caption;
    QString Key;
    bool Checked = false; // the menu's own window
};

// Whose Window menu: a main window checks its own entry, a terminal its
// own terminal entry.
enum class WindowMenuOwner { MainWindow, Terminal };

// The entries of the Window menu of the window (or terminal) in ownSlot.
std::vector<WindowMenuEntry> WindowMenuEntries(int ownSlot,
                                               WindowMenuOwner owner = WindowMenuOwner::MainWindow);

// What choosing an entry brings forward.
enum class WindowMenuTarget { None, MainWindow, CalibrationDialog, TerminalWindow, SpectrumWindow };
struct WindowMenuChoice {
    int Slot = -1;
    WindowMenuTarget Target = WindowMenuTarget::None;
};
// The window an entry key stands for; Target None when its slot is not in
// use, or the calibration dialog or spectrum window it names is not open.
WindowMenuChoice WindowMenuChoiceForKey(const QString& key);
