#pragma once
// The steps both file loaders share: the chart's batched state, the growth
// of its capacity by 1000 points up to the group limit, the question at a
// group's end, the position values of a point (depth and elapsed minutes,
// placed by the plot mode), the progress window with its yields, and the
// finish that shows what was written.

#include "util/BusyPointer.h"
#include "util/CancellationToken.h"
#include "util/InstUtils.h"

#include <QPointer>
#include <QString>
#include <cmath>
#include <limits>
#include <optional>

class ChartControl;
class ChartGroup;
class WindowContext;
struct CalibratedSample;
struct PlotState;
struct PlotView;
struct RawSample;

// A value the chart does not draw: a channel without a value at a point.
inline constexpr double NoChartValue = std::numeric_limits<double>::quiet_NaN();

// Minutes from one day number to another.
double ElapsedMinutes(double time, double start);

class FileLoadSession {
public:
    FileLoadSession(WindowContext& window, bool reread);
    ~FileLoadSession();
    FileLoadSession(const FileLoadSession&) = delete;
    FileLoadSession& operator=(const FileLoadSession&) = delete;

    PlotState& Plot() const { return m_plot; }
    const CancellationToken& Stop() const { return m_stop; }
    // nullptr for a group 2 without series, and for every group once the
    // window's chart is gone (the window closed during a yield).
    ChartGroup* Group(int number) const;
    int Point() const { return m_point; }

    // Chart start: batched, nothing shown yet.
    void Begin();
    // The busy pointer for the rest of the load (until Finish, or the
    // session's end whatever way the load ends).
    void ShowBusyPointer();
    // A file that cannot be opened: the chart leaves batched mode and the user
    // is told.
    void FailOpen(const QString& path, const QString& reason);
    // Before values go to the current point: grows the capacity, or ends the
    // group. False when the load ends here; lineStart is the line's offset,
    // the new group's position after "Next" (written to groupPosition).
    bool MakeRoom(qint64 lineStart, qint64& groupPosition, const QString& closingText);
    // The group is full: the next point asks for the next group.
    bool GroupFull() const;
    // Depth (in the window's unit) and elapsed minutes of the current point.
    void WritePosition(double depth, double minutes);
    void SetY(int group, int series, double value);
    void SetX(int group, double value);
    // The sample's values in the series the model's plot layout gives them in
    // the view; a value missing from the sample leaves a gap.
    void WriteValues(DeviceType type, const CalibratedSample& sample, const RawSample& raw,
                     const PlotView& view);
    // After a point's values: the progress step, then the next point. False
    // when the load is to end (Stop, or the window closed).
    bool NextPoint(qint64 readPosition, qint64 fileSize);
    // Shows what was written and restores the chart and the pointer.
    void Finish();

    void EnableGraphCommands() const;
    void ShowStartTime(double dayNumber) const;
    double DepthInWindowUnit(double metres) const;
    // The visibility profile view is on: depth is the X value.
    bool VisibilityView() const;
    bool NoSigma() const;

private:
    void ShowNextPoints(int upTo);

    QString LoadingText() const;

    const bool m_reread;
    WindowContext& m_window;
    PlotState& m_plot;
    QPointer<ChartControl> m_chart;
    CancellationToken m_stop;
    int m_point = 1;
    bool m_wasBatched = false;
    bool m_progressShown = false;
    bool m_begun = false;
    std::optional<BusyPointer> m_busyPointer;
};
