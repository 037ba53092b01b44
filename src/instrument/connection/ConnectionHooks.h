#pragma once
// What connecting a sensor and binding a calibration to a window need from
// the main windows above this layer: the window itself (as the owner of the
// questions asked about it), its chart, its calibration-source box, its menus
// and status lines, the select-calibration command and the instrument status
// dialog. The program installs them at start-up; until then (and in tests
// that install none) each step does nothing, a question has no owner, and
// selecting another calibration counts as cancelled.

#include "util/InstUtils.h"

#include <QString>
#include <functional>

class QObject;

struct ConnectionHooks {
    // The main window of a slot; nullptr when there is none.
    std::function<QObject*(int slot)> mainWindow;
    // The window's titles, its forced status display and the menus that
    // depend on its connection (ConnectionMenus.h tells what they show).
    std::function<void(int slot)> updateConnectionMenus;
    // Lays the window's chart out for its device type.
    std::function<void(int slot)> setUpChartForInstrument;
    // Shows where the window's calibration came from.
    std::function<void(int slot)> updateCalSourceBox;
    // Enables the window's items that need a calibration: view, compare and
    // save the calibration file.
    std::function<void(int slot, bool enabled)> enableCalibrationItems;
    // Puts a connection status text into the window's status box, the first
    // panel of its status bar and that of its terminal.
    std::function<void(int slot, const QString& text)> showConnectStatus;
    // The window's select-calibration command; returns AnswerCancel when the
    // user chose no calibration.
    std::function<int(int slot)> selectCalibration;
    // Fills the instrument status dialog with the sensor just connected.
    std::function<void(int slot, const InstrumentIdentity& sensor)> showInstrumentIdentity;
    // The number of this running copy of the program (from 1).
    std::function<int()> instanceNumber;
    // Makes the window the one the single dialogs act on (CurrentWindowIndex).
    std::function<void(int slot)> setCurrentWindow;
    // Shows the window's terminal, without waiting.
    std::function<void(int slot)> showTerminal;
    // Whether the window's terminal is detecting a sensor by itself.
    std::function<bool(int slot)> terminalDetecting;
};

// Installs the hooks; an empty member keeps its default. Returns the hooks
// installed before.
ConnectionHooks InstallConnectionHooks(ConnectionHooks hooks);
const ConnectionHooks& InstalledConnectionHooks();

// The hooks as the code of this layer calls them.
QObject* MainWindowObject(int slot);
void UpdateConnectionMenus(int slot);
void SetUpWindowChart(int slot);
void UpdateCalSourceBox(int slot);
void EnableCalibrationItems(int slot, bool enabled);
void ShowConnectStatus(int slot, const QString& text);
int SelectCalibrationForWindow(int slot);
void ShowInstrumentIdentity(int slot, const InstrumentIdentity& sensor);
int CurrentInstanceNumber();
void SetCurrentWindow(int slot);
void ShowTerminal(int slot);
bool TerminalDetecting(int slot);
