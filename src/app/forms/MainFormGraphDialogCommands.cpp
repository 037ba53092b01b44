// The graph dialogs of a main window: the graph properties dialog from the
// Graph menu and from a double-click on the chart, printing the chart and
// exporting it as a picture.

#include "app/forms/MainForm.h"

#include "chartcontrol/ChartControl.h"
#include "chartcontrol/forms/ChartView.h"
#include "graphui/forms/ChartExport.h"
#include "graphui/forms/GraphPropertiesForm.h"
#include "graphui/forms/PrintGraph.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowSlots.h"

void MainForm::WireGraphDialogCommands()
{
    WireCommand(QStringLiteral("Graph_Prefs_menu"), [this] { ShowGraphPropertiesCommand(); });
    connect(m_window.Plot.Chart, &ChartControl::DblClick, this, [this] { ShowGraphPropertiesCommand(); });
    auto* view = findChild<ChartView*>(QStringLiteral("Chart2D1"));
    for (const char* name : {"Print_menu", "Print_Button"})
        WireCommand(QString::fromLatin1(name), [this, view] {
            CurrentWindowIndex = m_window.Slot();
            PrintGraph(*view, m_window, false, this);
        });
    WireCommand(QStringLiteral("ExportGraph_menu"),
                [this, view] { ExportGraph(true, m_window, *view, this); });
}

void MainForm::ShowGraphPropertiesCommand()
{
    CurrentWindowIndex = m_window.Slot();
    ShowGraphProperties(&m_window, *m_window.Plot.Chart, ChartShown(), this);
}
