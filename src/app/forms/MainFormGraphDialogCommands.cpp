// The graph dialogs of a main window: the graph properties dialog from the
// Graph menu and from a double-click on the chart.

#include "app/forms/MainForm.h"

#include "chartcontrol/ChartControl.h"
#include "graphui/forms/GraphPropertiesForm.h"
#include "instrument/WindowContext.h"
#include "windowregistry/MainWindowSlots.h"

void MainForm::WireGraphDialogCommands()
{
    WireCommand(QStringLiteral("Graph_Prefs_menu"), [this] { ShowGraphPropertiesCommand(); });
    connect(Window(m_slot).Plot.Chart, &ChartControl::DblClick, this,
            [this] { ShowGraphPropertiesCommand(); });
}

void MainForm::ShowGraphPropertiesCommand()
{
    CurrentWindowIndex = m_slot;
    ShowGraphProperties(m_slot, *Window(m_slot).Plot.Chart, ChartShown(), this);
}
