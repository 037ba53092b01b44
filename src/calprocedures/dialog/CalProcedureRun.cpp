/*
 * Fetches raw samples from the sensor for the procedures and lets them pause, with one cancel
 * token that ends the waits and requests alike. A request empties the queue, sends its command and
 * waits until a sample is added, the time runs out or a stop comes. Once cancelled, later requests
 * fail too until the token is replaced.
 */
#include "calprocedures/dialog/CalProcedureRun.h"

#include "instrument/WindowContext.h"
#include "instrument/commands/CommandSenders.h"
#include "util/SteadyClock.h"
#include "util/UserServices.h"
#include "util/WaitUtils.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The dialog's queue holds at most nine samples.
constexpr std::size_t CalQueueSize = 9;

// Zero, negative or NaN seconds give a deadline of now; 1.5 gives 1500 ms from now. The cap keeps
// huge values within the range of the rounding.
int64_t DeadlineAfter(double seconds)
{
    const double ms = seconds > 0 ? std::min(seconds, 2.0e6) * 1000.0 : 0.0;
    return SteadyClockMs() + std::llround(ms);
}

// Waits on the steady clock until the condition holds or the deadline
// passes; true when the condition holds.
bool WaitOnSteadyClock(const std::function<bool()>& condition, int64_t deadline, int checkIntervalMs)
{
    WaitLimits limits;
    limits.busyCursor = false;
    limits.checkIntervalMs = checkIntervalMs;
    WaitUntil([&] { return condition() || SteadyClockMs() >= deadline; }, limits);
    return condition();
}

} // namespace

void SampleQueue::Add(const RawSample& sample)
{
    // A tenth sample pushes out the oldest, so the queue keeps the latest nine.
    if (m_samples.size() == CalQueueSize)
        m_samples.pop_front();
    m_samples.push_back(sample);
}

RawSample SampleQueue::GetNext()
{
    // An empty queue yields a default sample that looks like any other, so check the size first.
    if (m_samples.empty())
        return RawSample{};
    RawSample next = m_samples.front();
    m_samples.pop_front();
    return next;
}

CalProcedureRun::CalProcedureRun(WindowContext& window) : Sensor(window), m_window(window) {}

// A lost sensor becomes a cancellation, so the waits need to watch for one kind of stop only.
bool CalProcedureRun::StopWhenSensorGone() const
{
    if (Sensor.Gone())
        m_cancel.Cancel();
    return CancelRequested();
}

// An undo is also a cancel: it ends the running wait, and the flag tells the two apart.
void CalProcedureRun::RequestUndo()
{
    m_undo = true;
    m_cancel.Cancel();
}

void CalProcedureRun::ClearRequests()
{
    m_undo = false;
    ClearCancel();
}

void CalProcedureRun::ClearCancel()
{
    if (m_cancel.IsCancelled())
        m_cancel = CancellationToken();
}

// True when the pause ran its full length, false when a stop came during it.
bool CalProcedureRun::IdleSeconds(double seconds) const
{
    // A stop already requested must not cut the pause short.
    const bool stoppedAtEntry = CancelRequested();
    const auto stoppedNow = [&] { return StopWhenSensorGone() && !stoppedAtEntry; };
    return !WaitOnSteadyClock(stoppedNow, DeadlineAfter(seconds), CheckIntervalMs);
}

bool CalProcedureRun::WaitForCommandResponse(double seconds) const
{
    if (StopWhenSensorGone())
        return false;
    WaitOnSteadyClock([this] { return Queue.size() > 0 || StopWhenSensorGone(); }, DeadlineAfter(seconds),
                      CheckIntervalMs);
    // A stop wins over a sample that arrived during the same wait.
    return !CancelRequested() && Queue.size() > 0;
}

int CalProcedureRun::RequestRawSample(double seconds, int retries)
{
    return RequestSample(seconds, retries) == RawSampleOutcome::Decoded ? 1 : -1;
}

RawSampleOutcome CalProcedureRun::RequestSample(double seconds, int retries)
{
    int tries = 0;
    for (;;) {
        // Drops samples left from earlier requests, so that none is taken for the answer to this
        // one.
        Queue.Clear();
        // A failed send cancels the whole run, not just this request.
        if (!SendInstrumentCommand(QStringLiteral("GETRAWSAMPLE"), m_window))
            RequestCancel();
        if (CancelRequested())
            return RawSampleOutcome::NoSample;
        if (WaitForCommandResponse(seconds)) {
            CurrentSample = Queue.GetNext();
            return RawSampleOutcome::Decoded;
        }
        if (CancelRequested())
            return RawSampleOutcome::NoSample;
        // With retries 2, four requests go out before the user is asked.
        if (tries <= retries) {
            ++tries;
            continue;
        }
        // Yes starts a full new round of tries; another answer ends this request without
        // cancelling the run.
        if (AskYesNoCancel(QStringLiteral("No response was received from the instrument.  Keep trying?"),
                           QStringLiteral("Yes"), QStringLiteral("No"), QString(), AnswerYes) != AnswerYes)
            return RawSampleOutcome::NoSample;
        tries = 0;
    }
}
