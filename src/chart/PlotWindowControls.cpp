#include "chart/PlotWindowControls.h"

#include <array>
#include <stdexcept>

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

namespace {

std::array<PlotWindowControls*, 6>& Registered()
{
    static std::array<PlotWindowControls*, 6> registered{};
    return registered;
}

PlotWindowControls*& Entry(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(Registered().size()))
        throw std::out_of_range("window slot outside 0..5");
    return Registered()[static_cast<size_t>(slot)];
}

} // namespace

PlotWindowControls& PlotControls(int slot)
{
    static PlotWindowControls none;
    PlotWindowControls* controls = Entry(slot);
    return controls ? *controls : none;
}

void SetPlotControls(int slot, PlotWindowControls* controls)
{
    Entry(slot) = controls;
}
