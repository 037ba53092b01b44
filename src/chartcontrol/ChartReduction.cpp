#include "chartcontrol/ChartReduction.h"

#include "chartcontrol/ChartGroup.h"
#include "chartcontrol/ChartScale.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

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
    m_restarted = restart || !sameSeries || !(mapping == m_mapping) || group.Last() < m_taken;
    if (m_restarted)
        Restart(group, mapping);
    const int last = group.Last();
    if (m_mapping.AlongLength() < 1 || m_mapping.AcrossLength() < 1) {
        m_taken = last;
        return;
    }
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
    for (int s = 1; s <= group.NumSeries(); ++s) {
        SeriesCurve& curve = m_curves[std::size_t(s - 1)];
        if (!curve.shown)
            continue;
        const ChartSeriesValues& values = group.YValues(s);
        if (values.Floats())
            TakeSeries(curve, values.Floats(), from, to);
        else
            TakeSeries(curve, values.Doubles(), from, to);
    }
}

template <typename T> void ChartReduction::TakeSeries(SeriesCurve& curve, const T* values, int from, int to)
{
    const double acrossLength = m_mapping.AcrossLength();
    for (int i = from; i < to; ++i) {
        const std::size_t k = std::size_t(i - from);
        const int column = m_column[k];
        const double value = double(values[i]);
        if (column == NoColumn || !IsDrawableValue(value))
            continue;
        const Kept kept{
            m_along[k],
            std::clamp(m_acrossScale * value + m_acrossOffset, -FarPixels, acrossLength + FarPixels), i};
        Run& run = curve.run;
        if (curve.open && run.column == column) {
            if (kept.across < run.low.across)
                run.low = kept;
            if (kept.across > run.high.across)
                run.high = kept;
            run.last = kept;
            continue;
        }
        if (curve.open)
            Close(curve);
        curve.open = true;
        run = Run{column, kept, kept, kept, kept};
    }
}

void ChartReduction::Append(SeriesCurve& curve, const Kept& kept) const
{
    curve.points.push_back(m_mapping.AlongAcrossToPixel(kept.along, kept.across));
}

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
    const Kept& early = run.low.index <= run.high.index ? run.low : run.high;
    const Kept& late = run.low.index <= run.high.index ? run.high : run.low;
    if (early.index != run.first.index && early.index != run.last.index)
        Append(curve, early);
    if (late.index != run.first.index && late.index != run.last.index && late.index != early.index)
        Append(curve, late);
    if (run.last.index != run.first.index)
        Append(curve, run.last);
}
