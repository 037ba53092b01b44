// A sensor's reply to a pending command, read by the window's input side and
// parsed by the reply dispatcher after every piece, as the tick does. The
// first byte picks the pending command (every command the dispatcher knows,
// one it parses nothing for, and a name it does not know), the second the
// window's calibration (a fixture of each model, as a number modulo 11), the
// third the size of the pieces the reply arrives in; the rest is the reply.
// Besides the sanitizers, the harness checks that the reply lines stay within
// their limit, that the calibration keeps its model and serial number unless
// the command reads them, that a Fathra/Nerio dump marks the calibration
// loaded only once it is read, and that a finished reply leaves no command
// pending.
#include "FuzzFixtures.h"
#include "FuzzSupport.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/ReplyDispatcher.h"
#include "instrument/link/InstrumentMessages.h"
#include "instrument/link/SerialInput.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Every name the dispatcher parses a reply for, one it leaves pending, and
// one it does not know.
constexpr std::array<const char*, 22> Commands{
    "PLUREXCAL",    "DELCAST", "FL",      "WAKE",    "STORECCL", "STOREGCF", "GETSAMPLEPARAMS",
    "ID",           "GCF",     "VER",     "CCL",     "CCF",      "MAKEINI",  "CLEARLOGCOMMAND",
    "DIR",          "GETTIME", "SETTIME", "SETDATE", "BAUD",     "DUMPCFG",  "DOWNLOAD",
    "NOSUCHCOMMAND"};

// Commands whose reply may name the sensor's model or serial number.
bool ReadsIdentity(const QString& command)
{
    for (const char* name : {"ID", "GCF", "PLUREXCAL", "MAKEINI", "DUMPCFG"}) {
        if (command == QLatin1String(name))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzWindowLinks();
    static const auto calibrations = LoadFixtureCalibrations();
    if (size < 3)
        return 0;
    const QString command = QLatin1String(Commands[data[0] % Commands.size()]);
    const CalibrationDataClass& fixture = *calibrations[data[1] % calibrations.size()];
    const qsizetype pieceSize = 1 + data[2] % 64;

    WindowContext& window = Window(0);
    window.ResetForNewWindow();
    auto& link = static_cast<FuzzSerialLink&>(window.Link());
    InstrumentRecord& record = window.Record;
    CalibrationDataClass& calibration = EnsureCalibration(record);
    calibration.Copy(fixture);
    record.Instrument.DeviceType = fixture.DeviceType;
    // A Fathra/Nerio's dump is asked for with the calibration marked not
    // loaded, and read whole at its "[End]"; every other reply comes to a
    // window whose calibration is loaded.
    record.CalLoaded = command != QLatin1String("PLUREXCAL");
    record.PendingCommand = command;

    const QString reply = Latin1Text(data + 3, size - 3);
    for (qsizetype at = 0; at <= reply.size(); at += pieceSize) {
        link.pending = reply.mid(at, pieceSize);
        ProcessSerialInput(window);
        ProcessCommandReply(window);
        FUZZ_CHECK(record.ReplyCount >= 0 && record.ReplyCount <= ReplyLineLimit(command));
        FUZZ_CHECK(record.PendingCommand.isEmpty() || record.PendingCommand == command);
        FUZZ_CHECK(!record.CalLoaded || record.PendingCommand != QLatin1String("PLUREXCAL"));
        if (!ReadsIdentity(command)) {
            FUZZ_CHECK(calibration.DeviceType == fixture.DeviceType);
            FUZZ_CHECK(calibration.SerialNum == fixture.SerialNum);
        }
    }
    // A receive the reply started must not outlive the input.
    AbandonCalibrationDump(window);
    FUZZ_CHECK(window.ReadOut.DumpPhase == 0 && record.PendingCommand.isEmpty());
    return 0;
}
