/*
 * Thins the series of a chart group to a few pixel points per column. Update walks the new points
 * in chunks; TakeChunk works out the X side once for all series, as distances and stretches of
 * equal column, and TakeSeries folds each shown series' values into its open run. A run that ends
 * joins the finished points, while the open one is written provisionally after them and replaced
 * at the next Update. Runs carry over between calls, so points have to come in index order.
 */
#include "chartcontrol/ChartReduction.h"

#include "chartcontrol/ChartGroup.h"
#include "chartcontrol/ChartScale.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Bounds the scratch arrays m_along and m_column, however many points there are. Runs carry over
// from chunk to chunk, so the size has no effect on the curves.
constexpr int ChunkPoints = 4096;
constexpr int NoColumn = INT_MIN;
// Pixel positions far outside the plot area are pulled in to this distance:
// the painter copes with them, and a line towards such a point keeps its
// direction within a fraction of a pixel.
constexpr double FarPixels = 1e6;

const std::vector<QPointF> NoPoints;

} // namespace

void ChartReduction::Update(const ChartGroup& group, const ChartMapping& mapping, bool restart)
{
    bool sameSeries = int(m_curves.size()) == group.NumSeries();
    for (int s = 1; sameSeries && s <= group.NumSeries(); ++s)
        sameSeries = m_curves[std::size_t(s - 1)].shown == group.IsShown(s);
    // Any of these makes the runs gathered so far useless. The mapping has to be compared here,
    // before Restart replaces m_mapping.
    m_restarted = restart || !sameSeries || !(mapping == m_mapping) || group.Last() < m_taken;
    if (m_restarted)
        Restart(group, mapping);
    const int last = group.Last();
    // Less than a pixel has no columns to fill. The points count as taken all the same, since a
    // usable area comes with a different mapping and so starts over from 0.
    if (m_mapping.AlongLength() < 1 || m_mapping.AcrossLength() < 1) {
        m_taken = last;
        return;
    }
    // Drops the provisional points of the open run, which may still grow; the finished runs before
    // them stay.
    for (SeriesCurve& curve : m_curves)
        curve.points.resize(curve.completed);
    for (int from = m_taken; from < last; from += ChunkPoints)
        TakeChunk(group, from, std::min(from + ChunkPoints, last));
    m_taken = last;
    for (SeriesCurve& curve : m_curves)
        AppendOpenRun(curve);
}

const std::vector<QPointF>& ChartReduction::Curve(int series) const
{
    if (series < 1 || series > NumSeries())
        return NoPoints;
    return m_curves[std::size_t(series - 1)].points;
}

void ChartReduction::Restart(const ChartGroup& group, const ChartMapping& mapping)
{
    m_mapping = mapping;
    m_taken = 0;
    m_curves.assign(std::size_t(group.NumSeries()), SeriesCurve{});
    for (int s = 1; s <= group.NumSeries(); ++s)
        m_curves[std::size_t(s - 1)].shown = group.IsShown(s);
    m_acrossScale = mapping.AcrossScale();
    m_acrossOffset = mapping.AcrossOffset();
}

void ChartReduction::TakeChunk(const ChartGroup& group, int from, int to)
{
    const double length = m_mapping.AlongLength();
    // With a length of 100.6 there are 100 columns, 0 .. 99: a point at 100.3 joins column 99, one
    // at 100.7 gets column 100 and one at -0.5 column -1.
    const int columns = int(std::floor(length));
    const double scale = m_mapping.AlongScale();
    const double offset = m_mapping.AlongOffset();
    const std::vector<double>& x = group.XValues();
    m_along.resize(std::size_t(to - from));
    m_column.resize(std::size_t(to - from));
    for (int i = from; i < to; ++i) {
        const std::size_t k = std::size_t(i - from);
        const double value = x[std::size_t(i)];
        if (!IsDrawableValue(value)) {
            m_column[k] = NoColumn;
            continue;
        }
        const double along = std::clamp(scale * value + offset, -FarPixels, length + FarPixels);
        m_along[k] = along;
        // The far edge belongs to the last column; beyond either edge, one
        // column each.
        m_column[k] = along < 0 ? -1 : along > length ? columns : std::min(int(along), columns - 1);
    }
    // Most columns hold many points in a row: each series then goes through
    // a stretch with no more than a comparison per point.
    m_stretches.clear();
    // Columns 3, 3, none, 3, 4 give two stretches: column 3 from 0 to 4, not whole, and column 4
    // from 4 to 5. A stretch is pushed with the chunk's end as its own and cut short when the next
    // one begins.
    for (int k = 0; k < to - from; ++k) {
        const int column = m_column[std::size_t(k)];
        if (column == NoColumn) {
            if (!m_stretches.empty())
                m_stretches.back().whole = false;
            continue;
        }
        if (!m_stretches.empty() && m_stretches.back().column == column)
            continue;
        if (!m_stretches.empty())
            m_stretches.back().end = k;
        m_stretches.push_back({column, k, to - from, true});
    }
    for (int s = 1; s <= group.NumSeries(); ++s) {
        SeriesCurve& curve = m_curves[std::size_t(s - 1)];
        if (!curve.shown)
            continue;
        const ChartSeriesValues& values = group.YValues(s);
        if (values.Floats())
            TakeSeries(curve, values.Floats(), from);
        else
            TakeSeries(curve, values.Doubles(), from);
    }
}

template <typename T> void ChartReduction::TakeSeries(SeriesCurve& curve, const T* values, int from)
{
    const double scale = m_acrossScale;
    const double offset = m_acrossOffset;
    const double farEnd = m_mapping.AcrossLength() + FarPixels;
    const auto across = [=](double value) {
        return std::min(std::max(scale * value + offset, -FarPixels), farEnd);
    };
    const T* chunk = values + from;
    const int* columns = m_column.data();
    const auto skipped = [=](int k) { return columns[k] == NoColumn || !IsDrawableValue(double(chunk[k])); };
    for (const Stretch& stretch : m_stretches) {
        int k = stretch.begin;
        const int end = stretch.end;
        while (k < end && skipped(k))
            ++k;
        if (k == end)
            continue;
        Run& run = curve.run;
        // A run still open from an earlier chunk or Update goes on when the column matches;
        // otherwise it is closed before the new one overwrites it.
        if (!curve.open || run.column != stretch.column) {
            if (curve.open)
                Close(curve);
            curve.open = true;
            const Kept kept{m_along[std::size_t(k)], across(double(chunk[k])), from + k};
            run = Run{stretch.column, kept, kept, kept, kept};
            ++k;
        }
        // The lowest and highest so far by their distance across only; the
        // points themselves are made once the stretch is done.
        double low = run.low.across;
        double high = run.high.across;
        int lowAt = -1;
        int highAt = -1;
        int lastAt = -1;
        for (; k < end; ++k) {
            const double value = double(chunk[k]);
            if ((!stretch.whole && columns[k] == NoColumn) || !IsDrawableValue(value))
                continue;
            const double distance = across(value);
            // The index has to be chosen before low is lowered, as it compares with the old value.
            // On a tie the earlier point stays.
            lowAt = distance < low ? k : lowAt;
            low = std::min(distance, low);
            highAt = distance > high ? k : highAt;
            high = std::max(distance, high);
            lastAt = k;
        }
        if (lowAt >= 0)
            run.low = Kept{m_along[std::size_t(lowAt)], low, from + lowAt};
        if (highAt >= 0)
            run.high = Kept{m_along[std::size_t(highAt)], high, from + highAt};
        if (lastAt >= 0)
            run.last = Kept{m_along[std::size_t(lastAt)], across(double(chunk[lastAt])), from + lastAt};
    }
}

void ChartReduction::Append(SeriesCurve& curve, const Kept& kept) const
{
    curve.points.push_back(m_mapping.AlongAcrossToPixel(kept.along, kept.across));
}

// Relies on points ending at completed, which Update sees to by its resize; otherwise the run
// would be written twice.
void ChartReduction::Close(SeriesCurve& curve) const
{
    AppendOpenRun(curve);
    curve.completed = curve.points.size();
}

void ChartReduction::AppendOpenRun(SeriesCurve& curve) const
{
    if (!curve.open)
        return;
    const Run& run = curve.run;
    Append(curve, run.first);
    // Low and high go out in index order, and a point that plays two parts goes out once. With
    // first 10, high 12, low 14 and last 14 the curve gets points 10, 12 and 14.
    const Kept& early = run.low.index <= run.high.index ? run.low : run.high;
    const Kept& late = run.low.index <= run.high.index ? run.high : run.low;
    if (early.index != run.first.index && early.index != run.last.index)
        Append(curve, early);
    if (late.index != run.first.index && late.index != run.last.index && late.index != early.index)
        Append(curve, late);
    if (run.last.index != run.first.index)
        Append(curve, run.last);
}
