/*
 * Keeps the plot state of six window slots in one static array and hands it out by reference, so a
 * change made through WindowPlot is seen by every later caller for that slot.
 */
#include "chart/PlotState.h"

#include "chart/ChannelLegend.h"
#include "chartcontrol/ChartControl.h"

#include <array>
#include <cmath>
#include <stdexcept>

int32_t MaxGraphPoints = DefaultMaxGraphPoints;

// NaN gives the smallest limit; it compares false with both limits and would otherwise reach the
// integer conversion.
int32_t ClampMaxGraphPoints(double points)
{
    // Clamped before it becomes an integer, so no text can overflow it.
    if (std::isnan(points) || points < SmallestMaxGraphPoints)
        return SmallestMaxGraphPoints;
    if (points > LargestMaxGraphPoints)
        return LargestMaxGraphPoints;
    return static_cast<int32_t>(std::nearbyint(points));
}

void PlotState::StartTickExtremes()
{
    YMax = NoMaximumYet;
    Y2Max = NoMaximumYet;
    YMin = NoMinimumYet;
    Y2Min = NoMinimumYet;
}

namespace {

std::array<PlotState, 6>& Plots()
{
    static std::array<PlotState, 6> plots;
    return plots;
}

} // namespace

PlotState& WindowPlot(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(Plots().size()))
        throw std::out_of_range("window slot outside 0..5");
    return Plots()[static_cast<size_t>(slot)];
}

void ResetPlotForNewWindow(int slot)
{
    PlotState& plot = WindowPlot(slot);
    // The pointers are copied out first because the assignment below overwrites the whole state;
    // the chart and the legend outlive the reset.
    const QPointer<ChartControl> chart = plot.Chart;
    const QPointer<ChannelLegend> legend = plot.Legend;
    plot = PlotState{};
    plot.Chart = chart;
    plot.Legend = legend;
}

ChartControl* WindowChart(int slot)
{
    return WindowPlot(slot).Chart;
}

ChannelLegend* WindowLegend(int slot)
{
    return WindowPlot(slot).Legend;
}
