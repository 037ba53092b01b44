#pragma once
// The windows' ticks while a test runs a long operation that waits in nested
// event loops: a timer runs TestTick (SensorWindows.h) for each window.

#include "support/instrument/SensorWindows.h"

#include <QTimer>
#include <initializer_list>
#include <vector>

class TransferTicks {
public:
    explicit TransferTicks(std::initializer_list<int> windows) : m_windows(windows)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (const int window : m_windows)
                TestTick(window);
        });
        m_timer.start(20);
    }

private:
    std::vector<int> m_windows;
    QTimer m_timer;
};
