#pragma once
// Stops a batch at a chosen point of its conversions, whatever order their
// threads run in. Each file named as held is held at its first progress step
// (just before its line 300) until the stop; the stop comes once every held
// file is there and every file named to finish first has ended. A held file
// then converts the line it was held before and ends, so what a stop leaves is
// the same on every run. The stop is the batch's token cancelled, or whatever
// else the test does to stop it (a Close click) until the token is cancelled.

#include "filecommands/BatchConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>

class StopGate {
public:
    // How the batch is stopped; called on a worker thread.
    using Stopper = std::function<void(const CancellationToken& stop)>;

    StopGate(
        std::set<int> held, std::set<int> finishFirst,
        Stopper stopper = [](const CancellationToken& stop) { stop.Cancel(); })
        : m_held(std::move(held)), m_finishFirst(std::move(finishFirst)), m_stopper(std::move(stopper))
    {
    }

    // The conversion of file `index` of the job through the gate; the stop
    // cancels the batch's token that it is given.
    ConversionResult Convert(const BatchJob& job, int index, const CancellationToken& stop,
                             const ConversionProgressSink& progress, const KeepStoppedOutput& keepStopped)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = stop;
        }
        int steps = 0;
        const ConversionResult result = ConvertBatchFile(
            job, index, stop,
            [&](int value) {
                if (progress)
                    progress(value);
                if (++steps == 2 && m_held.count(index) > 0)
                    Arrive(index);
            },
            keepStopped);
        const std::lock_guard lock(m_mutex);
        m_ended.insert(index);
        StopWhenReady();
        return result;
    }

    JobFileConversion Conversion()
    {
        return [this](const BatchJob& job, int index, const CancellationToken& stop,
                      const ConversionProgressSink& progress, const KeepStoppedOutput& keepStopped) {
            return Convert(job, index, stop, progress, keepStopped);
        };
    }

    // Whether every held file got to be held.
    bool AllArrived()
    {
        const std::lock_guard lock(m_mutex);
        return m_arrived == m_held;
    }

private:
    void Arrive(int index)
    {
        std::unique_lock lock(m_mutex);
        m_arrived.insert(index);
        StopWhenReady();
        // A generous bound, so that a batch that never stops fails the test
        // instead of hanging it.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!m_stop.IsCancelled() && std::chrono::steady_clock::now() < limit)
            m_stopped.wait_for(lock, std::chrono::milliseconds(10));
        EXPECT_TRUE(m_stop.IsCancelled()) << "file " << index << " waited in vain for the stop";
    }

    void StopWhenReady()
    {
        const auto contains = [](const std::set<int>& all, const std::set<int>& part) {
            return std::includes(all.begin(), all.end(), part.begin(), part.end());
        };
        if (!m_stopping && contains(m_arrived, m_held) && contains(m_ended, m_finishFirst)) {
            m_stopping = true;
            m_stopper(m_stop);
            m_stopped.notify_all();
        }
    }

    CancellationToken m_stop;
    const std::set<int> m_held;
    const std::set<int> m_finishFirst;
    const Stopper m_stopper;
    bool m_stopping = false;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::set<int> m_arrived;
    std::set<int> m_ended;
};
