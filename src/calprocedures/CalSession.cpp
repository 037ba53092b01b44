/*
 * Carries the talk between a calibration procedure and the sensor: lines offered to the queue end
 * a wait, and the sample requests are built on those waits. RequestSample sends the command, waits
 * and decodes into CurrentSample, while RequestCollectionSample leaves the line in the queue for
 * its caller. Both turn a failed send into a stop request, and a stop makes the response waits
 * fail until ClearStop renews the token. After Close no line is queued and ClearStop no longer
 * clears the stop.
 */
#include "calprocedures/CalSession.h"

#include "datafiles/LogFile.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandSenders.h"
#include "processing/LineDecoder.h"
#include "util/SteadyClock.h"
#include "util/UserServices.h"
#include "util/WaitUtils.h"

#include <cmath>

namespace {

constexpr int CollectionTries = 4;
constexpr double CollectionWaitSeconds = 2.0;

// Negative seconds count as zero, so the deadline is never before now; 0.25 s gives now + 250 ms.
int64_t DeadlineAfter(double seconds)
{
    return SteadyClockMs() + std::llround(std::max(0.0, seconds) * 1000.0);
}

// Waits on the steady clock until the condition holds or the deadline
// passes; the condition is checked first.
bool WaitOnSteadyClock(const std::function<bool()>& condition, int64_t deadline, int checkIntervalMs)
{
    WaitLimits limits;
    limits.busyCursor = false;
    limits.checkIntervalMs = checkIntervalMs;
    // The deadline is part of the condition because it is counted on the steady clock. The
    // caller's condition is then read once more, so one that came true just as the time ran out
    // still counts.
    WaitUntil([&] { return condition() || SteadyClockMs() >= deadline; }, limits);
    return condition();
}

QString NotRespondingQuestion(DeviceType model)
{
    return QStringLiteral("The ") + DeviceTypeName(model) +
           QStringLiteral(" is not responding.  Continue trying to communicate?");
}

} // namespace

CalSession::CalSession(WindowContext& window, const CalThresholds& thresholds)
    : Window(window), InstrumentModel(window.Record.Instrument.DeviceType),
      PrimaryChannelCount(IsLumivane(InstrumentModel) ? NumPrimaryChannels(InstrumentModel) : 1),
      ChannelCount(IsLumivane(InstrumentModel) ? NumChannels(InstrumentModel) : 1),
      InstCal(EnsureCalibration(window.Record)), Thresholds(thresholds)
{
    Queue.SetMaxSize(QueueSize);
}

void CalSession::OfferDataLine(const QString& line)
{
    if (!m_closed)
        Queue.Add(line);
}

void CalSession::ClearStop()
{
    // Once closed, the cancelled token stays, so a procedure still running cannot clear the stop
    // and go on.
    if (!m_closed && m_stop.IsCancelled())
        m_stop = CancellationToken();
}

void CalSession::Close()
{
    m_closed = true;
    m_host = &m_noHost; // the dialog that was the host is going
    ProcState = ProcedureState::None;
    m_stop.Cancel();
}

bool CalSession::IdleSeconds(double seconds)
{
    const bool stoppedAtEntry = StopRequested();
    const int64_t deadline = DeadlineAfter(seconds);
    // With a stop already set at entry this is never true, so the whole pause passes and the
    // result is true.
    const auto stoppedNow = [&] { return !stoppedAtEntry && StopRequested(); };
    return !WaitOnSteadyClock(stoppedNow, deadline, CheckIntervalMs);
}

bool CalSession::WaitForCommandResponse(double seconds)
{
    if (StopRequested())
        return false;
    const int64_t deadline = DeadlineAfter(seconds);
    WaitOnSteadyClock([&] { return Queue.size() > 0 || StopRequested(); }, deadline, CheckIntervalMs);
    // A stop wins over a line that has also arrived.
    return !StopRequested() && Queue.size() > 0;
}

int CalSession::RequestRawSample(double seconds, int retries)
{
    return RequestSample(seconds, retries) == RawSampleOutcome::Decoded ? 1 : -1;
}

RawSampleOutcome CalSession::RequestSample(double seconds, int retries)
{
    for (;;) {
        // Runs retries + 2 times: retries = 1 gives tries 0, 1 and 2. A garbled line ends the
        // request without another try, and Yes to the question starts a full round.
        for (int tries = 0; tries <= retries + 1; ++tries) {
            Queue.Clear();
            if (!SendInstrumentCommand(QStringLiteral("GETRAWSAMPLE"), Window))
                RequestStop();
            if (StopRequested())
                return RawSampleOutcome::NoSample;
            if (WaitForCommandResponse(seconds)) {
                return DecodeDataLine(Queue.GetNext(), InstrumentModel, CurrentSample)
                           ? RawSampleOutcome::Decoded
                           : RawSampleOutcome::Garbled;
            }
            if (StopRequested())
                return RawSampleOutcome::NoSample;
        }
        DialogAnswer =
            AskYesNoCancel(QStringLiteral("No response was received from the instrument.  Keep trying?"),
                           QStringLiteral("Yes"), QStringLiteral("No"), QString(), AnswerNo);
        if (DialogAnswer != AnswerYes)
            return RawSampleOutcome::NoSample;
    }
}

int CalSession::CheckProcedureIdle(bool ask)
{
    if (ProcState == ProcedureState::None)
        return 1;
    const QString subject = ProcState == ProcedureState::Gains     ? QStringLiteral("A gain calibration ")
                            : ProcState == ProcedureState::Offsets ? QStringLiteral("An offset calibration ")
                                                                   : QStringLiteral("A calibration ");
    if (!ask) {
        ShowErrorMessage(
            subject + QStringLiteral("is in progress.  You must quit or finish that process before starting "
                                     "another."));
        return -1;
    }
    const int answer = AskYesNoCancel(subject + QStringLiteral("is in progress.  Do you wish to abandon it?"),
                                      QStringLiteral("Yes"), QStringLiteral("No"), QString(), AnswerNo);
    // Yes only requests the stop; ProcState is unchanged here, so the procedure may still be
    // unwinding when the answer is returned.
    if (answer == AnswerYes)
        RequestStop();
    return answer;
}

bool CalSession::RawLogFailed() const
{
    const LogFileSet& files = Window.Record.Files;
    return files.RawFileNum != 0 && files.RawLog && files.RawLog->Failed();
}

bool RequestCollectionSample(CalSession& session, double pauseSeconds)
{
    for (;;) {
        for (int tries = 0; tries < CollectionTries; ++tries) {
            if (pauseSeconds > 0)
                session.IdleSeconds(pauseSeconds);
            session.Queue.Clear();
            if (!SendInstrumentCommand(QStringLiteral("GETRAWSAMPLE"), session.Window))
                session.RequestStop();
            // Four unanswered waits of 2 s, 8 s besides the pauses, lead to the question. After a
            // failed send the wait returns false at once and the stop check below ends the call.
            if (session.WaitForCommandResponse(CollectionWaitSeconds))
                return true;
            if (session.StopRequested())
                return false;
        }
        const int answer =
            AskYesNoCancel(NotRespondingQuestion(session.InstrumentModel), QStringLiteral("Yes"), QString(),
                           QStringLiteral("Cancel"), AnswerYes);
        if (answer != AnswerYes)
            return false;
    }
}
