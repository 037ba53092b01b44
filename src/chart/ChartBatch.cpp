/*
 * Shows the wait cursor while a BusyPointer lives, and does nothing when no GUI application
 * exists.
 */
#include "chart/ChartBatch.h"

#include <QCursor>
#include <QGuiApplication>

BusyPointer::BusyPointer()
{
    if (qGuiApp) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_set = true;
    }
}

BusyPointer::~BusyPointer()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}
