#include "instrument/commands/ReplyDispatcher.h"

#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CalDumpReplies.h"
#include "instrument/caltransfer/LumivaneCalReplies.h"
#include "instrument/commands/ClockReply.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/IdReply.h"
#include "instrument/commands/MemoryReplies.h"
#include "instrument/commands/SamplingReplies.h"
#include "instrument/link/WindowXModem.h"
#include "util/ConversionUtils.h"
#include "util/SettingsStore.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace {

using ReplyHandler = void (*)(WindowContext& window, InstrumentRecord& record);

void Complete(InstrumentRecord& record, bool InstrumentRecord::*flag)
{
    record.*flag = true;
    record.PendingCommand.clear();
}

bool AnyLineContains(const InstrumentRecord& record, QLatin1String text)
{
    for (int i = 0; i < StoredReplyCount(record); ++i) {
        if (record.ReplyLines[i].contains(text))
            return true;
    }
    return false;
}

// A sleeping sensor's first words after the wake-up.
void Wake(WindowContext&, InstrumentRecord& record)
{
    static const std::array<QLatin1String, 6> Words{QLatin1String("ready"), QLatin1String("woke"),
                                                    QLatin1String("wak"),   QLatin1String("lv2"),
                                                    QLatin1String("lv6"),   QLatin1String("lv4")};
    for (int i = 0; i < StoredReplyCount(record); ++i) {
        const QString lower = record.ReplyLines[i].toLower();
        for (const QLatin1String& word : Words) {
            if (lower.contains(word)) {
                record.State = StateWaking;
                record.PendingCommand.clear();
                return;
            }
        }
    }
}

// The confirmation of storing a calibration in the sensor's memory.
void StoreChannelCal(WindowContext&, InstrumentRecord& record)
{
    if (AnyLineContains(record, QLatin1String("..OK")))
        Complete(record, &InstrumentRecord::CCLReceived);
}

void StoreGlobalCal(WindowContext&, InstrumentRecord& record)
{
    if (AnyLineContains(record, QLatin1String("..OK")))
        Complete(record, &InstrumentRecord::GCFReceived);
}

void GlobalCal(WindowContext&, InstrumentRecord& record)
{
    if (!AnyLineContains(record, QLatin1String("Cal Time:")))
        return;
    ParseGcfReply(record, EnsureCalibration(record));
    Complete(record, &InstrumentRecord::GCFReceived);
}

void ChannelCal(WindowContext& window, InstrumentRecord& record)
{
    if (!AnyLineContains(record, QLatin1String("' G5")))
        return;
    ParseCclReply(record, EnsureCalibration(record), window.ReadOut.CclChannel);
    Complete(record, &InstrumentRecord::CCLReceived);
}

void ChannelConfig(WindowContext& window, InstrumentRecord& record)
{
    if (!AnyLineContains(record, QLatin1String("' ChRep")))
        return;
    ParseCcfReply(record, EnsureCalibration(record), window.ReadOut.CcfChannel);
    Complete(record, &InstrumentRecord::CCFReceived);
}

// The version is kept with "." as decimal point, the form its readers (the
// output pacing, the shutter options) read back in every locale. The command
// stays pending: the probe clears it after its wait.
void Version(WindowContext&, InstrumentRecord& record)
{
    for (int i = 0; i < StoredReplyCount(record); ++i) {
        const QString& line = record.ReplyLines[i];
        if (line.toLower().contains(QLatin1String("firmware")))
            record.Instrument.Firmware = QString::number(FirstNumberInText(line), 'g', 15);
    }
}

void Fluorescence(WindowContext&, InstrumentRecord& record)
{
    ParseFluorescenceReply(record, EnsureCalibration(record));
}

// The sensor switches once it has the whole "BAUD" text; then the port
// follows, the rate is remembered for the next connection, and two CRs
// greet the sensor at its new rate.
void SwitchBaudRate(WindowContext& window, InstrumentRecord& record)
{
    if (!window.OutgoingText.isEmpty())
        return;
    const QString rate = QString::number(record.BaudRate);
    try {
        SerialLink& link = window.Link();
        link.ClearInput();
        link.SetSettings(rate + QStringLiteral(",N,8,1"));
    } catch (const SerialPortError&) {
        // The port stays as it was; the baud dialog sees the sensor not answer.
    }
    SaveSetting(QStringLiteral("Connection"), QStringLiteral("Baud"), rate);
    QueueToInstrument(window, QStringLiteral("\r"));
    QueueToInstrument(window, QStringLiteral("\r"));
    record.PendingCommand.clear();
}

struct ReplyRow {
    const char* name;
    ReplyHandler handle;
};

// Commands whose reply needs nothing ("DOWNLOAD", "SLEEP", "ECHOON",
// "ECHOOFF", and any name not listed) stay pending until the next command.
const std::array<ReplyRow, 20> ReplyRows{{
    {"PLUREXCAL", [](WindowContext&, InstrumentRecord& r) { ParsePlurexCalReply(r); }},
    {"DELCAST", [](WindowContext& window, InstrumentRecord&) { ParseDeleteCastReply(window); }},
    {"FL", Fluorescence},
    {"WAKE", Wake},
    {"STORECCL", StoreChannelCal},
    {"STOREGCF", StoreGlobalCal},
    {"GETSAMPLEPARAMS", [](WindowContext&, InstrumentRecord& r) { ParseSampleParams(r); }},
    {"ID", [](WindowContext&, InstrumentRecord& r) { ParseIdReply(r); }},
    {"GCF", GlobalCal},
    {"VER", Version},
    {"CCL", ChannelCal},
    {"CCF", ChannelConfig},
    {"MAKEINI", [](WindowContext&, InstrumentRecord& r) { ParseMakeIniReply(r); }},
    {"CLEARLOGCOMMAND", [](WindowContext& window, InstrumentRecord&) { AnswerErasePrompt(window); }},
    {"DIR", [](WindowContext&, InstrumentRecord& r) { CollectDirectoryListing(r); }},
    {"GETTIME", [](WindowContext&, InstrumentRecord& r) { ParseClockReply(r); }},
    {"SETTIME", [](WindowContext&, InstrumentRecord& r) { ParseClockReply(r); }},
    {"SETDATE", [](WindowContext&, InstrumentRecord& r) { ParseClockReply(r); }},
    {"BAUD", SwitchBaudRate},
    {"DUMPCFG", [](WindowContext& window, InstrumentRecord&) { StepImageDump(window); }},
}};

ReplyHandler FindReplyHandler(const QString& upperName)
{
    for (const ReplyRow& row : ReplyRows) {
        if (upperName == QLatin1String(row.name))
            return row.handle;
    }
    return nullptr;
}

} // namespace

OperationResult ProcessCommandReply(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    const ReplyHandler handle = FindReplyHandler(record.PendingCommand.toUpper());
    if (!handle)
        return {};
    try {
        handle(window, record);
    } catch (const std::exception&) {
        // A line outside the calibration's channels or gains, or a number too
        // large for its field: the parse stops there, the reply stays
        // incomplete, and the waiting code gives up after its own time.
    }
    return std::exchange(window.ReadOut.ImageLoad, {});
}

void AbandonCalibrationDump(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    if (record.XModemActive || record.XModem.State != XmIdle)
        XModemCancel(window);
    record.XModemActive = false;
    record.PendingCommand.clear();
    record.ReplyCount = 0;
    window.ReadOut = {};
}
