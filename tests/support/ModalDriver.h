#pragma once
// Drives a modal window from inside its own event loop: the step runs once
// the window is shown, the way a person would act on it.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

// Runs step on the next modal dialog that appears within half a minute, a
// bound that a loaded machine stays far inside. A step that leaves the dialog
// open is followed by a reject as long after, so a failing test never hangs.
inline void OnNextModal(std::function<void(QDialog*)> step)
{
    constexpr int boundMs = 30000;
    auto* poll = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        const bool ready = dialog && dialog->isVisible();
        if (!ready && clock->elapsed() < boundMs)
            return;
        poll->stop();
        poll->deleteLater();
        delete clock;
        if (!ready)
            return;
        step(dialog);
        if (dialog->isVisible())
            QTimer::singleShot(boundMs, dialog, [dialog] { dialog->reject(); });
    });
    poll->start(5);
}
