#pragma once
// The terminal's refresh, run by every tick of its main window while the
// window's port is open, whether the terminal is shown or not. It mirrors
// the window's ResponseText in the response box, takes every line waiting in
// the window's TerminalQueue, decodes the data lines into the window's
// LastRaw and LastCalibrated (calibrated when the window has a calibration
// loaded), shows them in the data box as received ("Raw Hex") or as decimal
// rows ("Raw Decimal"), and writes the texts of the depth, voltage and
// temperature panels, which the window hands to whoever shows them
// (SensorPanelsChanged).
//
// It works on texts only: the terminal form puts them on its controls once
// per tick, and only while it is shown.

#include "instdialogs/TerminalDataBox.h"

#include <QString>
#include <cstdint>

class WindowContext;

// The response box takes at most this many characters; longer text loses
// its first fifth.
constexpr qsizetype ResponseBoxMaxLength = 32767;

// What the terminal shows, kept between ticks.
struct TerminalDisplay {
    QString ResponseBox;
    TerminalDataBox DataBox;
    bool RawDecimal = false; // "Raw Decimal" chosen, else "Raw Hex"
    QString DepthPanel;
    QString VoltagePanel;
    QString TempPanel;
    // What changed since the form last put the texts on its controls; the
    // form clears them.
    bool ResponseChanged = false;
    bool DataChanged = false;
    bool PanelsChanged = false;
};

// One refresh. A line that does not decode or calibrate leaves LastRaw and
// LastCalibrated as they were (and shows no decimal row); the next line
// goes on. Depth and temperature are written after any line, the voltage
// after the tick's lines: "---" once no data line came for 100 s on the
// steady clock (nowMs). New panel texts set PanelsChanged and the window
// emits SensorPanelsChanged.
void UpdateTerminal(WindowContext& window, TerminalDisplay& display, int64_t nowMs);

// The depth, temperature and voltage panels written again from the
// window's last samples at once: after another sensor took the window over
// (EarlierSensorDataClosed), which has none yet, they read as in a new
// window before its sensor's first data line: "0 m", "0 C" and no voltage
// ("---").
void RewriteSensorPanels(WindowContext& window, TerminalDisplay& display, int64_t nowMs);

// The response box: when the window's port is open and ResponseText differs
// from the box, the text (cut by a fifth when it passed the box's limit, and
// without one leading CR LF or CR) goes back into ResponseText and into the
// box. A closed port empties ResponseText and leaves the box.
void RefreshResponseBox(WindowContext& window, TerminalDisplay& display, bool portOpen);
