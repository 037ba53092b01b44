/*
 * Runs the dialog's exchanges with the sensor as waits in a fixed order, each on state that
 * changes while the wait runs. Cancellation ends the sequence early, while a timeout lets it go on
 * to the next step.
 */
#include "instdialogs/SampleOptionsLoad.h"

#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CalTransferWaits.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/ProcedureCommands.h"
#include "util/WaitUtils.h"

SampleLoadOutcome ReadSampleParams(WindowContext& window, const CancellationToken& stop)
{
    SampleLoadOutcome outcome;
    InstrumentRecord& record = window.Record;
    const WaitResult drained = WaitUntil([&window] { return window.OutgoingText.isEmpty(); },
                                         WaitLimits{SampleOptionsLimits::OutputDrainMs, stop});
    if (drained == WaitResult::Aborted) {
        outcome.stopped = true;
        return outcome;
    }
    // Also reached when the drain timed out, with older text still queued.
    SendInstrumentCommand(QStringLiteral("GETSAMPLEPARAMS"), window);
    const WaitResult reply = WaitUntil([&record] { return record.SampleParamsReceived; },
                                       WaitLimits{SampleOptionsLimits::ReplyMs, stop});
    if (reply == WaitResult::Aborted) {
        outcome.stopped = true;
        return outcome;
    }
    outcome.received = reply == WaitResult::Condition;
    // Changes the record itself, so later readers of Sampling get 1 too.
    if (outcome.received && record.Sampling.Period == 0)
        record.Sampling.Period = 1;
    if (record.Instrument.DeviceType == DeviceLumivane6) {
        outcome.fluorescenceRead = QueryFluorescenceStatus(window, stop);
        // The token is asked because a false query result does not say whether it was cancelled;
        // received may be true together with stopped.
        outcome.stopped = stop.IsCancelled();
    }
    return outcome;
}

bool WaitForSettingsTaken(WindowContext& window, const CancellationToken& stop)
{
    WaitForOutput(window, stop);
    if (stop.IsCancelled())
        return false;
    return WaitForQuietInput(window, stop);
}
