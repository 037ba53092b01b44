/*
 * Copies axis ranges between a window's chart and its PlotState, found by slot number. Any mode
 * other than VsDepth uses the time range.
 */
#include "chart/PlotInfo.h"

#include "chart/PlotState.h"
#include "chartcontrol/ChartControl.h"

void UpdateCurrentPlotInfo(int slot)
{
    PlotState& plot = WindowPlot(slot);
    const ChartControl* chart = plot.Chart;
    // Without a chart the stored ranges stay as they are.
    if (!chart)
        return;
    const ChartAxis& x = chart->Axis(ChartAxisId::X);
    if (plot.VsDepth) {
        plot.DepthMax = x.Max().Value();
        plot.DepthMin = x.Min().Value();
    } else {
        plot.TimeMax = x.Max().Value();
        plot.TimeMin = x.Min().Value();
    }
}

void InitializePlotInfo(int slot)
{
    PlotState& plot = WindowPlot(slot);
    // A window without a chart skips the axis work but still restarts its live points below.
    if (ChartControl* chart = plot.Chart) {
        const ChartAxis& y = chart->Axis(ChartAxisId::Y);
        const ChartAxis& y2 = chart->Axis(ChartAxisId::Y2);
        plot.LastDataMax = y.Max().Value();
        plot.LastDataMin = y.Min().Value();
        plot.LastDataMin2 = y2.Min().Value();
        plot.LastDataMax2 = y2.Max().Value();
        ChartAxis& x = chart->Axis(ChartAxisId::X);
        // The stored range goes onto the axis here, the reverse of UpdateCurrentPlotInfo.
        x.Max().SetValue(plot.VsDepth ? plot.DepthMax : plot.TimeMax);
        x.Min().SetValue(plot.VsDepth ? plot.DepthMin : plot.TimeMin);
    }
    plot.PlotStartTime = -1;
    plot.PointIndex = 1;
}
