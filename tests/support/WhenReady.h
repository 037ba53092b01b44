#pragma once
// Acts from inside a wait of the code under test once that code has reached
// the state the step needs (a command sent, a button turned to Stop), the way
// a person watching the window would, however long a loaded machine takes to
// get there. A fixed delay instead would act too early on a slow machine, or
// after the wait it meant to interrupt had already timed out.

#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>

class WhenReady {
public:
    // Runs step once, at the first check at which ready() holds; checked
    // every millisecond from whatever event loop runs (the waits of the
    // program run one). The check ends with this object, so a state that
    // never comes leaves nothing behind for the next test.
    WhenReady(std::function<bool()> ready, std::function<void()> step)
        : m_ready(std::move(ready)), m_step(std::move(step))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (!m_ready())
                return;
            m_poll.stop();
            m_done = true;
            m_step();
        });
        m_poll.start(1);
    }
    WhenReady(const WhenReady&) = delete;
    WhenReady& operator=(const WhenReady&) = delete;

    bool Done() const { return m_done; }

private:
    std::function<bool()> m_ready;
    std::function<void()> m_step;
    QTimer m_poll;
    bool m_done = false;
};
