// A sensor's reply to a pending command, read by the window's input side and
// parsed by the reply dispatcher after every piece, as the tick does. The
// first byte picks the pending command (every command the dispatcher knows,
// one it parses nothing for, and a name it does not know), the second the
// window's calibration (a fixture of each model, as a number modulo 11), the
// third the size of the pieces the reply arrives in; the rest is the reply.
// Besides the sanitizers, the harness checks that the reply lines stay within
// their limit, that the calibration keeps its model and serial number unless
// the command reads them, and that a finished reply leaves no command pending.
#include "FuzzSupport.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/InstrumentMessages.h"
#include "instrument/ReplyDispatcher.h"
#include "instrument/SerialInput.h"
#include "instrument/WindowContext.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class FuzzLink final : public SerialLink {
public:
    int16_t CommPort() const override { return 1; }
    void SetCommPort(int16_t) override {}
    QString Settings() const override { return settings; }
    void SetSettings(const QString& value) override { settings = value; }
    bool PortOpen() const override { return true; }
    void SetPortOpen(bool) override {}
    QString Input() override { return std::exchange(pending, QString()); }
    int InBufferCount() override { return int(pending.size()); }
    void ClearInput() override { pending.clear(); }
    void Output(const QString&) override {}
    int OutBufferCount() override { return 0; }
    bool Break() const override { return false; }
    void SetBreak(bool) override {}
    QString DevicePath() const override { return QStringLiteral("fuzz"); }

    QString pending;
    QString settings = QStringLiteral("19200,N,8,1");
};

class QuietSink final : public InstrumentMessageSink {
public:
    bool MessageWindowShowing() const override { return false; }
    bool TerminalInFront(int) const override { return false; }
    void ShowInstrumentMessage(const QString&) override {}
};

// Every name the dispatcher parses a reply for, one it leaves pending, and
// one it does not know.
constexpr std::array<const char*, 22> Commands{
    "PLUREXCAL", "DELCAST", "FL",     "WAKE",     "STORECCL",        "STOREGCF", "GETSAMPLEPARAMS", "ID",
    "GCF",       "VER",     "CCL",    "CCF",      "MAKEINI",         "CLEARLOGCOMMAND", "DIR", "GETTIME",
    "SETTIME",   "SETDATE", "BAUD",   "DUMPCFG",  "DOWNLOAD",        "NOSUCHCOMMAND"};

std::vector<std::unique_ptr<CalibrationDataClass>> LoadCalibrations()
{
    std::vector<std::unique_ptr<CalibrationDataClass>> calibrations;
    for (const char* name : {"lumivane6", "lumivane4", "lumivane2", "acorvo", "ccorvo", "xcorvo", "fathra2",
                             "nerio2", "nerio4", "nerio6", "nerio8"}) {
        auto cal = std::make_unique<CalibrationDataClass>();
        const QString path = FuzzFixturePath(QStringLiteral("cal/%1.cal").arg(QLatin1String(name)));
        cal->SetSourceFile(path);
        if (cal->SourceFile() != path) {
            std::fprintf(stderr, "cannot load the calibration fixture %s\n", qPrintable(path));
            std::abort();
        }
        calibrations.push_back(std::move(cal));
    }
    return calibrations;
}

// Commands whose reply may name the sensor's model or serial number.
bool ReadsIdentity(const QString& command)
{
    for (const char* name : {"ID", "GCF", "PLUREXCAL", "MAKEINI", "DUMPCFG"}) {
        if (command == QLatin1String(name))
            return true;
    }
    return false;
}

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietSink sink;
    static const auto calibrations = [] {
        InstallSerialLinkFactory([] { return std::make_unique<FuzzLink>(); });
        InstallInstrumentMessageSink(&sink);
        return LoadCalibrations();
    }();
    if (size < 3)
        return 0;
    const QString command = QLatin1String(Commands[data[0] % Commands.size()]);
    const CalibrationDataClass& fixture = *calibrations[data[1] % calibrations.size()];
    const qsizetype pieceSize = 1 + data[2] % 64;

    DumpPhase = 0;
    CclChannel = 0;
    CcfChannel = 0;
    WindowContext& window = Window(0);
    window.ResetForNewWindow();
    auto& link = static_cast<FuzzLink&>(window.Link());
    InstrumentRecord& record = window.Record;
    CalibrationDataClass& calibration = EnsureCalibration(record);
    calibration.Copy(fixture);
    record.Instrument.DeviceType = fixture.DeviceType;
    record.CalLoaded = true;
    record.PendingCommand = command;

    const QString reply = Latin1Text(data + 3, size - 3);
    for (qsizetype at = 0; at <= reply.size(); at += pieceSize) {
        link.pending = reply.mid(at, pieceSize);
        ProcessSerialInput(window);
        ProcessCommandReply(window);
        Check(record.ReplyCount >= 0 && record.ReplyCount <= ReplyLineLimit(command));
        Check(record.PendingCommand.isEmpty() || record.PendingCommand == command);
        if (!ReadsIdentity(command)) {
            Check(calibration.DeviceType == fixture.DeviceType);
            Check(calibration.SerialNum == fixture.SerialNum);
        }
    }
    // A receive the reply started must not outlive the input.
    AbandonCalibrationDump(window);
    Check(DumpPhase == 0 && record.PendingCommand.isEmpty());
    return 0;
}
