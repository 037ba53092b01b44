#pragma once
// The user's stored graph look (section "GraphDefaults") applied to a main
// window's chart. It runs with the chart batched and leaves the batched flag
// as it found it, so the chart redraws once, when its owner ends the batch.
// A window without a chart is left alone.

class WindowContext;

// Applies "GraphDefaults" to the window's chart and plot variables: grid,
// colours, lines and symbols of the eight channels, the automatic-bound
// flags, the depth and time ranges and the fixed Y and Y2 ranges.
void ApplyGraphDefaults(WindowContext& window);
// Only the Y and Y2 part of that: their automatic flags and fixed ranges, as
// a new window starts them (and Previous Zoom goes back to them).
void ApplyDataAxisDefaults(WindowContext& window);
// Gives the colour buttons 0 to 7 the stored channel colours (the automatic
// colour for the automatic marker); the chart is not touched.
void LoadChannelColors(WindowContext& window);
// The line widths and symbol sizes the chart draws (pixels).
constexpr int LargestLineSize = 100;
constexpr int LargestMarkerSize = 100;
