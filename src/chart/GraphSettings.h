#pragma once
// Whole-chart operations on a main window: the autoscale by the window's
// automatic-bound flags, the copy of one window's look to a new window, and
// emptying the chart for new data. Each runs with the chart batched and
// leaves the batched flag as it found it. A window without a chart is left
// alone.

class ChartControl;
class WindowContext;

// Lets the chart compute the bounds whose automatic flag is set, from the
// points it can draw (an axis without any keeps its bounds), remembers the
// bounds before for Previous Zoom, then fixes every bound.
void ApplyAutoScale(WindowContext& window);
// The target window takes the source window's chart look, axes, automatic
// flags, remembered ranges and plot mode; not its data, channel states,
// data types or legend. Its Y and Y2 ranges stay the source model's: laid
// out for another model, they start afresh (SetUpChartForInstrument).
void CopyGraphSettings(const WindowContext& source, WindowContext& target);
// Empties both chart groups (group 2 only when it has series) and starts the
// plot bookkeeping afresh.
void ClearChartData(WindowContext& window);

// Fixes every bound of the chart where it now stands, so later data move no
// axis until the tick's rescaling or a zoom does; the data limits open wide.
void FreezeChartBounds(ChartControl& chart);
