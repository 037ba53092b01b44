#pragma once
// Save As: new names for what a window shows. A shown raw file is copied
// and/or converted into a calibrated file; a shown calibrated file is
// copied; live data get the final names of their logs, which are then saved.

#include <cstdint>

class WindowContext;

// Asks for the name and file types (the save dialog of the window's data
// source), then writes. 1 when everything asked for was written, 0 when the
// window has nothing to save (the user is told), -1 when the user cancelled
// or a conversion or copy failed (each failure is told), so that callers
// stop. A shown file is never written onto itself: the window then only
// refers to the copies it did write.
int32_t SaveAsMenuCommand(WindowContext& window);

// The save dialog for the logs that are about to open (nothing proposed),
// asked when the setting "NameFilesOnOpen" is on: sets the logs' final names
// and which of them to write. False (nothing changed) when the user
// cancelled.
bool ChooseLiveLogNames(WindowContext& window, bool& rawWanted, bool& writeDat);
