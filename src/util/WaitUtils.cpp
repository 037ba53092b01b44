/*
 * Blocks the caller in a nested event loop until Check settles on an outcome. Run checks once
 * directly, then lets a repeating timer and a deadline timer call CheckAndQuit, which stores the
 * result or exception and quits the loop; Run then returns or rethrows it.
 */
#include "util/WaitUtils.h"

#include "util/BusyPointer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <optional>

namespace {

class Waiter {
public:
    Waiter(const std::function<bool()>& condition, const WaitLimits& limits)
        : m_condition(condition), m_limits(limits)
    {
        m_clock.start();
    }

    WaitResult Run()
    {
        // A wait that is already decided returns here without starting the event loop.
        if (const auto decided = Check())
            return *decided;
        QTimer check;
        check.setInterval(std::max(1, m_limits.checkIntervalMs));
        QObject::connect(&check, &QTimer::timeout, &m_loop, [this] { CheckAndQuit(); });
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, &m_loop, [this] { CheckAndQuit(); });
        // The first check may have used up time: with a limit of 500 ms and 120 ms gone, the
        // deadline is set to 380 ms.
        if (m_limits.timeoutMs != NoTimeLimit)
            deadline.start(std::max<qint64>(0, m_limits.timeoutMs - m_clock.elapsed()));
        check.start();

        std::optional<BusyPointer> pointer;
        if (m_limits.busyCursor)
            pointer.emplace();
        m_loop.exec();
        if (m_failure)
            std::rethrow_exception(m_failure);
        return m_result.value_or(WaitResult::Aborted);
    }

private:
    std::optional<WaitResult> Check() const
    {
        // An empty function counts as never fulfilled, which is how IdleFor waits for time alone.
        if (m_condition && m_condition())
            return WaitResult::Condition;
        if (m_limits.timeoutMs != NoTimeLimit && m_clock.elapsed() >= m_limits.timeoutMs)
            return WaitResult::TimedOut;
        if (m_limits.cancel.IsCancelled())
            return WaitResult::Aborted;
        return std::nullopt;
    }

    // Runs inside the event loop: nothing may be thrown from here.
    void CheckAndQuit()
    {
        // A timer may fire again after the outcome is settled; the settled one stands.
        if (m_result || m_failure)
            return;
        try {
            m_result = Check();
        } catch (...) {
            m_failure = std::current_exception();
        }
        if (m_result || m_failure)
            m_loop.quit();
    }

    // References, not copies: the arguments must outlive the Waiter.
    const std::function<bool()>& m_condition;
    const WaitLimits& m_limits;
    QElapsedTimer m_clock;
    QEventLoop m_loop;
    std::optional<WaitResult> m_result;
    std::exception_ptr m_failure;
};

} // namespace

WaitResult WaitUntil(const std::function<bool()>& condition, const WaitLimits& limits)
{
    return Waiter(condition, limits).Run();
}

WaitResult WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    WaitLimits limits;
    limits.timeoutMs = timeoutMs;
    return WaitUntil(condition, limits);
}

WaitResult IdleFor(int milliseconds, const CancellationToken& cancel)
{
    WaitLimits limits;
    // Without the clamp, -1 would equal NoTimeLimit and the wait would have no deadline; clamped
    // to 0 it ends at once as TimedOut.
    limits.timeoutMs = std::max(0, milliseconds);
    limits.cancel = cancel;
    limits.busyCursor = false;
    return WaitUntil({}, limits);
}
