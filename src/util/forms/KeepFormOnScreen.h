#pragma once
// Pulls a window whose stored position lies off the screen back onto it: left
// and top not above or left of the screen, and not further than nine tenths of
// its width and height into it.

#include <QPoint>
#include <QRect>

class QWidget;

void KeepFormOnScreen(QWidget* form);
// The position rule on its own, for a window at topLeft on a screen area.
QPoint PositionOnScreen(const QPoint& topLeft, const QRect& screen);
