// A step of one window's tick that waits (a wait for the sensor, a question,
// a modal dialog) lets every other window tick meanwhile, but never its own
// window: that one's next tick begins once the step has returned.

#include "app/WindowTick.h"

#include "TickFixture.h"
#include "support/SimulatedSensor.h"
#include "support/WhenReady.h"
#include "util/WaitUtils.h"

#include <QDialog>
#include <algorithm>
#include <functional>

namespace {

class TickReentryTest : public TickFixture {
protected:
    // Runs both windows' timers until window 0 has ticked again after the
    // step that waits; `wait` is that step's wait.
    void RunWith(const std::function<void()>& wait)
    {
        // The state display, a step of every tick, counts the ticks; window
        // 0's first one waits.
        views[1]->onStatus = [&] { ++otherTicks; };
        views[0]->onStatus = [&] {
            ++ownTicks;
            ++depth;
            deepest = std::max(deepest, depth);
            if (ownTicks == 1) {
                const int otherBefore = otherTicks;
                wait();
                otherTicksDuringWait = otherTicks - otherBefore;
                ownTicksDuringWait = ownTicks - 1;
            }
            --depth;
        };
        AcquisitionTimer own(Window(0), nullptr);
        AcquisitionTimer other(Window(1), nullptr);
        own.start();
        other.start();
        EXPECT_TRUE(PollUntil([&] { return ownTicks >= 3; }, std::chrono::seconds(10)));
    }

    int ownTicks = 0;
    int otherTicks = 0;
    int depth = 0;
    int deepest = 0;
    int ownTicksDuringWait = -1;
    int otherTicksDuringWait = -1;
};

TEST_F(TickReentryTest, AWaitForTheSensorInsideAStep)
{
    // The wait lasts until the other window has ticked twice.
    RunWith([this] {
        const int before = otherTicks;
        const CancellationToken enough;
        const WhenReady stop([&] { return otherTicks - before >= 2; }, [enough] { enough.Cancel(); });
        IdleFor(60000, enough);
    });
    EXPECT_GE(otherTicksDuringWait, 2);
    EXPECT_EQ(ownTicksDuringWait, 0);
    EXPECT_EQ(deepest, 1);
}

TEST_F(TickReentryTest, AModalDialogInsideAStep)
{
    RunWith([this] {
        QDialog dialog;
        const int before = otherTicks;
        const WhenReady close([&] { return otherTicks - before >= 2; }, [&] { dialog.reject(); });
        dialog.exec();
    });
    EXPECT_GE(otherTicksDuringWait, 2);
    EXPECT_EQ(ownTicksDuringWait, 0);
    EXPECT_EQ(deepest, 1);
}

} // namespace
