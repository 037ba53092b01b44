#pragma once
// The value a series of a plot layout shows for one sample, in the view the
// window's chart is in. The live stage and both file loaders write points
// through it, so a value reads the same whether it arrives from the sensor,
// from a raw file or from a calibrated file.

#include "chart/PlotLayout.h"

#include <optional>

struct CalibratedSample;
struct PlotState;
struct RawSample;

// How the chart shows its values.
struct PlotView {
    bool noSigma = false;    // the uncorrected bb, not the sigma-corrected one
    bool normalized = false; // signal ratios (a mu-step chart), not calibrated values
    bool visibility = false; // the visibility view
};

// The view of a window's chart.
PlotView PlotViewOf(const PlotState& plot);

// Whether the series takes a value at each point in the view: position series
// never do (the position code writes them), nor the series that only one view
// fills.
bool TakesValue(const PlotSeries& series, const PlotView& view);

// The series number the value goes to in the view.
int SeriesNumber(const PlotSeries& series, const PlotView& view);

// The series' value for the sample (and the raw line it came from, whose
// signal ratios the normalized view shows); none where the point is a gap.
std::optional<double> SeriesValue(const PlotSeries& series, const CalibratedSample& sample,
                                  const RawSample& raw, const PlotView& view);
