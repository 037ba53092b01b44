// The connection commands of the main window: Connect (the menu item and the
// tool button), and the menus that follow the window's connection.

#include "app/forms/MainForm.h"

#include "instdialogs/forms/ConnectForm.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/ConnectionMenus.h"
#include "mainwindows/MainWindowServices.h"
#include "mainwindows/MainWindowSlots.h"
#include "util/Guarded.h"
#include "util/UserServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>

// Routes the menu item and the tool button into one connect path and shows the link's state in the
// window. ConnectCommand either raises a dialog that is already running, opens another main window
// or shows the connect dialog for this one. Status text comes separately, through the window
// context's ConnectStatusShown signal. ApplyConnectionMenus reads the window's state once per
// call, so it must run again after that state changes.
void MainForm::WireConnectionCommands()
{
    WireCommand(QStringLiteral("Connect_menu"), [this] { ConnectCommand(); });
    WireCommand(QStringLiteral("Connect_Button"), [this] { ConnectCommand(); });
    connect(&m_window, &WindowContext::ConnectStatusShown, this,
            Guarded("the connection status", [this](const QString& text) { ShowConnectStatus(text); }));
}

void MainForm::ConnectCommand()
{
    if (m_window.Record.ConnectState == ConnectBusy) {
        // An attempt runs (the start-up search): its dialog is the one to use.
        if (auto* running = findChild<ConnectForm*>()) {
            running->raise();
            running->activateWindow();
        }
        // Returns even if no dialog was found, so a busy window never starts a second attempt from
        // here.
        return;
    }
    if (m_window.Link().PortOpen()) {
        const int answer = AskYesNoCancel(
            QStringLiteral(
                "There is already an active connection in this window.  Do you wish to replace the "
                "current connection in this window, or keep this connection and open a new window?"),
            QStringLiteral("This Window"), QStringLiteral("New Window"), QStringLiteral("Cancel"), AnswerYes,
            true, this);
        if (answer == AnswerCancel)
            return;
        // Yes is "This Window" and falls through to the dialog below; No is "New Window" and
        // leaves this connection alone. If no slot is allocated, the command ends without opening
        // anything.
        if (answer == AnswerNo) {
            const int slot = AllocateWindow();
            if (slot != NoWindowSlot)
                ShowMainWindow(slot);
            return;
        }
    }
    ShowConnectDialog(m_window, this);
}

void MainForm::ApplyConnectionMenus()
{
    const ConnectionMenuState state = ConnectionMenusFor(m_window);
    if (auto* menu = findChild<QMenu*>(QStringLiteral("Inst_menu")))
        menu->setTitle(state.InstrumentMenuCaption);
    SetCommandEnabled(QStringLiteral("DoCalMenu"), state.CalibrateEnabled);
    SetCommandEnabled(QStringLiteral("SigmaParamsItem"), state.SigmaParamsEnabled);
    SetCommandEnabled(QStringLiteral("bbParamsItem"), state.SigmaParamsEnabled);
    // EnableCalibrationItems sets this item too, so whichever runs last decides its state.
    SetCommandEnabled(QStringLiteral("CompareCalItem"), state.CompareCalEnabled);
}

void MainForm::ShowConnectStatus(const QString& text)
{
    // The box and the status bar panel are looked up separately, so either one still gets the text
    // if the other is absent.
    if (auto* box = qobject_cast<QLineEdit*>(Control(QStringLiteral("Status_Box")))) {
        box->setText(text);
        box->setCursorPosition(0); // a text too long for the box shows its start
    }
    if (auto* panel = findChild<QLabel*>(QStringLiteral("StatusPanel_1")))
        panel->setText(text);
}
