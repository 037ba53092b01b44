// The window commands of the main window: New Window, Close Window, Exit and
// the arrange items of the Window menu.

#include "app/forms/MainForm.h"

#include "app/AppSettings.h"
#include "app/ProgramEnd.h"
#include "chart/GraphSettings.h"
#include "chart/PlotWindowControls.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowServices.h"
#include "mainwindows/MainWindowSlots.h"
#include "util/UserServices.h"

void MainForm::WireWindowCommands()
{
    WireCommand(QStringLiteral("NewWindow_Menu"), [this] { NewWindowCommand(); });
    WireCommand(QStringLiteral("CloseWindowMenu"), [this] { close(); });
    WireCommand(QStringLiteral("Exit_Menu"), [this] { ExitCommand(); });
    for (int mode = 0; mode < 4; ++mode)
        WireCommand(QStringLiteral("Arrange_menu_%1").arg(mode), [mode] { ArrangeWindows(mode); });
}

void MainForm::NewWindowCommand()
{
    const int slot = AllocateWindow();
    if (slot == NoWindowSlot) {
        ShowErrorMessage(QStringLiteral("Can not open more data windows."));
        return;
    }
    ShowMainWindow(slot);
    ClearChartData(Window(slot));
    // The new window starts with this one's chart look and plot mode, which
    // its Graph menu shows.
    CopyGraphSettings(m_window, Window(slot));
    PlotControls(Window(slot)).ShowPlotMode();
}

void MainForm::ExitCommand()
{
    if (PrepToCloseForm() == AnswerCancel)
        return;
    for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
        if (slot == m_window.Slot() || !WindowInUse(slot))
            continue;
        ShowMainWindow(slot);
        MainForm* other = MainFormOf(slot);
        if (other && other->PrepToCloseForm() == AnswerCancel)
            return; // the windows prepared so far stay open, their files closed
    }
    SaveAppSettings();
    EndProgram();
}
