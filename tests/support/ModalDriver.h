#pragma once
// Drives a modal window from inside its own event loop: the step runs once
// the window is shown, the way a person would act on it.

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <utility>

// Runs its step on the first modal dialog that is shown while it lives, once.
// It lives in the scope of the test that expects the dialog, so a dialog that
// never comes leaves nothing behind: the step can never act on a later test's
// dialog, nor reach the locals of a test that has ended.
class [[nodiscard]] ModalStep {
public:
    // A step that leaves the dialog open is followed by a reject this long
    // after, so a failing test never hangs; a loaded machine stays far inside.
    static constexpr int LeftOpenMs = 30000;

    explicit ModalStep(std::function<void(QDialog*)> step) : m_step(std::move(step))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
        m_leftOpen.setSingleShot(true);
        QObject::connect(&m_leftOpen, &QTimer::timeout, [this] {
            if (m_dialog)
                m_dialog->reject();
        });
        m_poll.start(5);
    }
    ModalStep(const ModalStep&) = delete;
    ModalStep& operator=(const ModalStep&) = delete;

    // The step has run.
    bool Done() const { return m_done; }

private:
    void Poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        m_poll.stop();
        m_done = true;
        m_dialog = dialog;
        m_step(dialog);
        if (m_dialog && m_dialog->isVisible())
            m_leftOpen.start(LeftOpenMs);
    }

    std::function<void(QDialog*)> m_step;
    QTimer m_poll;
    QTimer m_leftOpen;
    QPointer<QDialog> m_dialog;
    bool m_done = false;
};

// Keep the result for as long as the dialog may come:
//     const ModalStep answer = OnNextModal([](QDialog* box) { box->accept(); });
//     AskYesNoCancel(...);
[[nodiscard]] inline ModalStep OnNextModal(std::function<void(QDialog*)> step)
{
    return ModalStep(std::move(step));
}
