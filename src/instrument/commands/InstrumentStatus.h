#pragma once
// The instrument state display of a window. Every tick (and every forced
// refresh) applies the time-outs to the window's state: a STOP that the
// sensor has not confirmed shows "Pending" for 4 s while data keep coming, a
// START waits 11 s for data, and any state but "No Connection" and
// "Sleeping" becomes "No Data" after 11 s without input or command. Then the
// state decides the status text and which of the window's commands are
// shown, enabled and captioned how.
//
// The display is worked out here, headless, into the window's
// InstrumentStatusControls; the window's view (WindowView.h) puts them on the
// main window, and its companions follow InstrumentStateChanged and
// InstrumentStatusRefreshed. The time-outs run on the steady clock
// (SteadyClock.h), never on the time of day.

#include <QString>
#include <cstdint>

class WindowContext;

inline constexpr int64_t StopPendingMs = 4000;
inline constexpr int64_t NoDataTimeoutMs = 11000;

// What the display shows of a window, named after the controls. The main
// window's terminal shows the same: its buttons, captions, status text and
// enabled items follow the main window's.
struct InstrumentStatusControls {
    // Status_Box and the first panel of the status bars.
    QString statusText;
    // Start_Button and Stop_Button share one place; both are hidden until a
    // state is first shown.
    bool startVisible = false;
    bool startEnabled = true;
    bool stopVisible = false;
    bool stopEnabled = true;
    // Start_Stop_menu ("Start" or "Stop" once a state is shown) and Sleep_menu
    // ("Sleep", or "Wake" while the sensor sleeps).
    QString startStopCaption = QStringLiteral("Start/Stop");
    bool startStopEnabled = false;
    QString sleepCaption = QStringLiteral("Sleep");
    // SamplingOptionsMenu, Date_Time_menu, Transfer_menu, Baud_menu: only
    // with an open port and a sensor that is awake.
    bool samplingOptionsEnabled = false;
    bool dateTimeEnabled = false;
    bool transferEnabled = false;
    bool baudEnabled = false;
    // Sleep_menu, Disconnect_menu and Inst_Status_menu: with an open port.
    bool portCommandsEnabled = false;
    // File_menu, Help_Menu, Inst_menu, Graph_menu and Connect_Button: all
    // but while a download runs.
    bool menusEnabled = true;
    bool connectEnabled = true;
    // The status-bar panels of a running sensor (elapsed time, depth,
    // voltage, temperature, start time): enabled while it samples.
    bool samplingPanelsEnabled = false;
    // The terminal shows those panels while the window is connected.
    bool terminalPanelsVisible = false;
    // SaveFileItem of both windows: while the chart shows and the window has
    // unsaved data.
    bool saveEnabled = false;
    // Data lines the window dropped because its tick fell behind the sensor;
    // shown in the status bar when not 0.
    int64_t droppedDataLines = 0;
};

// The status text of a state ("" for the state after DELCAST, which leaves
// the text shown before); countdown is the starting sensor's seconds.
QString InstrumentStateText(int32_t state, int countdown);

// The text of the dropped-line count ("" for 0).
QString DroppedDataLinesText(int64_t count);

// Refreshes the display of the window: the time-outs, then, when the state
// differs from the one shown (or is the starting countdown, or force is
// set), everything the state decides. The save items and the dropped-line
// count follow on every call. Returns whether the state display was redrawn;
// the window then emits InstrumentStateChanged. Every call ends with the
// window's InstrumentStatusRefreshed.
bool RefreshInstrumentStatus(WindowContext& window, bool chartVisible, bool force, int64_t nowMs);

// The refresh each tick runs (force false) and a command or connection
// change asks for (force true), on the steady clock, shown through the
// window's view.
void UpdateInstrumentStatus(WindowContext& window, bool force);
