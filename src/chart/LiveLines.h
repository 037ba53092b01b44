#pragma once
// The live plot of a main window's tick: the window's line path takes a
// bounded number of the sensor's queued data lines (LiveLineBudget), decodes,
// calibrates and logs them (instrument/link/LiveSamples.h); the chart only
// plots the samples: one chart point each, with its value boxes and the
// elapsed time. Then it shows the new points, widens the axes outward where
// the tick's values passed an automatic bound, emits the window's PointsAdded
// when points were written (a spectrum window follows) and records the X
// range.
//
// - At most a fifth of the chart's point capacity is taken per tick (200
//   lines at 1000 points); the rest wait in the queue, so a burst cannot make
//   one tick long. A chart that holds fewer points than one growth step
//   (an x-Corvo's, without series) counts as holding that step, so what the
//   tick takes, logs and hands on never depends on what the chart shows.
// - A line that cannot be decoded ends the tick's lines: the points written
//   so far are shown, the axes are left alone.
// - A value that cannot be computed (1E+308) leaves a gap in its series and
//   widens no axis; so does a channel without a value in that line.

#include <QString>

class WindowContext;
struct LiveSamples;

// How many queued lines the window's tick takes (also without a chart).
int LiveLineBudget(WindowContext& window);
// Plots the samples the window's line path took; nothing without a chart.
void PlotLiveSamples(WindowContext& window, const LiveSamples& taken);

// The text of a value box: the value cut (towards minus infinity) to that
// many decimals, in the regional number format without trailing zeros;
// "No Data" for a value that cannot be computed.
QString ValueBoxText(double value, int decimals);

// The elapsed-time panels: "12.3 min" below 1000 minutes, "1235 min" from
// there on (regional decimal separator).
QString ElapsedTimeText(double minutes);

// The start-time panel: the regional short date and short time.
QString StartTimeText(double dayNumber);

// The text of a value box without a value.
inline const QString NoDataText = QStringLiteral("No Data");
