#pragma once
// One main window (slot 0 to 5) and everything it owns: its sensor link (the
// instrument record, the text waiting for the sensor, the line queues of the
// window and its terminal, the input side's counters, the serial link, its
// calibration read-out and transfer progress), its plot (the plot variables
// and the controls the plot code drives), and its life as a window (the form
// and titles the registry keeps, a file being loaded, the running tick, the
// companion windows that work for it). Code takes a WindowContext& (or the
// part it needs); slot numbers stay at the edges (WindowRegistry.h).
//
// The six window objects live for the whole run. A window that loads into a
// slot starts from a reset object (ResetForNewWindow), so nothing a previous
// window left there reaches the new one.

#include "instrument/InstrumentRecord.h"
#include "instrument/PlotState.h"
#include "instrument/WindowRegistry.h"
#include "instrument/WindowView.h"
#include "instrument/commands/InstrumentStatus.h"
#include "instrument/link/DataLineQueue.h"
#include "instrument/link/InputScan.h"
#include "instrument/link/PortOwner.h"
#include "instrument/link/ProbeReading.h"
#include "processing/LineTypes.h"
#include "processing/RawSample.h"
#include "util/CancellationToken.h"
#include "util/OperationResult.h"
#include "util/RingQueue.h"
#include "util/SerialLink.h"
#include "util/StringQueue.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class PlotWindowControls;

// The window's and the terminal's line queues hold up to 999 lines.
constexpr int WindowQueueSize = 1000;

// A line for the window's terminal: as it was received, and whether it was
// the window's sensor's when it arrived (PortOwner.h). The terminal shows
// every line; only the window's sensor's set its last samples and panels.
struct TerminalLine {
    QString Text;
    bool OfOwnSensor = false;
};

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
    // Why the image the sensor sent could not be loaded, until the reply
    // dispatcher hands it on (ProcessCommandReply).
    OperationResult ImageLoad;
};

// The progress bar of a calibration read back after it was sent
// (CalTransferWaits.h): the value it shows and its maximum.
struct TransferProgress {
    int Value = 0;
    int Maximum = 0;
};

// What the main windows' slots keep of the main window itself (mainwindows/).
struct MainWindowSlot {
    QPointer<QObject> Form; // MainWindows(slot): the window, from its creation
    bool InUse = false;     // WindowInUse(slot): loaded and not yet unloaded
    QString Caption;        // the window's title, as UpdateWindowTitles set it
    QString TerminalCaption;
};

// The windows that work for the main window. Each sets itself here while it
// lives (and the pointer clears itself when it goes); the registry lists
// them in the Window menus and brings them forward.
struct CompanionWindows {
    QPointer<QObject> Terminal;
    QPointer<QObject> Spectrum;
    QPointer<QObject> Download;
    QPointer<QObject> CalDialog; // the calibration dialog working for the window
    QPointer<QObject> CalViewer;
};

class WindowContext : public QObject {
    Q_OBJECT
public:
    explicit WindowContext(int slot);
    ~WindowContext() override;
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    int Slot() const { return m_slot; }

    // ---- The sensor link ----
    InstrumentRecord Record;
    // Text waiting for the sensor; the tick hands it to the link a few
    // characters at a time.
    QString OutgoingText;
    // Data lines of the window's sensor, waiting for the window's tick (and
    // the lines held until the port owner says whose they are).
    DataLineQueue Queue;
    // Every line received, waiting for the window's terminal.
    RingQueue<TerminalLine> TerminalQueue;
    WindowInputCounters InputCounters;
    // How far the input side searched InputBuffer (SerialInput.h).
    InputScanState InputScan;
    // Who is on the window's port, and what becomes of what it sends before
    // a sensor there has said who it is (PortOwner.h).
    PortOwner OnPort{*this};
    // What the device on the port does while it is not the window's sensor
    // (ProbeReading.h): the window's state is its own sensor's only.
    ProbeReading Probed;
    // While set, "!" messages from the sensor are shown to the user; a probe
    // and the deletion of casts clear it while they run.
    bool fReportErrors = true;
    // The sensor a companion's running operation holds the window's commands
    // to (CompanionOperation, CompanionSensor.h); none while no operation
    // holds them.
    std::optional<InstrumentIdentity> OperationSensor;
    // What the instrument state display shows of the window (InstrumentStatus.h).
    InstrumentStatusControls StatusControls;
    // Where the window's calibration read-out stands (ReplyDispatcher.h).
    CalReadOutState ReadOut;
    // The read-back progress of a calibration sent to the sensor.
    TransferProgress VerifyProgress;

    // The calibration file last chosen for the window ("" when none). The
    // log files are in Record.Files.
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
    // input, queued lines, read-out) and a closed link of its own; sensor
    // messages are reported, its state display and its plot variables start
    // afresh (depth in metres). The calibration object, the directory queue
    // and the chart and legend models stay the same objects, as every
    // reference to them stays valid for the whole run; the window then loads
    // or clears its calibration itself. What the registry keeps of the window
    // (its form, titles and companions) is the registry's to reset.
    void ResetForNewWindow();

    // ---- The plot ----
    PlotState Plot;
    // The plot variables start afresh (as with a new window); the chart and
    // legend models stay the window's.
    void ResetPlot();
    // The controls the plot code drives (chart/PlotWindowControls.h), set by
    // the main window while it lives; nullptr: none.
    PlotWindowControls* PlotControlsSet() const { return m_plotControls; }
    void SetPlotControls(PlotWindowControls* controls) { m_plotControls = controls; }

    // ---- The window's life ----
    MainWindowSlot SlotInfo;
    // The stop of the file being loaded into the window; none while no file
    // loads (filecommands/FileLoadGuard.h).
    std::optional<CancellationToken> FileLoadStop;
    // A tick of the window is running (app/WindowTick.h): the next waits.
    bool TickRunning = false;
    CompanionWindows Companions;
    bool HasSpectrumWindow() const { return !Companions.Spectrum.isNull(); }
    bool HasCalWindow() const { return !Companions.CalDialog.isNull(); }

    // ---- The window on screen (WindowView.h) ----
    // The view the main window set; the do-nothing view while none is set.
    WindowView& View() const { return m_view ? *m_view : m_noView; }
    // Sets the view (not owned); nullptr goes back to the do-nothing view.
    // The main window clears its view before it goes.
    void SetView(WindowView* view) { m_view = view; }

signals:
    // What the windows that work for this one follow. Each is emitted on the
    // user-interface thread, from inside the window's tick or command.
    //
    // A data line of the window's sensor was decoded in the window's line
    // path (before it is calibrated, logged and plotted): the sample and the
    // line's type, so nobody decodes the line again.
    void LineDecoded(LineType type, const RawSample& sample);
    // Live points reached the window's chart (its last shown point moved).
    void PointsAdded();
    // The tick calibrated live lines of the window's sensor: its last
    // samples (what the depth, voltage and temperature panels show) are the
    // last of them.
    void LastSamplesTaken();
    // The tick read the sensor's input and handled its reply, before it sends
    // the text waiting for the sensor: the lines for the terminal are queued.
    void InputHandled();
    // The window's instrument state display changed (StatusControls was
    // redrawn: a new state, the starting countdown or a forced refresh).
    void InstrumentStateChanged();
    // The state display was refreshed, redrawn or not (every tick and every
    // forced refresh): the save items and the dropped-line count of
    // StatusControls follow it. Emitted after InstrumentStateChanged.
    void InstrumentStatusRefreshed();
    // A search for the window's sensor began (" Searching"), or the attempt
    // connects the sensor it found (" Connecting to " and its model): the
    // text stands where the state display shows the state, on the main
    // window and its companions, until the display is redrawn.
    void ConnectStatusShown(const QString& text);
    // The terminal refresh found new texts for the depth, voltage and
    // temperature panels, which the main window and its terminal show in
    // their status bars.
    void SensorPanelsChanged(const QString& depth, const QString& voltage, const QString& temp);
    // A connection completed with the sensor identified (the instrument
    // status dialog shows it, even while hidden).
    void SensorIdentified(const InstrumentIdentity& sensor);
    // The window's connection or its sensor's model changed: the Instrument
    // menu's name and the items that need a connection follow
    // ConnectionMenusFor (connection/ConnectionMenus.h). Emitted after the
    // forced refresh of the state display and the main window's own menus.
    void ConnectionMenusChanged();
    // Another sensor connected in the window, which held an earlier
    // sensor's data: those were closed off and the chart emptied; the
    // companions that show the window's data start empty too.
    void EarlierSensorDataClosed();
    // The main window is going away (it unloads); its companions close
    // themselves.
    void Closing();

private:
    int m_slot;
    std::unique_ptr<SerialLink> m_link;
    int m_linkGeneration = 0;
    PlotWindowControls* m_plotControls = nullptr;
    WindowView* m_view = nullptr;
    mutable WindowView m_noView;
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
