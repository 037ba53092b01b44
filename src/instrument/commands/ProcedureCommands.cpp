/*
 * Queues short command texts for a window's sensor, each sender first checking the model or, for
 * the gain, whether there is a text to send. The fluorescence query is the one that waits for a
 * reply: the dispatcher parses it on later ticks and sets SampleParamsReceived, which ends the
 * wait. The modes read that way stay in the record's Sampling, from where the restore sends them
 * back.
 */
#include "instrument/commands/ProcedureCommands.h"

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/WireTexts.h"
#include "util/ConversionUtils.h"
#include "util/WaitUtils.h"

namespace {

constexpr int FluorescenceReplyWaitMs = 10000;

bool IsConnectedLumivane6(const WindowContext& window)
{
    return window.OnPort.IsOwnSensor() && window.Record.Instrument.DeviceType == DeviceLumivane6;
}

QString ModeLine(const CalibrationDataClass& cal, int channel, int16_t mode)
{
    return QStringLiteral("fl") + DoubleToInvariantText(cal.lambda(channel)) + u',' +
           DoubleToInvariantText(mode) + u'\r';
}

} // namespace

bool QueryFluorescenceStatus(WindowContext& window, const CancellationToken& stop)
{
    InstrumentRecord& record = window.Record;
    if (!IsConnectedLumivane6(window))
        return false;
    SendInstrumentCommand(QStringLiteral("FL"), window);
    // Both the 10 s limit and a cancelled token end the wait with a result other than Condition,
    // so the caller gets false for either.
    const WaitResult result = WaitUntil([&record] { return record.SampleParamsReceived; },
                                        WaitLimits{FluorescenceReplyWaitMs, stop});
    return result == WaitResult::Condition;
}

void RestoreFluorescenceSettings(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    if (!IsConnectedLumivane6(window))
        return;
    const CalibrationDataClass& cal = EnsureCalibration(record);
    QString text = QStringLiteral("\r");
    // A negative status means the mode was never read, so its channel is left out; with both
    // negative only the CR goes out. Channels 6 and 7 supply the wavelengths for FL1 and FL2.
    if (record.Sampling.FL1Status >= 0)
        text += ModeLine(cal, 6, record.Sampling.FL1Status);
    if (record.Sampling.FL2Status >= 0)
        text += ModeLine(cal, 7, record.Sampling.FL2Status);
    QueueToInstrument(window, text);
}

void SendAmModeCycles(WindowContext& window, bool modeThree, int count, const IdleFunction& idle)
{
    if (!IsLumivane(window.Record.Instrument.DeviceType))
        return;
    // One pass of count cycles; false as soon as an idle reports a stop, so nothing more is
    // queued. With count 2 the first pass takes 2 x (1 + 1) = 4 s and the second 2 x (0.5 + 1) = 3
    // s.
    const auto cycles = [&](double modeSeconds) {
        for (int i = 0; i < count; ++i) {
            QueueToInstrument(window, AmModeText(modeThree));
            if (!idle(modeSeconds))
                return false;
            QueueToInstrument(window, AmOnText());
            if (!idle(1.0))
                return false;
        }
        return true;
    };
    if (cycles(1.0))
        cycles(0.5);
}

void SetChannelGain(WindowContext& window, int channel, int gain)
{
    const QString text = ChannelGainText(window.Record.Instrument.DeviceType, channel, gain);
    if (!text.isEmpty())
        QueueToInstrument(window, text);
}
