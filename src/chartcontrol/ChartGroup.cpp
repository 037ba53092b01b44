/*
 * Holds the point storage and look of one chart group and reports every effective change to the
 * owning chart. Setters check their arguments, return early when nothing would change, store the
 * value, and then go through one of four private notifiers. Three of these first update the cached
 * extent's state and then call DataChanged; the fourth reports appearance only. The X vector and
 * every series' values are kept at the group's capacity, so one bounds check covers them all.
 */
#include "chartcontrol/ChartGroup.h"

#include "chartcontrol/ChartControl.h"

#include <algorithm>
#include <cstring>

// Only stores the chart reference. ChartControl builds its groups as its own members, so it is
// still under construction here and must not be called.
ChartGroup::ChartGroup(ChartControl& chart, int number) : m_chart(chart), m_number(number)
{
    for (int n = 1; n <= MinStyles; ++n)
        m_styles.push_back(DefaultChartStyle(n));
}

void ChartGroup::SetNumSeries(int count)
{
    if (count < 0 || count > MaxSeries || count == NumSeries())
        return;
    const int before = NumSeries();
    m_values.resize(std::size_t(count));
    m_display.resize(std::size_t(count), ChartDisplay::Show);
    // New series start at the group's current capacity, because HasPoint checks only m_capacity
    // before a value is accessed.
    for (int s = before; s < count; ++s)
        m_values[std::size_t(s)].Resize(m_capacity);
    // Styles grow with the series but are not removed when the count falls, so a series added
    // again later finds its earlier style.
    while (StyleCount() < count)
        m_styles.push_back(DefaultChartStyle(StyleCount() + 1));
    if (count == 0) {
        // Without series the group keeps no points.
        m_x = {};
        m_capacity = 0;
        m_last = 0;
    }
    SeriesChanged();
}

int ChartGroup::NumPoints(int series) const
{
    return HasSeries(series) ? m_capacity : 0;
}

void ChartGroup::SetNumPoints(int series, int count)
{
    if (!HasSeries(series) || count < 0 || count == m_capacity)
        return;
    // Growing into a fresh vector reserved for the requested count avoids the spare room a plain
    // resize may allocate.
    if (count > m_capacity) {
        std::vector<double> grown;
        grown.reserve(std::size_t(count));
        grown.assign(m_x.begin(), m_x.end());
        grown.resize(std::size_t(count), 0.0);
        m_x.swap(grown);
    } else {
        m_x.resize(std::size_t(count));
        m_x.shrink_to_fit();
    }
    for (ChartSeriesValues& values : m_values)
        values.Resize(count);
    // Must be worked out before m_last is clamped. With 800 points shown, lowering the capacity to
    // 500 drops shown points and restarts the curves; lowering it to 900 redraws nothing.
    const bool dropsShown = count < m_last;
    m_capacity = count;
    m_last = std::min(m_last, count);
    // Raising the capacity adds points that are not shown yet: nothing to redraw.
    if (dropsShown)
        LayoutChanged();
}

int ChartGroup::LastPoint(int series) const
{
    return HasSeries(series) ? m_last : 0;
}

void ChartGroup::SetLastPoint(int series, int point)
{
    if (!HasSeries(series))
        return;
    point = std::clamp(point, 0, m_capacity);
    if (point == m_last)
        return;
    const int before = m_last;
    m_last = point;
    // Lowering needs a restart, while raising only appends. Going from 100 to 150 reports point
    // 101, so the extent stays valid and its next update scans just points 101 to 150.
    if (point < before)
        LayoutChanged();
    else
        PointsChanged(before + 1);
}

void ChartGroup::ShowNextPoints(int series, int count)
{
    // The sum is formed in long long so that a huge count cannot overflow int before it is capped
    // at the capacity.
    if (HasSeries(series) && count > 0)
        SetLastPoint(series, int(std::min<long long>(m_last + (long long)count, m_capacity)));
}

double ChartGroup::X(int series, int point) const
{
    return HasPoint(series, point) ? m_x[std::size_t(point - 1)] : 0.0;
}

void ChartGroup::SetX(int series, int point, double value)
{
    if (!HasPoint(series, point))
        return;
    // X is shared, so this moves the point in every series; the series number only has to exist.
    m_x[std::size_t(point - 1)] = value;
    PointsChanged(point);
}

double ChartGroup::Y(int series, int point) const
{
    return HasPoint(series, point) ? m_values[std::size_t(series - 1)].At(point - 1) : 0.0;
}

void ChartGroup::SetY(int series, int point, double value)
{
    if (!HasPoint(series, point))
        return;
    m_values[std::size_t(series - 1)].Set(point - 1, value);
    PointsChanged(point);
}

void ChartGroup::MoveBlock(int count, int from, int to)
{
    // Subtracting instead of adding keeps the check free of overflow. With capacity 100 and count
    // 90, from may be at most 11; a count above the capacity makes the right side negative and is
    // always refused.
    if (count <= 0 || from < 1 || to < 1 || from - 1 > m_capacity - count || to - 1 > m_capacity - count)
        return;
    std::memmove(m_x.data() + (to - 1), m_x.data() + (from - 1), std::size_t(count) * sizeof(double));
    for (ChartSeriesValues& values : m_values)
        values.Move(count, from - 1, to - 1);
    // The lowest point written is the start of the target. The last shown point is left alone, so
    // a caller dropping old points has to lower it separately.
    PointsChanged(to);
}

ChartDisplay ChartGroup::DisplayState(int series) const
{
    return HasSeries(series) ? m_display[std::size_t(series - 1)] : ChartDisplay::Exclude;
}

void ChartGroup::SetDisplayState(int series, ChartDisplay state)
{
    if (!HasSeries(series) || (state != ChartDisplay::Show && state != ChartDisplay::Exclude) ||
        m_display[std::size_t(series - 1)] == state)
        return;
    m_display[std::size_t(series - 1)] = state;
    SeriesChanged();
}

void ChartGroup::AddLabel(const QString& text)
{
    m_labels.append(text);
    AppearanceChanged();
}

QString ChartGroup::Label(int n) const
{
    return n >= 1 && n <= LabelCount() ? m_labels[n - 1] : QString();
}

void ChartGroup::SetLabel(int n, const QString& text)
{
    if (n < 1 || n > LabelCount() || m_labels[n - 1] == text)
        return;
    m_labels[n - 1] = text;
    AppearanceChanged();
}

void ChartGroup::RemoveAllLabels()
{
    if (m_labels.isEmpty())
        return;
    m_labels.clear();
    AppearanceChanged();
}

ChartStyle ChartGroup::Style(int n) const
{
    return n >= 1 && n <= StyleCount() ? m_styles[std::size_t(n - 1)] : DefaultChartStyle(std::max(n, 1));
}

ChartStyle* ChartGroup::StyleAt(int n)
{
    // The pointer is good only until m_styles grows, so the setters use it at once and do not keep
    // it.
    return n >= 1 && n <= StyleCount() ? &m_styles[std::size_t(n - 1)] : nullptr;
}

void ChartGroup::SetLinePattern(int n, ChartLinePattern pattern)
{
    ChartStyle* style = StyleAt(n);
    if (!style || style->linePattern == pattern)
        return;
    // A code outside these cases is ignored without a redraw, unlike a symbol shape, which is
    // stored as given.
    switch (pattern) {
    case ChartLinePattern::None:
    case ChartLinePattern::Solid:
    case ChartLinePattern::Dashed:
    case ChartLinePattern::Dotted:
        style->linePattern = pattern;
        AppearanceChanged();
        break;
    }
}

void ChartGroup::SetLineColor(int n, const QColor& color)
{
    ChartStyle* style = StyleAt(n);
    if (!style || !color.isValid() || style->lineColor == color)
        return;
    style->lineColor = color;
    AppearanceChanged();
}

void ChartGroup::SetLineWidth(int n, int width)
{
    ChartStyle* style = StyleAt(n);
    // Clamping before the comparison means a repeated out-of-range width counts as unchanged: -5
    // is stored as 0, and a second -5 does nothing.
    width = std::clamp(width, 0, ChartMaxStylePixels);
    if (!style || style->lineWidth == width)
        return;
    style->lineWidth = width;
    AppearanceChanged();
}

void ChartGroup::SetSymbolShape(int n, ChartSymbolShape shape)
{
    // A code without a drawing of its own is kept as given (and drawn as a
    // circle), so whoever set it reads it back.
    ChartStyle* style = StyleAt(n);
    if (!style || style->symbolShape == shape)
        return;
    style->symbolShape = shape;
    AppearanceChanged();
}

void ChartGroup::SetSymbolSize(int n, int size)
{
    ChartStyle* style = StyleAt(n);
    size = std::clamp(size, 0, ChartMaxStylePixels);
    if (!style || style->symbolSize == size)
        return;
    style->symbolSize = size;
    AppearanceChanged();
}

void ChartGroup::SetSymbolColor(int n, const QColor& color)
{
    ChartStyle* style = StyleAt(n);
    if (!style || !color.isValid() || style->symbolColor == color)
        return;
    style->symbolColor = color;
    AppearanceChanged();
}

bool ChartGroup::HasShownSeries() const
{
    return std::find(m_display.begin(), m_display.end(), ChartDisplay::Show) != m_display.end();
}

std::size_t ChartGroup::BytesHeld() const
{
    // Counts allocated room rather than points in use, and point data only, not labels or styles.
    std::size_t bytes = m_x.capacity() * sizeof(double);
    for (const ChartSeriesValues& values : m_values)
        bytes += values.BytesHeld();
    return bytes;
}

// The extent is brought up to date on demand, so a run of writes costs no scan until someone asks
// for the limits.
const ChartGroupExtent& ChartGroup::Extent() const
{
    m_extent.Update(*this);
    return m_extent;
}

void ChartGroup::PointsChanged(int lowestPoint)
{
    // The extent is marked before the chart is told, so a reader reacting to the notification
    // cannot get outdated limits.
    m_extent.PointsWritten(lowestPoint);
    m_chart.DataChanged(m_number, lowestPoint, false);
}

void ChartGroup::LayoutChanged()
{
    m_extent.Invalidate();
    m_chart.DataChanged(m_number, 1, true);
}

void ChartGroup::SeriesChanged()
{
    m_extent.Invalidate();
    // The last argument also flags a change of series, which the legend depends on.
    m_chart.DataChanged(m_number, 1, true, true);
}

void ChartGroup::AppearanceChanged()
{
    m_chart.AppearanceChanged();
}
