// The instrument commands of the main window: start, stop, start/stop,
// sleep and disconnect, the baud, reset, sampling options, clock, status and
// download dialogs, and the instrument state display on the window's controls.

#include "app/forms/MainForm.h"

#include "app/WindowTick.h"
#include "instdialogs/DisconnectCommand.h"
#include "instdialogs/StartCommand.h"
#include "instdialogs/forms/BaudRateForm.h"
#include "instdialogs/forms/InstStatusForm.h"
#include "instdialogs/forms/InstrumentStatusDisplay.h"
#include "instdialogs/forms/SampleOptionsForm.h"
#include "instdialogs/forms/SetTimeDateForm.h"
#include "instdialogs/forms/TransferFilesForm.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/InstrumentCommands.h"
#include "instrument/commands/InstrumentStatus.h"
#include "mainwindows/MainWindowSlots.h"
#include "util/Guarded.h"

#include <QLabel>
#include <QStatusBar>

// Connects the instrument menu items and buttons to commands that act on m_window, and brings the
// instrument's state back onto the window's controls. Sensor readings arrive through the
// SensorPanelsChanged signal and go straight into status panel labels. The wider state arrives
// through ShowInstrumentStatus, which hands a table of control names and an enabling callback to
// the shared display code. Controls are found by object name throughout, so a renamed panel or
// menu item has to be renamed here too.
void MainForm::WireInstrumentCommands()
{
    WireCommand(QStringLiteral("Start_Button"), [this] { StartCommand(m_window); });
    WireCommand(QStringLiteral("Stop_Button"), [this] { StopCommand(m_window); });
    WireCommand(QStringLiteral("Start_Stop_menu"), [this] { StartStopCommand(m_window); });
    WireCommand(QStringLiteral("Sleep_menu"), [this] { SleepCommand(m_window); });
    WireCommand(QStringLiteral("Disconnect_menu"), [this] { DisconnectCommand(m_window, this); });
    WireCommand(QStringLiteral("Baud_menu"), [this] {
        // The form lives on the stack and exec() blocks this handler until it closes, so nothing
        // outlives the command.
        BaudRateForm form(m_window, this);
        form.exec();
    });
    WireCommand(QStringLiteral("Reset_menu"), [this] { ResetCommand(); });
    WireCommand(QStringLiteral("Date_Time_menu"), [this] {
        // Set before the form is built, so that whatever goes by the current index while the
        // dialog is up finds this window.
        CurrentWindowIndex = m_window.Slot();
        SetTimeDateForm form(m_window, TickIntervalMs, this);
        form.exec();
    });
    WireCommand(QStringLiteral("Inst_Status_menu"), [this] {
        CurrentWindowIndex = m_window.Slot();
        InstrumentStatusDialog().ShowFor(m_window);
    });
    WireCommand(QStringLiteral("SamplingOptionsMenu"), [this] {
        SampleOptionsForm form(m_window, this);
        form.exec();
    });
    WireCommand(QStringLiteral("Transfer_menu"), [this] { TransferCommand(m_window, this); });
    // The sensor's depth, voltage and temperature, as the terminal refresh
    // reads them, whether the terminal is shown or not.
    connect(&m_window, &WindowContext::SensorPanelsChanged, this,
            Guarded("the sensor's panels",
                    [this](const QString& depth, const QString& voltage, const QString& temp) {
                        // The order matters: index i fills StatusPanel_(i + 3), so depth goes to
                        // panel 3, voltage to 4 and temperature to 5. A panel that is not found is
                        // skipped.
                        const QString texts[] = {depth, voltage, temp};
                        for (int i = 0; i < 3; ++i) {
                            if (auto* panel = findChild<QLabel*>(QStringLiteral("StatusPanel_%1").arg(i + 3)))
                                panel->setText(texts[i]);
                        }
                    }));
}

bool MainForm::ChartShown() const
{
    // isHidden() looks at the chart's own state, so unlike isVisible() it does not turn the answer
    // to false because a parent is hidden. A missing chart counts as not shown.
    const QWidget* chart = Control(QStringLiteral("Chart2D1"));
    return chart && !chart->isHidden();
}

namespace {

// The main window's own names of the controls the state display reaches.
const InstrumentStatusNames MainWindowStatusNames = [] {
    InstrumentStatusNames names;
    names.droppedLinesPanel = "DroppedLinesPanel";
    names.statusTexts = {"Status_Box", "StatusPanel_1"};
    names.connectButton = "Connect_Button";
    names.samplingOptionsItem = "SamplingOptionsMenu";
    names.dateTimeItem = "Date_Time_menu";
    names.transferItem = "Transfer_menu";
    names.menus = {"File_menu", "Help_Menu", "Inst_menu", "Graph_menu"};
    // Panels 3 to 5 hold the sensor readings wired above; 2 and 6 hold the elapsed and start time
    // that the plot code sets.
    names.samplingPanels = {"StatusPanel_2", "StatusPanel_3", "StatusPanel_4", "StatusPanel_5",
                            "StatusPanel_6"};
    return names;
}();

} // namespace

void MainForm::ShowInstrumentStatus(const InstrumentStatusControls& shown, bool redrawn)
{
    // Enabling goes through SetCommandEnabled, as for the file commands, so the shared display
    // needs only names and never handles this window's actions itself.
    ShowInstrumentStatusOn(
        *this, MainWindowStatusNames,
        [this](const QString& name, bool enabled) { SetCommandEnabled(name, enabled); }, shown, redrawn);
    if (redrawn)
        statusBar()->show();
}
