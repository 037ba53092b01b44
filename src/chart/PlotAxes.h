#pragma once
// The axes of a main window's chart: the plot mode (against depth or elapsed
// time, exchanging the two X quantities of every point), autoscale, zoom in
// and out, Previous Zoom, the plot information kept with the window, the
// mouse press and release over the chart and the coordinate read-out.
//
// "Remembering the limits" keeps the Y and Y2 bounds and the X bounds of the
// mode in force in PlotState's Last... values, which Previous Zoom restores.

#include <QPointF>
#include <QString>
#include <optional>

class WindowContext;

void VsDepthCommand(WindowContext& window);
void VsTimeCommand(WindowContext& window);

// Enters the visibility profile view of an a-Corvo window: the visibility
// distance (series 3 of group 1) changes place with the shown bb (series 1)
// and is plotted against depth, the beam attenuation on Y2; the first legend
// label takes the view's prefix, the settings button replaces the sigma
// options, and the axes are autoscaled. The plot-mode commands leave it.
// Nothing happens while the view is on or not offered (the visibility
// options are off). For a window whose data are not from
// an a-Corvo nothing changes and the message for the user is returned;
// otherwise the text is empty.
QString TuroCommand(WindowContext& window);

// Lets the chart compute every bound from the data (whatever the automatic
// flags of the window), records the X range, then fixes every bound again.
void AutoScaleCommand(WindowContext& window);

// Zoom in keeps the middle half of each axis, zoom out doubles it; Y2 only
// while group 2 has series.
void ZoomInCommand(WindowContext& window);
void ZoomOutCommand(WindowContext& window);
// Back to the remembered limits; they stay remembered.
void PreviousZoomCommand(WindowContext& window);

void RememberLimits(WindowContext& window);
// Remembers the Y bounds, puts the X range of the mode on the axis and
// restarts the live points (PointIndex 1, PlotStartTime -1).
void InitializePlotInfo(WindowContext& window);
// Stores the X axis's range as the range of the mode in force.
void UpdateCurrentPlotInfo(WindowContext& window);

// Mouse buttons over the chart (button 1 is the left one; x and y in the
// chart's pixels). A left press remembers the limits, so that Previous Zoom
// returns to the view before a zoom box.
void ChartMouseDown(WindowContext& window, int button, double x, double y);
void ChartMouseUp(WindowContext& window, int button, double x, double y);

// The data coordinates under a pixel of the chart, as the window's read-out
// shows them ("12.3 m, 0.25 /m", a third value while Y2 shows); nothing when
// the pixel lies outside the axes' ranges.
std::optional<QString> CoordinateReadout(WindowContext& window, const QPointF& pixel);
