// The waits and sample requests of the calibration procedures.

#include "CalDialogTestWindow.h"

#include "calprocedures/dialog/CalProcedureRun.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

// Exercises the waits and sample requests of a CalProcedureRun without a real sensor: the port is
// told it has one, requests collect in OutgoingText, and samples come in through AddSample.
// Single-shot timers deliver a sample or a stop in the middle of a wait, which works because the
// waits keep the event loop running. SetUp has to load the calibration first, since the port is
// given the instrument record that comes with it.
class CalProcedureRunTest : public CalDialogTestWindow {
protected:
    void SetUp() override
    {
        CalDialogTestWindow::SetUp();
        LoadWindowCalibration(QStringLiteral("lumivane4.cal"));
        window().OnPort.SensorBecameOwn(window().Record.Instrument);
        run = std::make_unique<CalProcedureRun>(window());
        run->InstrumentModel = DeviceLumivane4;
    }
    // Counts over the whole outgoing text, so a test must clear that text before the requests it
    // wants counted.
    int Requests() const { return int(window().OutgoingText.count(QStringLiteral("C\r"))); }
    std::unique_ptr<CalProcedureRun> run;
};

TEST_F(CalProcedureRunTest, AStopDuringTheIdleEndsItButOneAlreadySetDoesNot)
{
    QElapsedTimer timer;
    timer.start();
    QTimer::singleShot(20, [this] { run->RequestCancel(); });
    EXPECT_FALSE(run->IdleSeconds(30));
    // The stop comes after 20 ms of a 30 s pause. The wide limit leaves room for a slow machine
    // and still proves that the pause was cut short.
    EXPECT_LT(timer.elapsed(), 10000);

    timer.restart();
    EXPECT_TRUE(run->IdleSeconds(0.1)) << "the stop was already set: the full pause";
    EXPECT_GE(timer.elapsed(), 100);

    run->ClearRequests();
    EXPECT_FALSE(run->CancelRequested());
    EXPECT_TRUE(run->IdleSeconds(0.01)) << "a cleared stop leaves a fresh token";
}

TEST_F(CalProcedureRunTest, TheResponseIsTheFirstSampleInTheQueue)
{
    EXPECT_FALSE(run->WaitForCommandResponse(0.01));
    QTimer::singleShot(10, [this] { run->AddSample(RawSample{}); });
    EXPECT_TRUE(run->WaitForCommandResponse(30));
    run->RequestCancel();
    EXPECT_FALSE(run->WaitForCommandResponse(30)) << "a stop ends the wait at once";
}

TEST_F(CalProcedureRunTest, UnansweredRequestsAreRetriedThenTheUserDecides)
{
    struct Case {
        std::initializer_list<int> answers;
        int requests;
        int questions;
    };
    const Case cases[] = {
        {{AnswerNo}, 4, 1},
        {{AnswerYes, AnswerNo}, 8, 2},
    };
    for (const Case& c : cases) {
        // A new fake user for each case starts with no recorded questions, so the count below
        // belongs to this case alone.
        FakeUserServices person;
        window().OutgoingText.clear();
        person.QueueAnswers(c.answers);
        // No sample comes, so each round sends four requests and then asks once. No ends it at 4
        // requests and 1 question; Yes starts a second round, which makes 8 and 2.
        EXPECT_EQ(run->RequestRawSample(0.01, 2), -1);
        EXPECT_EQ(Requests(), c.requests);
        ASSERT_EQ(int(person.questions().size()), c.questions);
        EXPECT_EQ(person.questions()[0].text, "No response was received from the instrument.  Keep trying?");
    }
}

// The window's line path hands decoded samples: the first that comes is the
// request's, taken as it is, and nothing is asked.
TEST_F(CalProcedureRunTest, TheFirstSampleHandedOverAnswersTheRequest)
{
    RawSample sample{};
    sample.Time = 1234;
    sample.Signal[2] = 567;
    QTimer::singleShot(10, [&] { run->AddSample(sample); });
    // The result 1 means a sample was taken, against -1 for a request that was given up or could
    // not be sent.
    EXPECT_EQ(run->RequestRawSample(30, 0), 1);
    EXPECT_EQ(run->CurrentSample, sample);
    EXPECT_TRUE(user.questions().empty());
}

// A procedure slower than the sensor finds the nine newest samples.
TEST_F(CalProcedureRunTest, TheQueueKeepsTheNineNewestSamples)
{
    for (int i = 1; i <= 12; ++i) {
        RawSample sample{};
        sample.Time = i;
        run->AddSample(sample);
    }
    EXPECT_EQ(run->Queue.size(), 9);
    // Of the samples 1 to 12 the first three were pushed out, so the oldest left, which GetNext
    // hands out first, is 4.
    EXPECT_EQ(run->Queue.GetNext().Time, 4);
    run->Queue.Clear();
    EXPECT_EQ(run->Queue.size(), 0);
}

TEST_F(CalProcedureRunTest, ARequestThatCannotBeSentStopsTheProcedure)
{
    window().OnPort.PortClosed();
    EXPECT_EQ(run->RequestRawSample(30, 2), -1);
    // The failure also sets the stop, so the procedure's later checks see it as well as the caller
    // of this request.
    EXPECT_TRUE(run->CancelRequested());
}

} // namespace
