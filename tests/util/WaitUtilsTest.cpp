#include "util/WaitUtils.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Stands in for a window's 50 ms tick, which must keep running during a wait.
// How often a timer fires in a given time depends on the machine's load, so
// the tests ask only that it ran, or let the tick itself end the wait.
class Tick {
public:
    explicit Tick(int intervalMs = 10)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++count; });
        m_timer.start(intervalMs);
    }
    int count = 0;

private:
    QTimer m_timer;
};

TEST(WaitUtilsTest, EndsWhenTheConditionIsMetByAnotherTimer)
{
    // The reply is "parsed" by the third tick: the wait can only succeed when
    // the ticks run inside it.
    Tick tick;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(WaitUntil([&] { return tick.count >= 3; }, 5000), WaitResult::Condition);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(WaitUtilsTest, TimesOutOnElapsedTimeWhileTicksRun)
{
    Tick tick;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(WaitUntil([] { return false; }, 150), WaitResult::TimedOut);
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_GE(tick.count, 1);
}

TEST(WaitUtilsTest, CancellingEndsAWaitWithoutLimit)
{
    Tick tick;
    WaitLimits limits;
    const CancellationToken stop = limits.cancel; // the Stop button's copy
    QTimer::singleShot(50, [stop] { stop.Cancel(); });
    EXPECT_EQ(WaitUntil([] { return false; }, limits), WaitResult::Aborted);
    EXPECT_GE(tick.count, 1);
}

TEST(WaitUtilsTest, ConditionWinsOverTimeOutAndCancelling)
{
    WaitLimits limits;
    limits.timeoutMs = 0;
    limits.cancel.Cancel();
    EXPECT_EQ(WaitUntil([] { return true; }, limits), WaitResult::Condition);
    EXPECT_EQ(WaitUntil([] { return false; }, limits), WaitResult::TimedOut);
}

TEST(WaitUtilsTest, IdleLetsTheWholeTimePassUnlessStopped)
{
    Tick tick;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(IdleFor(80), WaitResult::TimedOut);
    EXPECT_GE(clock.elapsed(), 80);
    EXPECT_GE(tick.count, 1);

    CancellationToken stop;
    QTimer::singleShot(20, [stop] { stop.Cancel(); });
    clock.restart();
    EXPECT_EQ(IdleFor(5000, stop), WaitResult::Aborted);
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST(WaitUtilsTest, ShowsTheBusyPointerOnlyWhileWaiting)
{
    // Each probe runs at the first event the wait handles, so the check does
    // not depend on how quickly a loaded machine gets round to the timer.
    bool idleProbed = false;
    bool cursorWhileIdling = false;
    const CancellationToken idleDone;
    QTimer::singleShot(0, [&] {
        idleProbed = true;
        cursorWhileIdling = QGuiApplication::overrideCursor() != nullptr;
        idleDone.Cancel();
    });
    IdleFor(5000, idleDone);
    EXPECT_TRUE(idleProbed);
    EXPECT_FALSE(cursorWhileIdling);

    bool waitProbed = false;
    bool cursorWhileWaiting = false;
    QTimer::singleShot(0, [&] {
        waitProbed = true;
        cursorWhileWaiting = QGuiApplication::overrideCursor() != nullptr;
    });
    WaitUntil([&] { return waitProbed; }, 5000);
    EXPECT_TRUE(cursorWhileWaiting);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WaitUtilsTest, AnExceptionFromTheConditionReachesTheCaller)
{
    int calls = 0;
    auto failing = [&]() -> bool {
        if (++calls > 2)
            throw std::runtime_error("reply parser failed");
        return false;
    };
    EXPECT_THROW(WaitUntil(failing, 5000), std::runtime_error);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
