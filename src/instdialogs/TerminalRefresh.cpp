#include "instdialogs/TerminalRefresh.h"

#include "instdialogs/TerminalBoxLines.h"
#include "instdialogs/TerminalTexts.h"
#include "instrument/WindowContext.h"
#include "processing/CorvoDecoders.h"
#include "processing/LineTypes.h"
#include "processing/LumivaneDecoders.h"
#include "processing/SampleCalibration.h"

#include <array>
#include <exception>

namespace {

// How a terminal line is decoded and what the data box shows of it.
enum class Decode { None, Lumivane, LumivaneVoltage, CorvoHex, CorvoAux, CorvoDecimal };
enum class Show { Nothing, Line, LumivaneRow, CorvoRow };

struct LineRule {
    Decode decode;
    Show asHex;     // "Raw Hex"
    Show asDecimal; // "Raw Decimal"
};

constexpr LineRule Ignored{Decode::None, Show::Nothing, Show::Nothing};
constexpr LineRule LumivaneData{Decode::Lumivane, Show::Line, Show::LumivaneRow};
constexpr LineRule CorvoHexData{Decode::CorvoHex, Show::Line, Show::CorvoRow};
constexpr LineRule CorvoDecimalData{Decode::CorvoDecimal, Show::Line, Show::Line};
constexpr LineRule NerioData{Decode::None, Show::Line, Show::Line};
constexpr LineRule HousekeepingData{Decode::LumivaneVoltage, Show::Line, Show::Nothing};
constexpr LineRule CorvoAuxData{Decode::CorvoAux, Show::Line, Show::Nothing};

constexpr std::array<LineRule, 21> RulesByType{
    Ignored,          // 0 not data (replies reach the response box)
    LumivaneData,     // 1 *D
    LumivaneData,     // 2 *T
    HousekeepingData, // 3 *H
    Ignored,          // 4 *V
    CorvoHexData,     // 5 *A
    CorvoHexData,     // 6 *C
    CorvoAuxData,     // 7 *I
    CorvoDecimalData, // 8
    CorvoDecimalData, // 9
    Ignored,          // 10 with a distance
    LumivaneData,     // 11 Lumivane decimal
    Ignored,          // 12 with a distance
    NerioData,        // 13 Nerio long, 2 channels
    NerioData,        // 14
    NerioData,        // 15
    NerioData,        // 16
    NerioData,        // 17 Nerio short, 2 channels
    NerioData,        // 18
    NerioData,        // 19
    NerioData,        // 20
};

const LineRule& RuleOf(LineType type)
{
    const auto index = static_cast<size_t>(type);
    return index < RulesByType.size() ? RulesByType[index] : Ignored;
}

// Decodes into scratch copies and keeps them only when the line decoded and
// calibrated, so a bad line leaves the window's last samples as they were.
bool DecodeTerminalLine(InstrumentRecord& record, Decode decode, LineType type, const QString& line)
{
    RawSample raw = record.LastRaw;
    CalibratedSample calibrated = record.LastCalibrated;
    bool calibrate = false;
    switch (decode) {
    case Decode::None:
        return true;
    case Decode::Lumivane:
        if (!DecodeLumivaneLineOfType(type, line, raw))
            return false;
        calibrate = true;
        break;
    case Decode::LumivaneVoltage:
        if (!DecodeLumivaneVoltage(line, calibrated))
            return false;
        break;
    case Decode::CorvoHex:
        if (!DecodeCorvoHexLine(line, raw))
            return false;
        calibrate = true;
        break;
    case Decode::CorvoAux:
        if (!DecodeCorvoAuxLine(line, raw))
            return false;
        calibrated.Voltage = raw.Voltage;
        break;
    case Decode::CorvoDecimal:
        DecodeCorvoDecimalLine(line, raw);
        calibrate = true;
        break;
    }
    if (calibrate && record.CalLoaded) {
        const CalibrationDataClass& calibration = EnsureCalibration(record);
        const CalibrationConstants& constants = EnsureSampleConstants(record);
        if (decode == Decode::Lumivane)
            CalibrateLVSample(raw, calibration, constants, calibrated);
        else
            CalibrateCorvoSample(raw, calibration, constants, calibrated);
    }
    record.LastRaw = raw;
    record.LastCalibrated = calibrated;
    return true;
}

void ShowLine(TerminalBoxLines& shown, Show show, const QString& line, const RawSample& raw)
{
    switch (show) {
    case Show::Nothing:
        return;
    case Show::Line:
        shown.AddLine(line);
        return;
    case Show::LumivaneRow:
        shown.AddRow(DecimalRow::Lumivane, raw);
        return;
    case Show::CorvoRow:
        shown.AddRow(DecimalRow::Corvo, raw);
        return;
    }
}

void HandleLine(WindowContext& window, bool rawDecimal, TerminalBoxLines& shown, const QString& line)
{
    const LineType type = GetLineType(line);
    const LineRule& rule = RuleOf(type);
    const Show show = rawDecimal ? rule.asDecimal : rule.asHex;
    bool decoded = false;
    try {
        decoded = DecodeTerminalLine(window.Record, rule.decode, type, line);
    } catch (const std::exception&) {
        decoded = false; // a value the calibration could not take: as an undecodable line
    }
    // The received line is shown as it came; a decimal row only from a line
    // that decoded.
    if (decoded || show == Show::Line)
        ShowLine(shown, show, line, window.Record.LastRaw);
}

void SetPanel(QString& panel, const QString& text, bool& changed)
{
    if (panel == text)
        return;
    panel = text;
    changed = true;
}

} // namespace

void RefreshResponseBox(WindowContext& window, TerminalDisplay& display, bool portOpen)
{
    QString& response = window.Record.ResponseText;
    if (!portOpen) {
        response.clear();
        return;
    }
    if (response == display.ResponseBox)
        return;
    if (response.size() > ResponseBoxMaxLength)
        response.remove(0, qRound(0.2 * ResponseBoxMaxLength) - 1);
    if (response.startsWith(QLatin1String("\r\n")))
        response.remove(0, 2);
    else if (response.startsWith(u'\r'))
        response.remove(0, 1);
    display.ResponseBox = response;
    display.ResponseChanged = true;
}

void UpdateTerminal(WindowContext& window, TerminalDisplay& display, int64_t nowMs)
{
    RefreshResponseBox(window, display, window.Link().PortOpen());
    const int count = window.TerminalQueue.size(); // lines arriving later wait for the next tick
    if (count == 0)
        return;
    TerminalBoxLines shown;
    for (int i = 0; i < count; ++i)
        HandleLine(window, display.RawDecimal, shown, window.TerminalQueue.GetNext());
    if (!shown.IsEmpty()) {
        shown.MoveTo(display.DataBox);
        display.DataChanged = true;
    }
    const InstrumentRecord& record = window.Record;
    const CalibratedSample& sample = record.LastCalibrated;
    SetPanel(display.DepthPanel, DepthPanelText(sample.Depth, window.Plot.DepthInMeters),
             display.PanelsChanged);
    SetPanel(display.TempPanel, TempPanelText(sample.Temp), display.PanelsChanged);
    // A window that never had a data line has no voltage to show either.
    const bool stale = record.LastDataTime == 0 || nowMs - record.LastDataClockMs > VoltageShownForMs;
    SetPanel(display.VoltagePanel, VoltagePanelText(sample.Voltage, stale), display.PanelsChanged);
}
