// Reading a sensor's calibration out, for the three families.

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CalTransfer.h"
#include "instrument/caltransfer/CalTransferWaits.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/ReplyDispatcher.h"

#include <QElapsedTimer>

namespace {

constexpr int PlurexDumpMs = 10000;
constexpr int LumivaneReplyMs = 5000; // one window per reply, shared by a channel's two replies
constexpr int CorvoDumpMs = 10000;

CalibrationDataClass& ClearedCalibration(InstrumentRecord& record)
{
    CalibrationDataClass& cal = EnsureCalibration(record);
    cal.Clear();
    return cal;
}

// The connect dialog's Stop ends a read-out as soon as the next test runs.
std::function<bool()> ConnectStopped(const InstrumentRecord& record)
{
    return [&record] { return record.ConnectState == ConnectIdle; };
}

bool WaitForReply(InstrumentRecord& record, const bool& flag, int timeoutMs, const CancellationToken& stop)
{
    return WaitForTransfer([&flag] { return flag; }, timeoutMs, stop, ConnectStopped(record)) ==
           WaitResult::Condition;
}

void BeginReadOut(InstrumentRecord& record, const QString& pendingCommand)
{
    record.PendingCommand = pendingCommand;
    record.ResponseText.clear();
    record.ReplyCount = 0;
}

// Gives up a reply that did not come: its late lines must not be taken for
// the reply to the window's next command.
bool GiveUp(InstrumentRecord& record, QLatin1String pendingCommand)
{
    if (record.PendingCommand.compare(pendingCommand, Qt::CaseInsensitive) == 0)
        record.PendingCommand.clear();
    return false;
}

} // namespace

bool UploadCalFromPlurex(WindowContext& window, const CancellationToken& stop)
{
    InstrumentRecord& record = window.Record;
    CalibrationDataClass& cal = ClearedCalibration(record);
    ShowConnectDialogStatus(window, QStringLiteral(" Loading Calibration"));
    ReportVerifyProgress(window, QStringLiteral("Loading calibration"));
    cal.DeviceType = record.Instrument.DeviceType;

    record.CalLoaded = false; // the dispatcher sets it at the dump's "[End]"
    BeginReadOut(record, QStringLiteral("PLUREXCAL"));
    QueueToInstrument(window, QStringLiteral("sendcal\r"));
    if (!WaitForReply(record, record.CalLoaded, PlurexDumpMs, stop))
        return GiveUp(record, QLatin1String("PLUREXCAL"));
    cal.CheckAndUpdateAll();
    return true;
}

bool UploadCalFromLV(WindowContext& window, const CancellationToken& stop)
{
    InstrumentRecord& record = window.Record;
    CalibrationDataClass& cal = ClearedCalibration(record);
    ShowConnectDialogStatus(window, QStringLiteral(" Loading Calibration"));
    ReportVerifyProgress(window, QStringLiteral("Checking global data"));
    cal.DeviceType = record.Instrument.DeviceType;

    BeginReadOut(record, QStringLiteral("gcf"));
    record.GCFReceived = false;
    QueueToInstrument(window, QStringLiteral("gcf\r"));
    if (!WaitForReply(record, record.GCFReceived, LumivaneReplyMs, stop))
        return GiveUp(record, QLatin1String("GCF"));

    const bool withConfig = record.Instrument.DeviceType == DeviceLumivane6;
    for (int n = 1; n <= NumChannels(record.Instrument.DeviceType); ++n) {
        const QString number = QString::number(n);
        ShowConnectDialogStatus(window, QStringLiteral(" Loading channel") + number);
        ReportVerifyProgress(window, QStringLiteral(" Checking channel") + number, true);
        QElapsedTimer channelTime;
        channelTime.start();
        record.CCLReceived = false;
        if (!SendInstrumentCommand(QStringLiteral("ccl"), window, number) ||
            !WaitForReply(record, record.CCLReceived, LumivaneReplyMs, stop))
            return GiveUp(record, QLatin1String("CCL"));
        if (!withConfig)
            continue;
        if (!SendInstrumentCommand(QStringLiteral("CCF"), window, number))
            return false;
        const int left = LumivaneReplyMs - static_cast<int>(channelTime.elapsed());
        if (left <= 0 || !WaitForReply(record, record.CCFReceived, left, stop))
            return GiveUp(record, QLatin1String("CCF"));
    }
    cal.CheckAndUpdateAll();
    return true;
}

bool UploadCalFromCorvo(WindowContext& window, const CancellationToken& stop)
{
    InstrumentRecord& record = window.Record;
    ShowConnectDialogStatus(window, QStringLiteral(" Loading Calibration"));
    CalibrationDataClass& cal = ClearedCalibration(record);

    // A dump that ended before its last two ticks (the port closed, or
    // another command took its place) left its phase behind: this one starts
    // from the beginning.
    window.ReadOut = {};
    record.PendingCommand = QStringLiteral("DUMPCFG");
    QueueToInstrument(window, QStringLiteral("dumpcfg\r"));
    record.ReplyCount = 0;
    record.XModem.Buffer.clear();
    record.XModem.Block.clear();
    record.XModem.State = XmIdle;
    record.XModem.BlockNum = 1;
    record.CalDumpDone = false;
    if (!WaitForReply(record, record.CalDumpDone, CorvoDumpMs, stop)) {
        // The receiver and the window's dump phase must not wait for a block
        // that will not come.
        AbandonCalibrationDump(window);
    }
    // The sensor stays powered for the program's next commands, whatever happened.
    QueueToInstrument(window, QStringLiteral("power1\r"));
    cal.CheckAndUpdateAll();
    return record.CalDumpDone;
}
