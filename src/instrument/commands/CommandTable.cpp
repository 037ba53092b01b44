/*
 * Keeps one row per command name, and each row's function pointers build the text for the sensor,
 * decide whether it may go and update the window's record. The wire builders read the call as
 * const and only return text with a delivery mode; handing it over is left to whoever looked up
 * the row. FindCommandRow gives that row, and CommandFamilyOf gives the bit to hold against its
 * families. Record changes sit in separate prepare and effects functions, so a refused command
 * need not touch the state that sending would set.
 */
#include "instrument/commands/CommandTable.h"

#include "instrument/WindowContext.h"
#include "instrument/commands/StartLogging.h"
#include "instrument/commands/WireTexts.h"
#include "util/InstUtils.h"
#include "util/StringQueue.h"

#include <array>

namespace {

bool IsLumivaneWindow(const CommandCall& call)
{
    return IsLumivane(call.record.Instrument.DeviceType);
}

WireCommand Append(const QString& text)
{
    return {text, Delivery::Append};
}

// ---- Wire texts ----

std::optional<WireCommand> NameAndArguments(const CommandCall& call)
{
    // No separator is put between the two, so the arguments must bring their own: "DELCAST" with
    // ",3" becomes "DELCAST,3" and CR.
    return Append(call.name + call.arguments + CR);
}

std::optional<WireCommand> Fluorescence(const CommandCall&)
{
    return Append(QStringLiteral("FL") + CR);
}

std::optional<WireCommand> SetGain(const CommandCall& call)
{
    // The Lumivane text supplies the comma before the arguments; in the other text they follow
    // "gain" directly.
    if (IsLumivaneWindow(call))
        return Append(QStringLiteral("gain,0,") + call.arguments + CR);
    return Append(QStringLiteral("gain") + call.arguments + CR);
}

// A Lumivane sends its accumulated sample on "C" and clears it on "X"; a
// Corvo sends one sample on a lone CR, which also serves as its clear.
std::optional<WireCommand> GetRawSample(const CommandCall& call)
{
    return Append(IsLumivaneWindow(call) ? QStringLiteral("C") + CR : CR);
}

std::optional<WireCommand> ClearSample(const CommandCall& call)
{
    return Append(IsLumivaneWindow(call) ? QStringLiteral("X") + CR : CR);
}

std::optional<WireCommand> GetSampleParams(const CommandCall& call)
{
    // Four queries travel as one text, each ended by its own CR.
    if (IsCorvo(call.record.Instrument.DeviceType))
        return Append(QStringLiteral("DATAFORMAT\rPERIOD\rSTARTDELAY\rBURST\r"));
    return Append(QStringLiteral("LOG") + CR);
}

std::optional<WireCommand> Start(const CommandCall& call)
{
    // The arguments follow the 0 directly, so ",5" gives "START,0,5". Other families get a bare
    // START and their arguments are dropped.
    if (IsLumivaneWindow(call))
        return Append(QStringLiteral("START,0") + call.arguments + CR);
    return Append(QStringLiteral("START") + CR);
}

std::optional<WireCommand> Stop(const CommandCall&)
{
    return Append(QStringLiteral("STOP") + CR);
}

// A sleeping sensor wakes on CR; whatever was waiting for it is dropped.
std::optional<WireCommand> SetSleep(const CommandCall& call)
{
    // The same command name wakes or puts to sleep, depending on the recorded state. Its row has
    // no effects function, so sending it leaves State as it was until something else changes it.
    if (call.record.State == StateSleeping)
        return WireCommand{CR + CR, Delivery::Replace};
    return Append(QStringLiteral("SLEEP") + CR);
}

std::optional<WireCommand> Download(const CommandCall& call)
{
    return WireCommand{QStringLiteral("DOWNLOAD,") + call.arguments + CR, Delivery::Replace};
}

std::optional<WireCommand> ChannelCal(const CommandCall& call)
{
    return WireCommand{QStringLiteral("CCL,") + call.arguments + CR, Delivery::Direct};
}

std::optional<WireCommand> GlobalCal(const CommandCall& call)
{
    // Unlike CCL and CCF, no comma is added here: ",2" gives "GCF,2", and empty arguments give a
    // plain "GCF".
    return WireCommand{QStringLiteral("GCF") + call.arguments + CR, Delivery::Direct};
}

std::optional<WireCommand> ChannelConfig(const CommandCall& call)
{
    return WireCommand{QStringLiteral("CCF,") + call.arguments + CR, Delivery::Direct};
}

std::optional<WireCommand> ClearLog(const CommandCall&)
{
    return Append(QStringLiteral("CLEARLOG") + CR);
}

std::optional<WireCommand> Directory(const CommandCall&)
{
    return Append(QStringLiteral("DIR") + CR);
}

std::optional<WireCommand> SetDate(const CommandCall& call)
{
    // The comma and arguments are what tell setting the clock from asking for it, which GetTime
    // does with a bare "TIME".
    return WireCommand{QStringLiteral("TIME,") + call.arguments + CR, Delivery::Replace};
}

std::optional<WireCommand> GetTime(const CommandCall&)
{
    return Append(QStringLiteral("TIME") + CR);
}

constexpr std::array<int32_t, 6> BaudRates{4800, 9600, 19200, 38400, 57600, 115200};

// The rate in the arguments, after any leading blanks and commas; 0 when it
// is not one of the rates the sensors know.
int32_t BaudRateArgument(const QString& arguments)
{
    qsizetype start = 0;
    // For ", 9600" the loop stops at index 2 and "9600" is left to convert. Arguments made up only
    // of blanks and commas leave an empty text, which toInt rejects.
    while (start < arguments.size() && (arguments[start] == u' ' || arguments[start] == u','))
        ++start;
    bool ok = false;
    const int32_t rate = arguments.mid(start).trimmed().toInt(&ok);
    // Both tests are needed: "fast" fails the conversion, while 12345 converts but is not in the
    // list.
    if (!ok || std::find(BaudRates.begin(), BaudRates.end(), rate) == BaudRates.end())
        return 0;
    return rate;
}

std::optional<WireCommand> Baud(const CommandCall& call)
{
    const int32_t rate = BaudRateArgument(call.arguments);
    if (rate == 0)
        return std::nullopt;
    // The text is built from the checked number, not from the arguments, so leading blanks and
    // commas never reach the sensor.
    return WireCommand{QStringLiteral("BAUD,") + QString::number(rate) + CR, Delivery::Replace};
}

// ---- Effects ----

void ClearStoreFlags(InstrumentRecord& record)
{
    // Used as the row's prepare step, so both flags are cleared even when the sensor's family then
    // rules the command out.
    record.GCFReceived = false;
    record.CCLReceived = false;
}

void MarkDeleteSent(CommandCall& call)
{
    call.record.State = StateDeleteSent;
    // An answer left from an earlier delete must not be taken for the answer to this one.
    call.record.DeleteReply = DeleteCastReply::None;
}

void AskFluorescence(CommandCall& call)
{
    // Fluorescence modes count as part of the sample parameters here, so asking for them also
    // marks those parameters as not received.
    call.record.SampleParamsReceived = false;
    call.record.Sampling.FL1Status = FlModeUnknown;
    call.record.Sampling.FL2Status = FlModeUnknown;
}

void AskSampleParams(CommandCall& call)
{
    call.record.SampleParamsReceived = false;
}

// A window downloading a cast does not start; StartSensor says why.
bool MayStart(const CommandCall& call)
{
    // Tested first, so PrepareStartLogging is not run for a window that is downloading.
    if (call.record.Downloading)
        return false;
    return PrepareStartLogging(call.window) == 1;
}

void MarkStartSent(CommandCall& call)
{
    call.record.State = StateStartSent;
}

void MarkStopSent(CommandCall& call)
{
    call.record.State = StateStopSent;
}

void AskChannelCal(CommandCall& call)
{
    call.record.CCLReceived = false;
}

void AskGlobalCal(CommandCall& call)
{
    call.record.GCFReceived = false;
}

void AskChannelConfig(CommandCall& call)
{
    call.record.CCFReceived = false;
}

void AskDirectory(CommandCall& call)
{
    // The queue is emptied and DirDone reset before the request goes out; otherwise
    // DirectoryLoad::Step could show lines of the last listing or take the new load as already
    // complete.
    StringQueue& queue = EnsureDirQueue(call.record);
    queue.SetMaxSize(200);
    queue.Clear();
    call.record.DirDone = false;
}

void SwitchBaudRate(CommandCall& call)
{
    // Baud has parsed the same arguments by then and returned nullopt for a refused rate, so 0 is
    // not stored when a text is sent.
    call.record.BaudRate = BaudRateArgument(call.arguments);
}

constexpr unsigned LumivaneOrCorvo = FamilyLumivane | FamilyCorvo;

// Tried in this order; no two rows answer to the same name.
const std::array<CommandRow, 20> Rows{{
    {"DELCAST", nullptr, AllFamilies, NameAndArguments, nullptr, nullptr, MarkDeleteSent},
    {"STORECCL", "STOREGCF", FamilyLumivane, NameAndArguments, ClearStoreFlags},
    {"FL", nullptr, FamilyLumivane, Fluorescence, nullptr, nullptr, AskFluorescence},
    {"SETGAIN", nullptr, LumivaneOrCorvo, SetGain},
    {"GETRAWSAMPLE", nullptr, LumivaneOrCorvo, GetRawSample},
    {"CLEARSAMPLE", nullptr, LumivaneOrCorvo, ClearSample},
    {"GETSAMPLEPARAMS", nullptr, AllFamilies, GetSampleParams, nullptr, nullptr, AskSampleParams},
    {"START", nullptr, AllFamilies, Start, nullptr, MayStart, MarkStartSent, true},
    {"STOP", nullptr, AllFamilies, Stop, nullptr, nullptr, MarkStopSent, true},
    {"SETSLEEP", nullptr, AllFamilies, SetSleep},
    {"DOWNLOAD", nullptr, AllFamilies, Download},
    {"CCL", nullptr, AllFamilies, ChannelCal, nullptr, nullptr, AskChannelCal},
    {"GCF", nullptr, AllFamilies, GlobalCal, nullptr, nullptr, AskGlobalCal},
    {"CCF", nullptr, AllFamilies, ChannelConfig, nullptr, nullptr, AskChannelConfig},
    {"CLEARLOGCOMMAND", nullptr, AllFamilies, ClearLog},
    {"DIR", nullptr, AllFamilies, Directory, nullptr, nullptr, AskDirectory},
    {"SETDATE", nullptr, AllFamilies, SetDate},
    {"GETTIME", nullptr, AllFamilies, GetTime},
    {"BAUD", nullptr, AllFamilies, Baud, nullptr, nullptr, SwitchBaudRate},
    {"", nullptr, AllFamilies, NameAndArguments}, // any other name
}};

} // namespace

unsigned CommandFamilyOf(DeviceType deviceType)
{
    switch (FamilyOf(deviceType)) {
    case DeviceFamily::Lumivane:
        return FamilyLumivane;
    case DeviceFamily::Corvo:
        return FamilyCorvo;
    case DeviceFamily::FathraNerio:
        return FamilyNerio;
    case DeviceFamily::None:
        break;
    }
    // 0 shares no bit with any mask, not even AllFamilies, so a bit test alone would shut out a
    // sensor of unknown type from the rows meant for every sensor.
    return 0;
}

const CommandRow& FindCommandRow(const QString& upperName)
{
    // The comparison is exact, so a name not yet in upper case ends up at the fallback row.
    for (const CommandRow& row : Rows) {
        if (upperName == QLatin1String(row.name) ||
            (row.otherName && upperName == QLatin1String(row.otherName)))
            return row;
    }
    // The fallback is found by its position, so the row with the empty name must stay last.
    return Rows.back();
}
