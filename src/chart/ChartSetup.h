#pragma once
// The layout of a main window's chart for its sensor model: how many series
// each chart group has, which of them are drawn, which legend rows exist,
// what the axes show; the growth and trimming of the point buffer while live
// data arrive; and the bulk changes of plotted values (the two bb traces of a
// Corvo, depth in metres or feet).
//
// The layout the data writers (the live tick and the file loaders) rely on:
// group 1 is drawn against Y, group 2 against Y2. Channel i of a Lumivane or
// Fathra/Nerio sensor is series i + 1 of group 1. Every point carries both X
// quantities: the one the X axis shows is the point's X, the other (elapsed
// minutes against depth, depth against time) is the Y value of the "stash"
// series, series 1 of group 2 when group 2 has series, else the last series
// of group 1; it is excluded from drawing. A Corvo's group 1 series 1 is the
// bb trace shown, series 2 the other bb trace.

#include <QString>
#include <cstdint>

class ChartControl;
class WindowContext;

// The window's chart; std::logic_error when the window has none.
ChartControl& ChartOf(WindowContext& window);

// A new layout gives each group that has series room for this many points.
constexpr int32_t ChartPointsStep = 1000;

// Rebuilds the series layout, the legend rows and the axis types for the
// device type of the window's instrument record. Y and Y2 ranges set for
// another model's values start as a new window's (the graph defaults).
void SetUpChartForInstrument(WindowContext& window);

// Stores the three codes with the window, titles the axes, shows Y2 exactly
// when y2 is not 0, and turns the chart so that a depth X axis runs
// downwards.
void SetPlotDataTypes(WindowContext& window, int32_t y1, int32_t y2, int32_t x);

// The first series of group 1 (from 1) whose recorded data type is the code;
// 0 when there is none.
int16_t FindSeriesByContent(WindowContext& window, int32_t code);

// The recorded data type of a series (row 0 or 1, series 0 to 15); any other
// index throws std::out_of_range.
int32_t& ChartContents(WindowContext& window, int row, int series);

// Makes room for the point at pointIndex (the caller's next point, from 1):
// below MaxGraphPoints the capacity of both groups grows by 1000; at it the
// oldest fifth of the points is dropped and pointIndex moves back by as many.
// Leaves the chart batched (the tick ends the batch).
void MakeRoomForChartPoints(ChartControl& chart, int32_t& pointIndex);

// Sets the lower, then the upper bound of the axis "X", "Y" or "Y2".
void SetAxisRange(ChartControl& chart, const QString& axisName, double minimum, double maximum);

// The chart and the graph commands of the window on or off.
void EnableGraphCommands(WindowContext& window, bool enabled);

// Exchanges the values of series 1 and 2 of group 1 (the two bb traces of a
// Corvo window) over the whole capacity.
void SwapSigmaSeries(WindowContext& window);

// Converts the plotted depth values to metres (true) or feet and titles the
// depth axis; with the unit already in use only the title is set.
void ConvertDepthUnits(WindowContext& window, bool toMeters);
