#include "util/Guarded.h"

#include "util/UserServices.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSet>
#include <QThread>

void ReportUnexpectedError(const QString& where, const QString& what)
{
    static QSet<QString> reported;
    const QString text =
        QStringLiteral("An unexpected error occurred in %1: %2. Keldavine goes on running.").arg(where, what);
    if (reported.contains(text))
        return;
    reported.insert(text);
    // Inside a running event loop the box waits until the event at hand has
    // been handled; without one (the command line) nothing would show it
    // later, so it is shown now.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread()->loopLevel() > 0)
        QMetaObject::invokeMethod(
            app, [text] { ShowErrorMessage(text); }, Qt::QueuedConnection);
    else
        ShowErrorMessage(text);
}
