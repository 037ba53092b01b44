#pragma once
// Where a main window opens: the position and size stored for its slot under
// "App" ("Top 0", "Left 0", "Height 0", "Width 0" for slot 0, in pixels), or,
// for a slot without one, four fifths of the screen a little below and right
// of the window the user worked in (of the screen's corner for the first
// window), then moved within the screen's area; always pulled back onto the
// screen.

#include <QRect>

class QWidget;

// The window's rectangle moved, and shrunk where it is larger than the area,
// so that it lies wholly within the area.
QRect FitIntoArea(const QRect& window, const QRect& area);

// Lengths given in twips (1440 to the inch) on the screen a widget is on.
int TwipsToPixels(const QWidget* widget, double twips);

// base: the window a new one opens beside (nullptr for none).
void RestoreMainWindowGeometry(QWidget* form, int slot, const QWidget* base);
// Stores the position and size while the window is in its normal state; a
// minimised or maximised window keeps what was stored before.
void StoreMainWindowGeometry(const QWidget* form, int slot);
