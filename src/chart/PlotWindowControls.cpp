/*
 * Supplies the behaviour of a window without controls of its own: commands do nothing and queries
 * give fixed answers. PlotControls falls back to one shared instance, so callers need no null
 * test.
 */
#include "chart/PlotWindowControls.h"

#include "instrument/WindowContext.h"

bool PlotWindowControls::EnableLegendRow(int, bool enabled)
{
    return enabled;
}

QString PlotWindowControls::ChannelText(int) const
{
    return {};
}

void PlotWindowControls::SetChannelText(int, const QString&) {}
void PlotWindowControls::SetDataBox(int, const QString&) {}
void PlotWindowControls::ShowSigmaOptions(bool) {}
void PlotWindowControls::ShowTuroParamsButton(bool) {}
void PlotWindowControls::ShowPlotMode() {}

bool PlotWindowControls::IsVsTimeEnabled() const
{
    return true;
}

void PlotWindowControls::SetElapsedTime(const QString&) {}
void PlotWindowControls::SetStartTime(const QString&) {}
void PlotWindowControls::EnableGraphCommands(bool) {}
void PlotWindowControls::ShowChartExteriorColor(const QColor&) {}

PlotWindowControls& PlotControls(WindowContext& window)
{
    // One instance can serve all windows because the base class keeps no state.
    static PlotWindowControls none;
    PlotWindowControls* controls = window.PlotControlsSet();
    return controls ? *controls : none;
}
