/*
 * Works out a top left corner from the owner's frame or the screen's free area, clamps it to that
 * screen and moves the window there.
 */
#include "util/forms/CentreOverOwner.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

int Within(int start, int length, int areaStart, int areaLength)
{
    // The outer max wins when the window is too long. With an area from 0 to 1920, a start of 1800
    // and a length of 400 give 1520; a length of 2000 gives 0.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

void CentreOverOwner(QWidget* window, const QWidget* owner)
{
    if (!window)
        return;
    // A window given a size keeps it; any other takes its laid-out size now.
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) {
        // Activating the layout first brings the size that adjustSize uses up to date.
        if (window->layout())
            window->layout()->activate();
        window->adjustSize();
    }
    const bool overOwner = owner && owner->isVisible() && !owner->window()->isMinimized();
    const QScreen* screen = overOwner ? owner->window()->screen() : QGuiApplication::primaryScreen();
    const QRect area =
        overOwner ? owner->window()->frameGeometry() : (screen ? screen->availableGeometry() : QRect());
    if (!area.isValid())
        return;
    const QSize size = window->frameGeometry().size();
    QPoint at = area.center() - QPoint(size.width() / 2, size.height() / 2);
    if (screen) {
        const QRect free = screen->availableGeometry();
        at = {Within(at.x(), size.width(), free.left(), free.width()),
              Within(at.y(), size.height(), free.top(), free.height())};
    }
    window->move(at);
}
