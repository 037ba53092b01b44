/*
 * Limits a window's top left corner to the area spanned by the screens and moves the window only
 * if that changes its position.
 */
#include "util/forms/KeepFormOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QPoint PositionOnScreen(const QPoint& topLeft, const QRect& screen)
{
    // On a screen 1920 wide starting at 0 the left edge stops at 1728. The std::max below keeps
    // clamp's bounds in order for an empty area.
    const int maxLeft = screen.left() + screen.width() * 9 / 10;
    const int maxTop = screen.top() + screen.height() * 9 / 10;
    return {std::clamp(topLeft.x(), screen.left(), std::max(screen.left(), maxLeft)),
            std::clamp(topLeft.y(), screen.top(), std::max(screen.top(), maxTop))};
}

void KeepFormOnScreen(QWidget* form)
{
    if (!form)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPoint placed = PositionOnScreen(form->pos(), screen->virtualGeometry());
    if (placed != form->pos())
        form->move(placed);
}
