#pragma once
// Everything a main window owns that the code below the windows touches, one
// context per window slot (0 to 5): the instrument record, the text waiting
// for the sensor, the window's data-line queue and its terminal's line queue,
// the input side's counters, whether sensor messages are reported, and the
// serial link. Code takes a WindowContext&; Window(slot) finds one by slot
// number, which it checks once.
//
// The contexts live for the whole run. A window that loads into a slot starts
// from a reset context (ResetForNewWindow), so nothing a previous window left
// there reaches the new one.

#include "instrument/InstrumentRecord.h"
#include "instrument/commands/InstrumentStatus.h"
#include "instrument/link/InputScan.h"
#include "util/SerialLink.h"
#include "util/StringQueue.h"

#include <QString>
#include <cstdint>
#include <memory>

constexpr int MainWindowSlotCount = 6;
// The window's and the terminal's line queues hold up to 999 lines.
constexpr int WindowQueueSize = 1000;

// What the input side counts for one window between ticks.
struct WindowInputCounters {
    // 1 after a tick that found received text waiting in InputBuffer, one less
    // after each tick that found none, never below -1; InputBusy clears when
    // it drops below 0, that is after two quiet ticks.
    int16_t IdleTicks = 0;
    // Data lines the window's Queue dropped, oldest first, because its tick
    // fell behind the sensor.
    int64_t DroppedDataLines = 0;
};

// The state of the window's own calibration read-out between ticks: the
// phase of the image dump ("DUMPCFG"), 0 to 3, and the channel last named by
// a "Channel" header of a channel-calibration ("CCL") and a
// channel-configuration ("CCF") reply. Each window keeps its own, so a
// read-out that ended half-way holds up no other window's.
struct CalReadOutState {
    int16_t DumpPhase = 0;
    int16_t CclChannel = 0;
    int16_t CcfChannel = 0;
};

class WindowContext {
public:
    explicit WindowContext(int slot);
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    int Slot() const { return m_slot; }

    InstrumentRecord Record;
    // Text waiting for the sensor; the tick hands it to the link a few
    // characters at a time.
    QString OutgoingText;
    // Data lines of the window's sensor, waiting for the window's tick.
    StringQueue Queue;
    // Every line received, waiting for the window's terminal.
    StringQueue TerminalQueue;
    WindowInputCounters InputCounters;
    // How far the input side searched InputBuffer (SerialInput.h).
    InputScanState InputScan;
    // While set, "!" messages from the sensor are shown to the user; a probe
    // and the deletion of casts clear it while they run.
    bool fReportErrors = true;
    // What the instrument state display shows of the window (InstrumentStatus.h).
    InstrumentStatusControls StatusControls;
    // Where the window's calibration read-out stands (ReplyDispatcher.h).
    CalReadOutState ReadOut;

    // The calibration file last chosen for the window ("" when none). The
    // log files are in Record.Files; the plot variables of the window are
    // its PlotState (chart/PlotState.h).
    QString CurrentCalFile;

    // The window's serial link, made through the link factory (SerialLink.h)
    // at first use. A link made by a factory that has since been replaced
    // (tests install their own) is dropped and made anew.
    SerialLink& Link();
    // Closes and drops the link, as when the window goes away; the next use
    // makes a new one.
    void ReleaseLink();

    // A main window loads into the slot. It starts unconnected with device
    // type unknown, state "No Connection", no log files, nothing left to send
    // or parse from a previous window (pending command, reply lines, flags,
    // input, queued lines) and a closed link of its own; sensor messages are
    // reported and its state display starts afresh. The calibration object
    // and the directory queue stay the same objects, as every reference to
    // them stays valid for the whole run; the window then loads or clears its
    // calibration itself.
    void ResetForNewWindow();

private:
    int m_slot;
    std::unique_ptr<SerialLink> m_link;
    int m_linkGeneration = 0;
};

// Keeps the window's sensor messages from being shown while it lives (a probe,
// a connection being completed); they are shown again on every way out.
class QuietSensorMessages {
public:
    explicit QuietSensorMessages(WindowContext& window) : m_window(window) { m_window.fReportErrors = false; }
    ~QuietSensorMessages() { m_window.fReportErrors = true; }
    QuietSensorMessages(const QuietSensorMessages&) = delete;
    QuietSensorMessages& operator=(const QuietSensorMessages&) = delete;

private:
    WindowContext& m_window;
};

// The context of the main window in a slot; any slot outside 0..5 throws
// std::out_of_range.
WindowContext& Window(int slot);

// The same by slot number, under the names the rest of the program uses.
InstrumentRecord& InstInfo(int slot);
QString& OutgoingText(int slot);
SerialLink& WindowSerialPort(int slot);
void ResetInstrumentRecordForWindow(int slot);
