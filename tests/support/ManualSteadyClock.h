/*
 * Puts a hand-stepped counter in place of the steady clock's source and reinstalls the previous
 * source on destruction, so nested objects must end in reverse order.
 */
#pragma once
// The steady clock stepped by hand while it lives (SteadyClock.h).

#include "util/SteadyClock.h"

#include <cstdint>

class ManualSteadyClock {
public:
    explicit ManualSteadyClock(int64_t startMs = 1'000'000) : m_nowMs(startMs)
    {
        // The source reads through this, so the object must outlive its installation.
        m_previous = InstallSteadyClockSource([this] { return m_nowMs; });
    }
    ~ManualSteadyClock() { InstallSteadyClockSource(m_previous); }
    ManualSteadyClock(const ManualSteadyClock&) = delete;
    ManualSteadyClock& operator=(const ManualSteadyClock&) = delete;

    int64_t Now() const { return m_nowMs; }
    void Advance(int64_t ms) { m_nowMs += ms; }

private:
    int64_t m_nowMs;
    SteadyClockSource m_previous;
};
