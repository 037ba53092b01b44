#pragma once
// The titles of a main window and of its terminal, which name what the
// window holds: its log files, the file it shows, or its sensor and port.
//
//   "untitled 2 (AB-1234) - Keldavine"   slot 1 logging, sensor identified
//   "cast1 (raw, dat) - Keldavine"       both logs named cast1
//   "cast1.dat - Keldavine"              a calibrated file shown
//   " Port 4 - Keldavine"                port 4 open, no serial number yet
//   "No connection - Keldavine"
//   "Port 4 (AB-1234) Terminal - Keldavine"
//
// Numbers in titles have the blank of the program's number form before them.

#include <QString>

class WindowContext;

inline const QString ProgramTitleSuffix = QStringLiteral(" - Keldavine");

QString MainWindowTitleText(WindowContext& window);
QString TerminalTitleText(WindowContext& window);

// Computes both titles of the window, stores them (its SlotInfo), puts them
// on the window and its terminal and rebuilds every Window menu, so a new
// name shows at once in every window's list.
void UpdateWindowTitles(WindowContext& window);

// A title without " - Keldavine", as the Window menus list it (the whole
// title when it does not end so).
QString TitleWithoutProgramName(const QString& title);
