/*
 * Shows the window first, since a hidden window cannot take the focus.
 */
#include "util/forms/BringForward.h"

#include <QWidget>

void BringForward(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}
