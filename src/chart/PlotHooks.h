#pragma once
// What the plot code asks of work that lives elsewhere: the legend panel's
// channel switch and automatic colours, the calibration dialog's line queue,
// the spectrum window that follows live data, and the preference that offers
// the visibility view. The program installs them at start-up
// (app/forms/ProgramHooks.cpp); until a hook is installed its step does what
// is told at each one. Tests install the hooks they need.

#include <QString>
#include <functional>

struct PlotHooks {
    // Applies the tick state of a legend row to its series. Default: series
    // row + 1 is shown (ticked) or excluded in both groups; on a Corvo window
    // only rows 1 and 2 change, in group 2.
    std::function<void(int slot, int row, bool ticked)> channelOnOffCommand;
    // Recomputes the automatic channel colours after the names changed.
    // Default: nothing.
    std::function<void(int slot)> refreshAutoColors;
    // The calibration dialog working with the window takes each decoded live
    // line. Default: no dialog.
    std::function<void(int slot, const QString& line)> calWindowLine;
    // A spectrum window that follows live data moves to the newest point
    // (the last shown point of the chart). Default: no spectrum window.
    std::function<void(int slot, int lastShownPoint)> followLiveSpectrum;
    // Whether the visibility (Turo) view is offered. Default: not offered.
    std::function<bool()> turoEnabled;
};

// Installs the hooks (an empty member takes its default); returns those
// installed before.
PlotHooks InstallPlotHooks(PlotHooks hooks);
const PlotHooks& InstalledPlotHooks();
