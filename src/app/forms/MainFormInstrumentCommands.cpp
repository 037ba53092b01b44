// The instrument commands of the main window: start, stop, start/stop,
// sleep and disconnect, the baud, reset, sampling options, clock, status and
// download dialogs, and the instrument state display on the window's controls.

#include "app/forms/MainForm.h"

#include "app/WindowTick.h"
#include "instdialogs/DisconnectCommand.h"
#include "instdialogs/forms/BaudRateForm.h"
#include "instdialogs/forms/InstStatusForm.h"
#include "instdialogs/forms/SampleOptionsForm.h"
#include "instdialogs/forms/SetTimeDateForm.h"
#include "instdialogs/forms/TermulatorForm.h"
#include "instdialogs/forms/TransferFilesForm.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/InstrumentCommands.h"
#include "instrument/commands/InstrumentStatus.h"
#include "windowregistry/MainWindowSlots.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>

void MainForm::WireInstrumentCommands()
{
    WireCommand(QStringLiteral("Start_Button"), [this] { StartCommand(m_window); });
    WireCommand(QStringLiteral("Stop_Button"), [this] { StopCommand(m_window); });
    WireCommand(QStringLiteral("Start_Stop_menu"), [this] { StartStopCommand(m_window); });
    WireCommand(QStringLiteral("Sleep_menu"), [this] { SleepCommand(m_window); });
    WireCommand(QStringLiteral("Disconnect_menu"), [this] { DisconnectCommand(m_window, this); });
    WireCommand(QStringLiteral("Baud_menu"), [this] {
        BaudRateForm form(m_window, this);
        form.exec();
    });
    WireCommand(QStringLiteral("Reset_menu"), [this] { ResetCommand(); });
    WireCommand(QStringLiteral("Date_Time_menu"), [this] {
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
}

bool MainForm::ChartShown() const
{
    const QWidget* chart = Control(QStringLiteral("Chart2D1"));
    return chart && !chart->isHidden();
}

void MainForm::ShowInstrumentStatus(const InstrumentStatusControls& shown, bool redrawn)
{
    if (TermulatorForm* terminal = TerminalOf(m_window))
        terminal->ShowInstrumentStatus(shown, redrawn);
    SetCommandEnabled(QStringLiteral("SaveFileItem"), shown.saveEnabled);
    if (auto* dropped = findChild<QLabel*>(QStringLiteral("DroppedLinesPanel"))) {
        const QString text = DroppedDataLinesText(shown.droppedDataLines);
        dropped->setText(text);
        dropped->setVisible(!text.isEmpty());
    }
    if (!redrawn)
        return;

    if (auto* box = qobject_cast<QLineEdit*>(Control(QStringLiteral("Status_Box"))))
        box->setText(shown.statusText);
    if (auto* panel = findChild<QLabel*>(QStringLiteral("StatusPanel_1")))
        panel->setText(shown.statusText);
    if (InstStatusForm* status = InstrumentStatusDialogIfMade())
        status->StatusChanged(m_window, shown.statusText);

    Control(QStringLiteral("Start_Button"))->setVisible(shown.startVisible);
    SetCommandEnabled(QStringLiteral("Start_Button"), shown.startEnabled);
    Control(QStringLiteral("Stop_Button"))->setVisible(shown.stopVisible);
    SetCommandEnabled(QStringLiteral("Stop_Button"), shown.stopEnabled);
    SetCommandEnabled(QStringLiteral("Connect_Button"), shown.connectEnabled);

    MenuItem(QStringLiteral("Start_Stop_menu"))->setText(shown.startStopCaption);
    SetCommandEnabled(QStringLiteral("Start_Stop_menu"), shown.startStopEnabled);
    MenuItem(QStringLiteral("Sleep_menu"))->setText(shown.sleepCaption);
    SetCommandEnabled(QStringLiteral("SamplingOptionsMenu"), shown.samplingOptionsEnabled);
    SetCommandEnabled(QStringLiteral("Date_Time_menu"), shown.dateTimeEnabled);
    SetCommandEnabled(QStringLiteral("Transfer_menu"), shown.transferEnabled);
    SetCommandEnabled(QStringLiteral("Baud_menu"), shown.baudEnabled);
    for (const char* name : {"Sleep_menu", "Disconnect_menu", "Inst_Status_menu"})
        SetCommandEnabled(QString::fromLatin1(name), shown.portCommandsEnabled);
    for (const char* name : {"File_menu", "Help_Menu", "Inst_menu", "Graph_menu"}) {
        if (auto* menu = findChild<QMenu*>(QString::fromLatin1(name)))
            menu->menuAction()->setEnabled(shown.menusEnabled);
    }
    for (int panel = 2; panel <= 6; ++panel) {
        if (QWidget* label = findChild<QLabel*>(QStringLiteral("StatusPanel_%1").arg(panel)))
            label->setEnabled(shown.samplingPanelsEnabled);
    }
    statusBar()->show();
}
