/*
 * Holds the program's single set of hooks; installing replaces it whole and returns the previous
 * one.
 */
#include "chart/PlotHooks.h"

#include <utility>

namespace {

PlotHooks& Installed()
{
    static PlotHooks hooks;
    return hooks;
}

} // namespace

PlotHooks InstallPlotHooks(PlotHooks hooks)
{
    return std::exchange(Installed(), std::move(hooks));
}

const PlotHooks& InstalledPlotHooks()
{
    return Installed();
}
