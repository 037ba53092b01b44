/*
 * Turns the record's sensor state into button, menu and caption settings. UpdateInstrumentStatus
 * supplies the clock and the chart's visibility to RefreshInstrumentStatus, then passes the
 * resulting controls to the view. The time-outs run first because they may change State, and
 * ShowState then works from the result. ShownState remembers the state last drawn, which both
 * limits redrawing and tells the time-outs what the user is looking at. The controls persist
 * between calls, so a field that a state does not set keeps its earlier value.
 */
#include "instrument/commands/InstrumentStatus.h"

#include "instrument/WindowContext.h"
#include "util/SteadyClock.h"

#include <utility>

namespace {

// The states of an awake sensor on an open port, whose sampling, clock,
// download and baud commands make sense.
bool AwakeState(InstState state)
{
    // Both ranges rest on the numeric order of InstState, so a state inserted between these bounds
    // would count as awake.
    return (state >= StateStarting && state <= StateStopped) ||
           (state >= StateWaking && state <= StateNoData);
}

// The time-outs. False when the display is to stay as it is for now.
bool ApplyTimeouts(InstrumentRecord& record, int64_t nowMs)
{
    // After STOP, samples may still arrive for a while. "Pending" stays up until StopPendingMs
    // after the last command; if the sensor is sampling even then, the display returns to
    // "Sampling".
    if (record.ShownState == StateStopSent && record.State == StateSampling)
        return nowMs >= record.LastCommandClockMs + StopPendingMs;
    if (record.ShownState == StateStartSent &&
        (record.State == StateStartSent || record.State == StateStopped)) {
        // A sensor still reported as stopped soon after START keeps the "Pending" display. Once
        // NoDataTimeoutMs has passed without activity, the wait ends in "No Data".
        if (nowMs < record.LastActivityClockMs + NoDataTimeoutMs)
            return false;
        record.State = StateNoData;
        return true;
    }
    // Silence says nothing new about a sensor that is asleep or has no connection, so those states
    // are kept.
    if (nowMs > record.LastActivityClockMs + NoDataTimeoutMs && record.State != StateNoConnection &&
        record.State != StateSleeping && record.State != StateConnectionLost)
        record.State = StateNoData;
    return true;
}

void SetAwakeCommands(InstrumentStatusControls& shown, bool enabled)
{
    shown.samplingOptionsEnabled = enabled;
    shown.dateTimeEnabled = enabled;
    shown.transferEnabled = enabled;
    shown.startStopEnabled = enabled;
    shown.baudEnabled = enabled;
}

void ShowState(InstrumentStatusControls& shown, const InstrumentRecord& record, bool portOpen,
               bool windowsSensor)
{
    const InstState state = record.State;
    shown.sleepCaption = QStringLiteral("Sleep");
    shown.startEnabled = true;
    shown.stopEnabled = true;
    // For other states nothing is switched here, and the commands keep their last setting unless a
    // later step changes it.
    if (AwakeState(state))
        SetAwakeCommands(shown, true);

    switch (state) {
    case StateUnknown:
    case StateNoConnection:
    case StateStopped:
    case StateWaking:
    case StateDownloading:
    case StateNoData:
        shown.statusText = InstrumentStateText(state, record.StartCountdown);
        shown.startVisible = true;
        break;
    case StateStarting:
    case StateSampling:
        shown.statusText = InstrumentStateText(state, record.StartCountdown);
        shown.startVisible = false;
        break;
    case StateSleeping:
        shown.statusText = InstrumentStateText(state, record.StartCountdown);
        shown.startVisible = true;
        shown.startEnabled = false;
        shown.stopEnabled = false;
        shown.sleepCaption = QStringLiteral("Wake");
        SetAwakeCommands(shown, false);
        break;
    case StatePending:
    case StateStopSent:
    case StateStartSent:
        shown.statusText = InstrumentStateText(state, record.StartCountdown);
        // These two values feed the startStopEnabled calculation below; the buttons' own enabled
        // flags are set anew from the state after it. Visibility is not touched, so the button
        // that was showing stays in place.
        shown.startEnabled = false;
        shown.stopEnabled = false;
        break;
    case StateOpenShutter:
    case StateCloseShutter:
        shown.statusText = InstrumentStateText(state, record.StartCountdown);
        break;
    case StateDeleteSent:
        // The previous status text and buttons stay up, as InstrumentStateText has no text for
        // this state.
        break;
    case StateConnectionLost:
        shown.statusText = InstrumentStateText(state, record.StartCountdown);
        shown.startVisible = true;
        break;
    }

    // One of the two buttons shows: Stop while the sensor starts or samples.
    if (shown.startVisible) {
        shown.stopVisible = false;
        shown.startStopCaption = QStringLiteral("Start");
    } else {
        shown.stopVisible = true;
        shown.startStopCaption = QStringLiteral("Stop");
    }
    // Start/Stop offers what the shown button offers, as the buttons stand
    // now: not while a command is pending or the sensor sleeps. (Taken after
    // the buttons' places are settled, so that entering "Sampling" from
    // "Pending" offers Stop at once.)
    shown.startStopEnabled =
        (shown.stopEnabled && shown.stopVisible) || (shown.startVisible && shown.startEnabled);

    const bool downloading = state == StateDownloading;
    shown.menusEnabled = !downloading;
    // Start on a lost connection would only send into a closed port; the
    // user connects again first.
    shown.startEnabled = !downloading && state != StateSleeping && state != StateConnectionLost;
    // Both buttons share one rule, since only one of them is visible at a time.
    shown.stopEnabled = shown.startEnabled;
    shown.connectEnabled = !downloading;

    // Has to follow the startStopEnabled calculation, which would otherwise switch Start/Stop on
    // again with the port closed.
    if (!portOpen)
        SetAwakeCommands(shown, false);
    shown.portCommandsEnabled = portOpen;
    shown.samplingPanelsEnabled = state == StateSampling;
    shown.terminalPanelsVisible = windowsSensor;
}

} // namespace

QString InstrumentStateText(int32_t state, int countdown)
{
    // Takes a plain integer, so a value without a text of its own gives an empty string. While
    // starting, a countdown of 5 gives "Starting: 5 s" and -3 gives "Starting:-3 s".
    switch (state) {
    case StateUnknown:
        return QStringLiteral("unknown");
    case StateNoConnection:
        return QStringLiteral("No Connection");
    case StateStarting:
        // The number takes a blank where a minus sign would stand.
        return QStringLiteral("Starting:") + (countdown < 0 ? QString() : QStringLiteral(" ")) +
               QString::number(countdown) + QStringLiteral(" s");
    case StateSampling:
        return QStringLiteral("Sampling");
    case StateStopped:
        return QStringLiteral("Stopped");
    case StateSleeping:
        return QStringLiteral("Sleeping");
    case StateWaking:
        return QStringLiteral("Waking");
    case StateDownloading:
        return QStringLiteral("Downloading");
    case StatePending:
    case StateStopSent:
    case StateStartSent:
        return QStringLiteral("Pending");
    case StateNoData:
        return QStringLiteral("No Data");
    case StateOpenShutter:
        return QStringLiteral("Open Shutter");
    case StateCloseShutter:
        return QStringLiteral("Close Shutter");
    case StateConnectionLost:
        return QStringLiteral("Connection Lost");
    default:
        return QString();
    }
}

QString DroppedDataLinesText(int64_t count)
{
    if (count == 0)
        return QString();
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" line dropped") : QStringLiteral(" lines dropped"));
}

bool RefreshInstrumentStatus(WindowContext& window, bool chartVisible, bool force, int64_t nowMs)
{
    InstrumentRecord& record = window.Record;
    InstrumentStatusControls& shown = window.StatusControls;
    // Set on each refresh, even without a redraw, because unsaved data and dropped lines change
    // while the state stays the same.
    shown.saveEnabled = chartVisible && record.UnsavedData;
    shown.droppedDataLines = window.InputCounters.DroppedDataLines;

    // ApplyTimeouts comes first so that its state change counts in the comparison, and its false
    // holds back even a forced redraw. "Starting" is redrawn each time because its countdown
    // moves.
    const bool redrawn = ApplyTimeouts(record, nowMs) &&
                         (force || record.State != record.ShownState || record.State == StateStarting);
    if (redrawn) {
        ShowState(shown, record, window.Link().PortOpen(), window.OnPort.IsOwnSensor());
        // Updated only with a redraw: during a held-back "Pending", ShownState must keep the sent
        // state that ApplyTimeouts looks for.
        record.ShownState = record.State;
        emit window.InstrumentStateChanged();
    }
    // Emitted on each refresh, after the state signal when there was a redraw, so the controls are
    // already up to date for both.
    emit window.InstrumentStatusRefreshed();
    return redrawn;
}

void UpdateInstrumentStatus(WindowContext& window, bool force)
{
    WindowView& view = window.View();
    const bool redrawn = RefreshInstrumentStatus(window, view.ChartShown(), force, SteadyClockMs());
    view.ShowInstrumentStatus(window.StatusControls, redrawn);
}
