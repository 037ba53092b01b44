#pragma once
// The registry of the six main-window objects (WindowContext.h), one per
// slot 0 to 5. It makes them at first use and keeps them for the whole run.
// Slot numbers are for the edges: menus, the Window menu, settings keys.

#include <functional>

struct InstrumentRecord;
class QString;
class SerialLink;
class WindowContext;

constexpr int MainWindowSlotCount = 6;

// The window object of a slot; any slot outside 0..5 throws
// std::out_of_range.
WindowContext& Window(int slot);

// The slot of the window the single dialogs act on: set when a main window
// is activated and by the commands that open a dialog for a window.
extern int CurrentWindowIndex;

// Calls visit with each of the six windows, slot 0 first.
void ForEachWindow(const std::function<void(WindowContext&)>& visit);

// Closes every window's serial link. An open port holds notifiers of the
// event dispatcher, which goes away with the application object: the links
// close before that.
void ReleaseWindowLinks();

// The same by slot number, under the names the rest of the program uses.
InstrumentRecord& InstInfo(int slot);
QString& OutgoingText(int slot);
SerialLink& WindowSerialPort(int slot);
void ResetInstrumentRecordForWindow(int slot);
