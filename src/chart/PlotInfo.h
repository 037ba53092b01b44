#pragma once
// The plot bookkeeping of a main window that the graph defaults, autoscale
// and the live plot share.

// Takes the X range the chart shows into the window's range of the plot mode
// in force (DepthMin/DepthMax against depth, else TimeMin/TimeMax).
void UpdateCurrentPlotInfo(int slot);
// Starts the plot afresh: the Y and Y2 bounds shown become the ranges
// Previous Zoom returns to, the X axis takes the mode's stored range, and the
// next live point is the first.
void InitializePlotInfo(int slot);
