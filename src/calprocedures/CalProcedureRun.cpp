/*
 * Asks the sensor for a sample and waits for the line that answers, with a token that lets a stop
 * end the wait. The window's tick fills Queue through AddLine while WaitForCommandResponse runs;
 * RequestRawSample then takes the line and decodes it into CurrentSample. A stop stays set until
 * it is cleared, and sample requests return -1 until then.
 */
#include "calprocedures/CalProcedureRun.h"

#include "instrument/WindowContext.h"
#include "instrument/commands/CommandSenders.h"
#include "processing/LineDecoder.h"
#include "util/UserServices.h"
#include "util/WaitUtils.h"

#include <cmath>

namespace {

// The dialog's queue holds at most nine lines.
constexpr int CalQueueSize = 10;

// Converts seconds to whole milliseconds, 0.25 giving 250. The negated test also sends NaN to 0,
// and the cap at 2,000,000 s keeps the result inside an int.
int Milliseconds(double seconds)
{
    if (!(seconds > 0))
        return 0;
    return seconds >= 2.0e6 ? 2'000'000'000 : int(std::lround(seconds * 1000.0));
}

} // namespace

CalProcedureRun::CalProcedureRun(WindowContext& window) : m_window(window)
{
    Queue.SetMaxSize(CalQueueSize);
}

void CalProcedureRun::RequestUndo()
{
    m_undo = true;
    m_cancel.Cancel();
}

void CalProcedureRun::ClearRequests()
{
    m_undo = false;
    if (m_cancel.IsCancelled())
        m_cancel = CancellationToken();
}

bool CalProcedureRun::IdleSeconds(double seconds) const
{
    // A stop already requested must not cut the pause short: the wait then
    // watches a token of its own that nobody cancels.
    const CancellationToken watched = CancelRequested() ? CancellationToken() : m_cancel;
    return IdleFor(Milliseconds(seconds), watched) == WaitResult::TimedOut;
}

bool CalProcedureRun::WaitForCommandResponse(double seconds) const
{
    if (CancelRequested())
        return false;
    WaitLimits limits;
    limits.timeoutMs = Milliseconds(seconds);
    limits.cancel = m_cancel;
    limits.busyCursor = false;
    return WaitUntil([this] { return Queue.size() > 0; }, limits) == WaitResult::Condition;
}

int CalProcedureRun::RequestRawSample(double seconds, int retries)
{
    int tries = 0;
    for (;;) {
        // A line left from earlier would otherwise pass for the answer to this request.
        Queue.Clear();
        if (!SendInstrumentCommand(QStringLiteral("GETRAWSAMPLE"), m_window))
            RequestCancel();
        if (CancelRequested())
            return -1;
        if (WaitForCommandResponse(seconds)) {
            const QString line = Queue.GetNext();
            return DecodeDataLine(line, InstrumentModel, CurrentSample) ? 1 : -1;
        }
        if (CancelRequested())
            return -1;
        // With retries = 1, tries goes 0, 1, 2, so the third unanswered request brings the
        // question.
        if (tries <= retries) {
            ++tries;
            continue;
        }
        DialogAnswer =
            AskYesNoCancel(QStringLiteral("No response was received from the instrument.  Keep trying?"),
                           QStringLiteral("Yes"), QStringLiteral("No"), QString(), AnswerYes);
        if (DialogAnswer != AnswerYes)
            return -1;
        tries = 0;
    }
}
