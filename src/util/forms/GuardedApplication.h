#pragma once
// The program's application object. Whatever an event handler, a timer slot
// or a signal handler throws is caught here, before it reaches Qt's event
// loop, reported once (ReportUnexpectedError) and dropped: the program keeps
// running. Qt's event loop is not written to let exceptions pass through it.

#include <QApplication>

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// What was being handled, for the report: the event and the object that got it.
QString EventHandlerName(const QObject* receiver, const QEvent* event);
