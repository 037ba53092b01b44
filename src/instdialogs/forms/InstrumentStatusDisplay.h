#pragma once
// The instrument state display (instrument/commands/InstrumentStatus.h) put
// on a window's controls. A main window and its terminal show the same state
// on controls of partly different names: each names its own in a table, and
// both are shown by the one function below.

#include <QString>
#include <functional>
#include <vector>

class QWidget;
struct InstrumentStatusControls;

// The controls of a window that the display reaches by names of their own.
// Both windows have Start_Button, Stop_Button, Start_Stop_menu, Sleep_menu,
// Baud_menu, Disconnect_menu, Inst_Status_menu and SaveFileItem.
struct InstrumentStatusNames {
    // The panel of the dropped-line count, shown while the count is not 0;
    // nullptr: the window has none.
    const char* droppedLinesPanel = nullptr;
    // The boxes and panels that show the status text (line edits or labels).
    std::vector<const char*> statusTexts;
    const char* connectButton = nullptr;
    const char* samplingOptionsItem = nullptr;
    const char* dateTimeItem = nullptr;
    const char* transferItem = nullptr;
    // The menus that are off while a download runs.
    std::vector<const char*> menus;
    // The status-bar panels enabled while the sensor samples.
    std::vector<const char*> samplingPanels;
    // The status-bar panels shown while the window is connected.
    std::vector<const char*> connectedPanels;
};

// Enables or disables a command of the window by name; an item without its
// command stays off whatever is asked (MainForm::SetCommandEnabled and
// TermulatorForm::SetCommandEnabled).
using SetCommandEnabledFn = std::function<void(const QString& name, bool enabled)>;

// Shows the display on the window: the save item and the dropped-line count
// always, everything else only when the display was redrawn.
void ShowInstrumentStatusOn(QWidget& form, const InstrumentStatusNames& names,
                            const SetCommandEnabledFn& setCommandEnabled,
                            const InstrumentStatusControls& shown, bool redrawn);
