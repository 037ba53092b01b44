/*
 * Wraps Qt's event delivery in a catch, turning an escaped exception into one report that names
 * the event and its receiver. An event sent from inside a handler passes through notify again, so
 * the innermost delivery catches the exception and the outer handler carries on.
 */
#include "util/forms/GuardedApplication.h"

#include "util/Guarded.h"

#include <QEvent>
#include <QMetaEnum>
#include <exception>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportUnexpectedError(EventHandlerName(receiver, event), QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ReportUnexpectedError(EventHandlerName(receiver, event), QStringLiteral("an unknown error"));
    }
    // After an exception the sender is told that the event was not handled.
    return false;
}

QString EventHandlerName(const QObject* receiver, const QEvent* event)
{
    // valueToKey gives null for a type without an enum name, so a custom event of type 1001 is
    // reported as "1001".
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event ? event->type() : QEvent::None);
    QString name = QStringLiteral("an object");
    if (receiver) {
        name = receiver->objectName().isEmpty() ? QString::fromLatin1(receiver->metaObject()->className())
                                                : receiver->objectName();
        const QObject* parent = receiver->parent();
        if (parent && !parent->objectName().isEmpty())
            name += QStringLiteral(" of ") + parent->objectName();
    }
    return QStringLiteral("the handling of a %1 event by %2")
        .arg(type ? QString::fromLatin1(type) : QString::number(event ? int(event->type()) : 0), name);
}
