#pragma once
// What a plot area can show of one chart group's series. Consecutive points
// that fall into the same pixel column (along the X axis) form a run, and of
// each run only its first, lowest, highest and last point are kept, in their
// order. A line through the kept points covers the same pixels as a line
// through all of them, so a single-point spike still shows, and a series
// becomes at most about four points per column, however many points it holds.
// Points outside the plot area gather in one column on either side, so the
// lines that leave the area keep their direction. Values that are not drawn
// (ChartScale.h) are skipped.
//
// A live chart adds a few points per tick: as long as the mapping, the shown
// series and the points already taken in stay the same, Update reduces only
// the new points, so its cost does not grow with the points held.

#include "chartcontrol/ChartMapping.h"

#include <QPointF>
#include <vector>

class ChartGroup;

class ChartReduction {
public:
    // Brings the curves up to date with the group's points 1 .. LastPoint.
    // `restart` says that points already taken in may have changed.
    void Update(const ChartGroup& group, const ChartMapping& mapping, bool restart);

    // The kept points of series s (from 1) in pixels of the chart; empty for a
    // series that is not shown.
    const std::vector<QPointF>& Curve(int series) const;
    int NumSeries() const { return int(m_curves.size()); }
    // Points of the group taken in so far, and whether the last Update started
    // over (for tests and the benchmark).
    int PointsTaken() const { return m_taken; }
    bool LastUpdateRestarted() const { return m_restarted; }

private:
    struct Kept {
        double along = 0;
        double across = 0;
        int index = 0;
    };
    struct Run {
        int column = 0;
        Kept first, low, high, last;
    };
    struct SeriesCurve {
        bool shown = false;
        std::vector<QPointF> points;
        std::size_t completed = 0; // points of finished runs; the open run follows
        bool open = false;
        Run run;
    };

    void Restart(const ChartGroup& group, const ChartMapping& mapping);
    void TakeChunk(const ChartGroup& group, int from, int to);
    template <typename T> void TakeSeries(SeriesCurve& curve, const T* values, int from);
    void Append(SeriesCurve& curve, const Kept& kept) const;
    void Close(SeriesCurve& curve) const;
    void AppendOpenRun(SeriesCurve& curve) const;

    ChartMapping m_mapping;
    std::vector<SeriesCurve> m_curves;
    int m_taken = 0;
    bool m_restarted = false;
    // Per chunk of points: along the X axis, and the column (or NoColumn).
    std::vector<double> m_along;
    std::vector<int> m_column;
    // Points from `begin` to `end` (in the chunk) that fall in one column,
    // apart from any with no column among them.
    struct Stretch {
        int column;
        int begin;
        int end;
        bool whole; // no point without a column among them
    };
    std::vector<Stretch> m_stretches;
    double m_acrossScale = 0;
    double m_acrossOffset = 0;
};
