#include "instdialogs/TerminalRefresh.h"

#include "instdialogs/TerminalBoxLines.h"
#include "instdialogs/TerminalTexts.h"
#include "instrument/WindowContext.h"
#include "processing/CorvoDecoders.h"
#include "processing/LineTypes.h"
#include "processing/LumivaneDecoders.h"
#include "processing/SampleCalibration.h"

#include <exception>

namespace {

// The last samples as one line leaves them (a value the line leaves out keeps
// the window's last one).
struct DecodedSamples {
    RawSample raw;
    CalibratedSample calibrated;
};

// Decodes into copies of the window's last samples, so a bad line leaves
// them as they were; false when the line does not decode or calibrate. A
// line the terminal does not decode leaves the copies as they are.
bool DecodeTerminalLine(InstrumentRecord& record, LineDecoding decoding, LineType type, const QString& line,
                        DecodedSamples& decoded)
{
    RawSample& raw = decoded.raw;
    CalibratedSample& calibrated = decoded.calibrated;
    raw = record.LastRaw;
    calibrated = record.LastCalibrated;
    bool calibrate = false;
    switch (decoding) {
    case LineDecoding::None:
    case LineDecoding::LumivaneDistance:
    case LineDecoding::CorvoDistance:
    case LineDecoding::Nerio:
        return true;
    case LineDecoding::Lumivane:
        if (!DecodeLumivaneLineOfType(type, line, raw))
            return false;
        calibrate = true;
        break;
    case LineDecoding::LumivaneHousekeeping:
        if (!DecodeLumivaneVoltage(line, calibrated))
            return false;
        break;
    case LineDecoding::CorvoHex:
        if (!DecodeCorvoHexLine(line, raw))
            return false;
        calibrate = true;
        break;
    case LineDecoding::CorvoAux:
        if (!DecodeCorvoAuxLine(line, raw))
            return false;
        calibrated.Voltage = raw.Voltage;
        break;
    case LineDecoding::CorvoDecimal:
        if (!DecodeCorvoDecimalLine(line, raw))
            return false;
        calibrate = true;
        break;
    }
    if (calibrate && record.CalLoaded) {
        const CalibrationDataClass& calibration = EnsureCalibration(record);
        const CalibrationConstants& constants = EnsureSampleConstants(record);
        if (decoding == LineDecoding::Lumivane)
            CalibrateLVSample(raw, calibration, constants, calibrated);
        else
            CalibrateCorvoSample(raw, calibration, constants, calibrated);
    }
    return true;
}

void ShowLine(TerminalBoxLines& shown, TerminalShow show, const QString& line, const RawSample& raw)
{
    switch (show) {
    case TerminalShow::Nothing:
        return;
    case TerminalShow::Line:
        shown.AddLine(line);
        return;
    case TerminalShow::LumivaneRow:
        shown.AddRow(DecimalRow::Lumivane, raw);
        return;
    case TerminalShow::CorvoRow:
        shown.AddRow(DecimalRow::Corvo, raw);
        return;
    }
}

void HandleLine(WindowContext& window, bool rawDecimal, TerminalBoxLines& shown, const TerminalLine& received)
{
    const QString& line = received.Text;
    const LineType type = GetLineType(line);
    const LineTypeInfo& info = InfoOf(type);
    const TerminalShow show = rawDecimal ? info.asDecimal : info.asHex;
    const LineDecoding decoding = info.terminalDecodes ? info.decoding : LineDecoding::None;
    InstrumentRecord& record = window.Record;
    DecodedSamples decoded;
    bool ok = false;
    try {
        ok = DecodeTerminalLine(record, decoding, type, line, decoded);
    } catch (const std::exception&) {
        ok = false; // a value the calibration could not take: as an undecodable line
    }
    // Only the window's sensor's lines are its last samples: another
    // device's (one being probed, one the window did not keep) are shown
    // and nothing more.
    if (ok && received.OfOwnSensor) {
        record.LastRaw = decoded.raw;
        record.LastCalibrated = decoded.calibrated;
    }
    // The received line is shown as it came; a decimal row only from a line
    // that decoded.
    if (ok || show == TerminalShow::Line)
        ShowLine(shown, show, line, decoded.raw);
}

void SetPanel(QString& panel, const QString& text, bool& changed)
{
    if (panel == text)
        return;
    panel = text;
    changed = true;
}

// The depth, temperature and voltage panels from the window's last samples.
void WritePanels(WindowContext& window, TerminalDisplay& display, int64_t nowMs)
{
    const InstrumentRecord& record = window.Record;
    const CalibratedSample& sample = record.LastCalibrated;
    bool panelsChanged = false;
    SetPanel(display.DepthPanel, DepthPanelText(sample.Depth, window.Plot.DepthInMeters), panelsChanged);
    SetPanel(display.TempPanel, TempPanelText(sample.Temp), panelsChanged);
    // A window that never had a data line has no voltage to show either.
    const bool stale = record.LastDataTime == 0 || nowMs - record.LastDataClockMs > VoltageShownForMs;
    SetPanel(display.VoltagePanel, VoltagePanelText(sample.Voltage, stale), panelsChanged);
    if (!panelsChanged)
        return;
    display.PanelsChanged = true;
    emit window.SensorPanelsChanged(display.DepthPanel, display.VoltagePanel, display.TempPanel);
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
    WritePanels(window, display, nowMs);
}

void RewriteSensorPanels(WindowContext& window, TerminalDisplay& display, int64_t nowMs)
{
    WritePanels(window, display, nowMs);
}
