#include "util/BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

BusyPointer::BusyPointer()
{
    // A QCoreApplication (the command line) has no pointer to change.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_set = true;
    }
}

BusyPointer::~BusyPointer()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}
