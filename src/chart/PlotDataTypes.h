#pragma once
// What an axis of a main chart shows: the plot data type codes, and the axis
// title of each. The codes are stored with the window (PlotState) and with
// each series of chart group 1 (ChartContents), so they keep their numbers.

#include <QString>
#include <cstdint>

enum PlotDataType : int32_t {
    PlotNone = 0,
    PlotBb = 1,           // bb without sigma correction
    PlotBbSigma = 2,      // sigma-corrected bb
    PlotFluorescence = 5, // the fluorescence channels of a Lumivane
    PlotNormalizedSignal = 6,
    PlotAttenuation = 7,
    PlotAttenAbsorption = 12,
    PlotDepthM = 13,
    PlotDepthFt = 14,
    PlotPressure = 15,
    PlotDistance = 16,
    PlotAngle = 17,
    PlotWavelength = 18,
    PlotElapsedTime = 19,
    PlotTemperature = 20,
};

// The axis title of a code; "Unknown data type" for a code that names none.
QString DataTypeLabel(int32_t code);

// Depth in feet per metre.
inline constexpr double FeetPerMeter = 39.37 / 12;

// The depth axis title in the window's unit.
QString DepthAxisTitle(bool inMeters);
