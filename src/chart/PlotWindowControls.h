#pragma once
// The controls of a main window that the plot code drives: the legend
// panel's rows, value boxes and sigma options, the Graph menu's plot-mode
// check marks, the elapsed-time and start-time panels and the graph
// commands. The main window implements this and sets itself on its window
// object (WindowContext::SetPlotControls); until it does (and in tests that
// need no window) the window has controls that do nothing and report the
// state of a new window.
//
// What the plot code keeps itself (the plot mode, the sigma choice, the
// ranges) is in PlotState; the window shows it (ShowPlotMode) and writes a
// user's choice back there.

#include <QColor>
#include <QString>

class WindowContext;

class PlotWindowControls {
public:
    virtual ~PlotWindowControls() = default;

    // Legend row r (0 to 7) belongs to series r + 1. Enabling a row shows it,
    // and ticks its on/off box when the box was hidden; disabling hides and
    // unticks it. Returns whether the box is ticked afterwards.
    virtual bool EnableLegendRow(int row, bool enabled);
    virtual QString ChannelText(int row) const;
    virtual void SetChannelText(int row, const QString& text);
    // The latest value of the channel of the row.
    virtual void SetDataBox(int row, const QString& text);
    // "No Sigma" and "Sigma Correct" below the last shown row.
    virtual void ShowSigmaOptions(bool shown);
    virtual void ShowTuroParamsButton(bool shown);

    // The Graph menu shows the plot mode of the window's PlotState (the
    // check marks of "Plot vs Depth", "Plot vs Time" and "Turo Profile", and
    // whether the last is offered).
    virtual void ShowPlotMode();
    // Whether "Plot vs Time" may be chosen.
    virtual bool IsVsTimeEnabled() const;

    // The "Elapsed Time" panels of the window and its terminal, and the
    // window's "Start Time" panel.
    virtual void SetElapsedTime(const QString& text);
    virtual void SetStartTime(const QString& text);

    // The chart and its commands on or off (the calibration source box with
    // them; the coordinate box goes with a hidden chart).
    virtual void EnableGraphCommands(bool enabled);
    // The boxes that lie on the chart's outer area (the calibration source)
    // take its colour.
    virtual void ShowChartExteriorColor(const QColor& color);
};

// The controls of the window; the do-nothing ones while none are set.
PlotWindowControls& PlotControls(WindowContext& window);
