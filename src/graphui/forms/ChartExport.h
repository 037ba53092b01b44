#pragma once
// "Export Graph": the chart written to a picture file the user names, in the
// type chosen last. A main window's chart whose channel panel is shown is
// written at full width with the chart's own legend in place of the panel;
// panel and chart come back afterwards, whatever happened.

#include <QString>

class ChartView;
class QWidget;
class WindowContext;

// The path of the last export in this run ("" before the first).
extern QString ExportFileName;

// legendSwap: the chart is a main window's, whose panel gives way to the
// chart's legend (a spectrum chart passes false). window: the main window
// whose data name the file.
void ExportGraph(bool legendSwap, WindowContext& window, ChartView& view, QWidget* owner);
