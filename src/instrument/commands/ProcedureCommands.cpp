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

bool IsConnectedLumivane6(const InstrumentRecord& record)
{
    return record.Connected && record.Instrument.DeviceType == DeviceLumivane6;
}

QString ModeLine(const CalibrationDataClass& cal, int channel, int16_t mode)
{
    return QStringLiteral("fl") + DoubleToInvariantText(cal.lambda(channel)) + u',' +
           DoubleToInvariantText(mode) + u'\r';
}

} // namespace

bool QueryFluorescenceStatus(int window, const CancellationToken& stop)
{
    WindowContext& context = Window(window);
    InstrumentRecord& record = context.Record;
    if (!IsConnectedLumivane6(record))
        return false;
    SendInstrumentCommand(QStringLiteral("FL"), context);
    const WaitResult result = WaitUntil([&record] { return record.SampleParamsReceived; },
                                        WaitLimits{FluorescenceReplyWaitMs, stop});
    return result == WaitResult::Condition;
}

void RestoreFluorescenceSettings(int window)
{
    WindowContext& context = Window(window);
    InstrumentRecord& record = context.Record;
    if (!IsConnectedLumivane6(record))
        return;
    const CalibrationDataClass& cal = EnsureCalibration(record);
    QString text = QStringLiteral("\r");
    if (record.Sampling.FL1Status >= 0)
        text += ModeLine(cal, 6, record.Sampling.FL1Status);
    if (record.Sampling.FL2Status >= 0)
        text += ModeLine(cal, 7, record.Sampling.FL2Status);
    QueueToInstrument(context, text);
}

void SendAmModeCycles(int window, bool modeThree, int count, const IdleFunction& idle)
{
    WindowContext& context = Window(window);
    if (!IsLumivane(context.Record.Instrument.DeviceType))
        return;
    const auto cycles = [&](double modeSeconds) {
        for (int i = 0; i < count; ++i) {
            QueueToInstrument(context, AmModeText(modeThree));
            if (!idle(modeSeconds))
                return false;
            QueueToInstrument(context, AmOnText());
            if (!idle(1.0))
                return false;
        }
        return true;
    };
    if (cycles(1.0))
        cycles(0.5);
}

void SetChannelGain(int window, int channel, int gain)
{
    WindowContext& context = Window(window);
    const QString text = ChannelGainText(context.Record.Instrument.DeviceType, channel, gain);
    if (!text.isEmpty())
        QueueToInstrument(context, text);
}
