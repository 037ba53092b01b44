/*
 * Works out the range an axis shows from its four bounds and tells the chart about changes.
 * Changes to bounds, direction and dependence go through BoundChanged, which raises the chart's
 * revision; title, grid and visibility go through AppearanceChanged, which does not. Shown caches
 * its result under that revision, so anything that affects the range has to take the first path.
 */
#include "chartcontrol/ChartAxis.h"

#include "chartcontrol/ChartControl.h"

#include <algorithm>
#include <cmath>

double ChartBound::Value() const
{
    // Min and Max are read through Shown even when fixed, so a dependent Y2 axis reports the
    // bounds of Y.
    switch (m_kind) {
    case Kind::Min:
        return m_axis.Shown().min;
    case Kind::Max:
        return m_axis.Shown().max;
    case Kind::DataMin:
        return m_automatic ? m_axis.DataLimit(false) : m_value;
    case Kind::DataMax:
        return m_automatic ? m_axis.DataLimit(true) : m_value;
    }
    return m_value;
}

void ChartBound::SetValue(double value)
{
    if (std::isnan(value))
        return;
    value = std::clamp(value, -ChartValueLimit, ChartValueLimit);
    // An automatic bound that already holds this number still has to become fixed, so only a fixed
    // one is skipped.
    if (!m_automatic && m_value == value)
        return;
    m_value = value;
    m_automatic = false;
    m_axis.BoundChanged();
}

void ChartBound::SetAutomatic(bool automatic)
{
    if (m_automatic == automatic)
        return;
    // Read while the flag is still set: if the axis shows 0 to 12, Max is fixed at 12, not at the
    // number last stored in m_value.
    if (!automatic)
        m_value = Value();
    m_automatic = automatic;
    m_axis.BoundChanged();
}

ChartAxis::ChartAxis(ChartControl& chart, ChartAxisId id)
    : m_chart(chart), m_id(id), m_titleRotation(id == ChartAxisId::X   ? 1
                                                : id == ChartAxisId::Y ? 2
                                                                       : 3),
      m_showing(id != ChartAxisId::Y2),
      m_gridPattern(id == ChartAxisId::Y2 ? ChartLinePattern::None : ChartLinePattern::Solid)
{
}

QString ChartAxis::Name() const
{
    switch (m_id) {
    case ChartAxisId::X:
        return QStringLiteral("X");
    case ChartAxisId::Y:
        return QStringLiteral("Y");
    case ChartAxisId::Y2:
        return QStringLiteral("Y2");
    }
    return {};
}

void ChartAxis::SetTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    AppearanceChanged();
}

void ChartAxis::SetTitleRotation(int code)
{
    if (m_titleRotation == code)
        return;
    m_titleRotation = code;
    AppearanceChanged();
}

void ChartAxis::SetShowing(bool showing)
{
    if (m_showing == showing)
        return;
    m_showing = showing;
    AppearanceChanged();
}

void ChartAxis::SetReversed(bool reversed)
{
    if (m_reversed == reversed)
        return;
    m_reversed = reversed;
    BoundChanged();
}

void ChartAxis::SetDependent(bool dependent)
{
    if (m_dependent == dependent)
        return;
    m_dependent = dependent;
    BoundChanged();
}

double ChartAxis::NumberSpacing() const
{
    const ChartRange shown = Shown();
    return AxisStep(shown.min, shown.max).Value();
}

void ChartAxis::SetGridPattern(ChartLinePattern pattern)
{
    if (m_gridPattern == pattern)
        return;
    // A number outside the four patterns matches no case, which leaves the grid as it was and
    // reports no change.
    switch (pattern) {
    case ChartLinePattern::None:
    case ChartLinePattern::Solid:
    case ChartLinePattern::Dashed:
    case ChartLinePattern::Dotted:
        m_gridPattern = pattern;
        AppearanceChanged();
        break;
    }
}

void ChartAxis::SetGridColor(const QColor& color)
{
    if (!color.isValid() || m_gridColor == color)
        return;
    m_gridColor = color;
    AppearanceChanged();
}

ChartRange ChartAxis::DrawingRange() const
{
    const ChartRange shown = Shown();
    return ::DrawingRange(shown.min, shown.max);
}

ChartRange ChartAxis::Shown() const
{
    // Answered before the cache is looked at, so a dependent Y2 follows each change of Y and its
    // own cached range stays untouched.
    if (m_dependent && m_id == ChartAxisId::Y2)
        return m_chart.Axis(ChartAxisId::Y).Shown();
    if (m_cachedRevision == m_chart.Revision())
        return m_cachedShown;
    // One automatic bound is enough to need both data limits; the flags tell AutomaticRange which
    // end is fixed and at what value.
    if (m_min.m_automatic || m_max.m_automatic)
        m_cachedShown = AutomaticRange(m_dataMin.Value(), m_dataMax.Value(), m_min.m_automatic, m_min.m_value,
                                       m_max.m_automatic, m_max.m_value);
    else
        m_cachedShown = {m_min.m_value, m_max.m_value};
    m_cachedRevision = m_chart.Revision();
    return m_cachedShown;
}

double ChartAxis::DataLimit(bool upper) const
{
    const ChartRange extent = m_chart.DataExtent(m_id);
    return upper ? extent.max : extent.min;
}

void ChartAxis::BoundChanged()
{
    m_chart.AxesChanged();
}

void ChartAxis::AppearanceChanged()
{
    m_chart.AppearanceChanged();
}
