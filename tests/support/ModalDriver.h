#pragma once
// Drives a modal window from inside its own event loop: the step runs once
// the window is shown, the way a person would act on it.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

// Runs step on the next modal dialog that appears within two seconds. A step
// that leaves the dialog open is followed by a reject, so a failing test never
// hangs.
inline void OnNextModal(std::function<void(QDialog*)> step)
{
    auto* poll = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        const bool ready = dialog && dialog->isVisible();
        if (!ready && clock->elapsed() < 2000)
            return;
        poll->stop();
        poll->deleteLater();
        delete clock;
        if (!ready)
            return;
        step(dialog);
        if (dialog->isVisible())
            QTimer::singleShot(2000, dialog, [dialog] { dialog->reject(); });
    });
    poll->start(5);
}
