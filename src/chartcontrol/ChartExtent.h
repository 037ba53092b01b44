#pragma once
// The data extent of one chart group, kept up to date as points arrive: the
// smallest and largest drawable X value over points 1..LastPoint, and the same
// for the Y values of every shown series.
//
// Live data only ever append points (written beyond LastPoint, then shown)
// between the drops of the oldest points, so each look at the extent takes in
// just the points shown since the last one. Anything else (a write to a point
// already taken in, a drop, a lowered last point, a display state, a series
// count) makes the next look scan the group once more.
//
// The limits are those of one scan of every point in order, down to the sign
// of a zero limit: each range keeps the first of equal extremes, and ranges
// combined in order keep the earlier one.

#include "chartcontrol/ChartScale.h"

#include <vector>

class ChartGroup;
class ChartSeriesValues;

// A range that nothing widened yet; combining it with another changes nothing.
inline constexpr ChartRange NoExtent{ChartValueLimit * 10, -ChartValueLimit * 10};

// Widens range by part, keeping range's limit where the two are equal.
void CombineExtent(ChartRange& range, const ChartRange& part);

class ChartGroupExtent {
public:
    // A write at a point (from 1); one already taken in needs a new scan.
    void PointsWritten(int lowestPoint)
    {
        if (lowestPoint <= m_taken)
            m_stale = true;
    }
    // A change other than new points.
    void Invalidate() { m_stale = true; }

    // Takes in what changed since the last call.
    void Update(const ChartGroup& group);

    // NoExtent when nothing counts.
    ChartRange X() const { return m_x; }
    // Series from 1; NoExtent for a series that is not shown.
    ChartRange Y(int series) const { return m_y[std::size_t(series - 1)]; }

private:
    bool m_stale = true;
    int m_taken = 0; // points 1..m_taken are in
    ChartRange m_x = NoExtent;
    std::vector<ChartRange> m_y;
};
