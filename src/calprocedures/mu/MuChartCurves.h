#pragma once
// The mu curves where the chart holds them: series c + 1 of chart group 1 is
// channel c, drawn against the distances in X up to the last shown point.

#include "calprocedures/mu/MuCurve.h"

class ChartGroup;

// A view of the shown points of one series (from 1); an empty curve for a
// series the group does not have. Valid until the chart's points change.
MuCurve MuCurveOfSeries(const ChartGroup& group, int series);

// Whether the group holds mu curves to evaluate: a series for each of the
// channels and shown points at more than one distance. A chart cleared for
// new data shows a single point at 0, and lines plotted while the target
// stays put share one distance: neither has an area to read.
bool HoldsMuCurves(const ChartGroup& group, int channels);
