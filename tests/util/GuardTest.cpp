// Whatever a handler throws stops at the application: it is told once and the
// program goes on, the timers keep firing and the steps after it still run.

#include "support/FakeUserServices.h"
#include "util/Guarded.h"
#include "util/WaitUtils.h"
#include "util/forms/GuardedApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Throws for QEvent::User alone and passes other events to QObject::event, so the failures counted
// in the test are just the ones it sends.
class ThrowingBox : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("the status text could not be formatted");
        return QObject::event(event);
    }
};

// A report waits for the event at hand to be handled.
void LetReportsShow()
{
    // One pass over the pending events delivers the waiting reports; a test that counts messages
    // without it could count too early.
    QCoreApplication::processEvents();
}

TEST(GuardTest, AnExceptionFromAnEventHandlerIsToldOnceAndGoesNoFurther)
{
    // The catching is done by the application object, so the test stops here if the runner was
    // started with another application class.
    ASSERT_NE(qobject_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
    FakeUserServices user;
    ThrowingBox box;
    box.setObjectName("Status_Box");
    // Three sends throw the same text from the same object, and each returns false, yet one
    // message is expected: a repeated failure is not told again.
    for (int i = 0; i < 3; ++i) {
        QEvent event(QEvent::User);
        EXPECT_FALSE(QCoreApplication::sendEvent(&box, &event));
    }
    LetReportsShow();
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages()[0].contains("the status text could not be formatted"));
    EXPECT_TRUE(user.messages()[0].contains("Status_Box"));
}

TEST(GuardTest, ATimerWhoseSlotThrowsKeepsFiring)
{
    FakeUserServices user;
    int guardedRuns = 0;
    int plainRuns = 0;
    QTimer guardedTick;
    // The label given to Guarded leads the message, which reads "the test tick: no calibration in
    // window 1".
    QObject::connect(&guardedTick, &QTimer::timeout, Guarded("the test tick", [&] {
        ++guardedRuns;
        throw std::logic_error("no calibration in window 1");
    }));
    // Without Guarded the application catches it.
    QTimer plainTick;
    QObject::connect(&plainTick, &QTimer::timeout, [&] {
        ++plainRuns;
        throw std::out_of_range("channel 9");
    });
    guardedTick.start(5);
    plainTick.start(5);
    // A timer stopped by its first throw would stay at one run, and the wait would then end after
    // 5000 ms without Condition.
    EXPECT_EQ(WaitUntil([&] { return guardedRuns >= 3 && plainRuns >= 3; }, 5000), WaitResult::Condition);
    guardedTick.stop();
    plainTick.stop();
    LetReportsShow();
    // At least six throws give two messages, one for each timer.
    ASSERT_EQ(user.messages().size(), 2) << user.messages().join('\n').toStdString();
    EXPECT_TRUE(user.messages().filter("the test tick: no calibration in window 1").size() == 1);
    EXPECT_TRUE(user.messages().filter("channel 9").size() == 1);
}

TEST(GuardTest, AFailingStepDoesNotSkipTheStepsAfterIt)
{
    FakeUserServices user;
    QStringList done;
    EXPECT_FALSE(RunGuarded("reading the port", [] { throw std::runtime_error("port 3 went away"); }));
    EXPECT_TRUE(RunGuarded("parsing the replies", [&] { done << "parsed"; }));
    // An int carries no what() text, so the message ends in "an unknown error".
    EXPECT_FALSE(RunGuarded("updating the status", [] { throw 42; }));
    EXPECT_EQ(done, QStringList{"parsed"});
    LetReportsShow();
    EXPECT_EQ(user.messages().size(), 2);
    EXPECT_TRUE(user.messages().filter("reading the port: port 3 went away").size() == 1);
    EXPECT_TRUE(user.messages().filter("updating the status: an unknown error").size() == 1);
}

TEST(GuardTest, AGuardedHandlerGetsTheSignalsArguments)
{
    FakeUserServices user;
    QObject window;
    QString seen;
    QObject::connect(&window, &QObject::objectNameChanged, Guarded("renaming", [&](const QString& name) {
        seen = name;
        if (name.isEmpty())
            throw std::invalid_argument("a window needs a name");
    }));
    window.setObjectName("MainForm");
    EXPECT_EQ(seen, "MainForm");
    // The name changes from "MainForm" to empty, so the signal fires again and the handler throws
    // after storing the name.
    window.setObjectName(QString());
    LetReportsShow();
    EXPECT_EQ(user.messages().size(), 1);
}

} // namespace
