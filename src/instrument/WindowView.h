#pragma once
// What the code below the main window asks of the window on screen: the
// widget that owns the dialogs and questions about the window, whether it is
// the window the user works in, and the choices only the user can make. The
// main window sets its view into its window object (WindowContext::SetView)
// while it lives; until then (and in headless tests) the do-nothing default
// answers: no owner, not in front, nothing chosen.
//
// Calls go down directly; only what lives above the caller's folder comes
// through here. What several windows follow (a line decoded, points added,
// the state display changed, a sensor identified, the window closing) is a
// signal of the window object instead.

#include "util/UserServices.h"

#include <cstdint>
#include <optional>

class QObject;
class QString;
struct InstrumentIdentity;
struct InstrumentStatusControls;

class WindowView {
public:
    virtual ~WindowView() = default;

    // The window that owns the window's dialogs and questions (a QWidget);
    // nullptr: they are centred on no window.
    virtual QObject* DialogOwner() { return nullptr; }
    // Whether the window is the one the user works in (activated last,
    // directly or through a companion).
    virtual bool IsInFront() { return false; }

    // ---- What only the user can do ----
    // The connect dialog for the window, modally; the caller then asks the
    // window's port owner whether its sensor is there (PortOwner.h). Returns AnswerCancel when the user
    // closed or stopped the dialog, or the window has none (it cannot become connected); else AnswerYes.
    virtual int ShowConnectDialog() { return AnswerCancel; }
    // The window's select-calibration command (a calibration file chosen by
    // the user, loaded into the window); AnswerCancel when none was chosen.
    virtual int SelectCalibration() { return AnswerCancel; }

    // ---- What the window shows ----
    // Whether the window shows its chart (its save items follow it).
    virtual bool ChartShown() { return false; }
    // The channel panel beside the window's chart: whether it is shown, and
    // showing or hiding it (the chart takes or gives the room).
    virtual bool ChannelViewShown() { return false; }
    virtual void ShowChannelView(bool /*shown*/) {}
    // The instrument state display (InstrumentStatus.h) on the window's
    // controls; redrawn false when only the save items and the dropped-line
    // count may have changed.
    virtual void ShowInstrumentStatus(const InstrumentStatusControls& /*shown*/, bool /*redrawn*/) {}
    // The window's titles and the menus that follow its connection and its
    // device type (ConnectionMenus.h); UpdateConnectionMenus refreshes the
    // state display first.
    virtual void ShowConnectionMenus() {}
    // The file controls follow the window's logs: with logs open, Close (menu
    // item and button) is offered and the file-header item is off; the sigma
    // display choice is locked while a Lumivane logs.
    virtual void ShowFileControls(bool /*logsOpen*/, bool /*sigmaLocked*/) {}
    // A file was loaded into the window: Close and the file-header item are
    // offered.
    virtual void ShowLoadedFileControls() {}
    // The notice of a log that could not be saved where the user wanted it,
    // which offers the temporary folder; false when the window has none (the
    // caller then shows the text as an error message).
    virtual bool ShowSaveFailureNotice(const QString& /*text*/) { return false; }

    // ---- What connecting a sensor and binding a calibration show ----
    // Lays the window's chart out for its device type.
    virtual void SetUpChart() {}
    // Shows where the window's calibration came from.
    virtual void ShowCalSource() {}
    // The window's items that need a calibration: view, compare and save
    // the calibration file.
    virtual void EnableCalibrationItems(bool /*enabled*/) {}
    // The connect dialog's status line during a calibration read-out.
    virtual void ShowConnectDialogStatus(const QString& /*text*/) {}
    // A sensor other than the earlier one, whose data the window holds (its
    // open logs or the file it shows), is connecting: the window closes that
    // data off as its Close does, asking only about unsaved data, and its
    // chart and the companions that show its data start empty; the window's
    // sensor stays the new one. When the window's port, open as the user is
    // asked, went before the answer (a Save asked for done), the data stay
    // (as saved): the sensor takes nothing over (PortWatch). AnswerCancel
    // when the window keeps the data (the sensor is then not connected), else
    // AnswerYes. By default the window cannot close them: AnswerCancel.
    virtual int CloseEarlierSensorData(const InstrumentIdentity& /*earlier*/) { return AnswerCancel; }
    // Reads a Lumivane's calibration back after it was sent: the connect
    // dialog's connection with "Load Calibration From Instrument" ticked and
    // its caption "Comparing Calibration"; whether the window is connected
    // afterwards. None when the window has no such dialog: the calibration is
    // then read out directly over the open connection.
    virtual std::optional<bool> ReconnectForReadBack() { return std::nullopt; }
    // Shows the window's terminal, without waiting.
    virtual void ShowTerminal() {}
    // Whether the window's terminal is detecting a sensor by itself.
    virtual bool TerminalDetecting() { return false; }
    // The calibration reminder (connection/CalReminder.h) for the sensor just
    // connected, with its text; now is the time the next reminder date counts
    // from. Returns when the user has closed it.
    virtual void ShowCalReminder(const QString& /*serial*/, const QString& /*message*/, double /*now*/) {}

    // ---- What starting a sensor asks of the window ----
    // Opens the window's temporary raw log (when the type text, such as
    // "raw", is not empty) and calibrated log (when asked), with their heads.
    // -1 when the user would not give up the data the window holds, which
    // then stay; 0 when a log asked for could not be opened (which it reports
    // itself) or the window keeps no logs; else 1.
    virtual int16_t OpenLogs(const QString& /*rawFileType*/, bool /*withCalibratedLog*/) { return 0; }
    // Switches the window's 50 ms tick on.
    virtual void StartTick() {}

    // ---- What closing the window asks of it ----
    // The calibration dialog working for the window closes with it, once it
    // has asked about its running procedure and its unsaved data:
    // AnswerCancel when the user keeps it, and so the window, open; else
    // AnswerYes (also when the window has no such dialog).
    virtual int CloseCalDialog() { return AnswerYes; }
};
