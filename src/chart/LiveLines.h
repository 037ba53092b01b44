#pragma once
// The live-line stage of a main window's tick: it takes a bounded number of
// the sensor's queued data lines and, for each, decodes it (the window emits
// LineDecoded: a calibration dialog working with it takes the line),
// calibrates it, appends it to
// the calibrated log and writes one chart point with its value boxes and the
// elapsed time. Then it shows the new points, widens the axes outward where
// the tick's values passed an automatic bound, emits the window's PointsAdded
// when points were written (a spectrum window follows) and records the X
// range.
//
// - At most a fifth of the chart's point capacity is taken per tick (200
//   lines at 1000 points); the rest wait in the queue, so a burst cannot make
//   one tick long.
// - A line that cannot be decoded is dropped and ends the tick's lines: the
//   points written so far are shown, the axes are left alone.
// - A line that cannot be calibrated is neither logged nor plotted; the tick
//   goes on with the next line.
// - A value that cannot be computed (1E+308) leaves a gap in its series and
//   widens no axis; so does a channel without a value in that line.
// - A calibrated log that cannot be written fails the result, with its
//   message (RawLog.h) for the window's tick to show.

#include "util/OperationResult.h"

#include <QString>

class WindowContext;

OperationResult ProcessLiveLines(WindowContext& window);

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
