#pragma once
// An axis of the chart ("X", "Y" or "Y2") with its title, its visibility and
// direction, its grid, and four bounds: Min and Max (the range shown) and the
// lower and upper data limits (DataMin, DataMax). Each bound is a value with an
// automatic flag:
// - an automatic data limit is the smallest (largest) value drawn against the
//   axis: the X values of every group that has a shown series, the Y values
//   of the shown series of group 1 (axis Y) or group 2 (axis Y2), points 1 to
//   LastPoint. Values that are not drawn (see IsDrawableValue) do not count.
//   Without any value the limits are 0 and 1.
// - an automatic Min or Max is computed from the data limits by the rule in
//   ChartScale.h: rounded outward to a multiple of the number spacing.
// - setting a value fixes the bound; clearing the automatic flag fixes it at
//   the value shown at that moment, so a bound is never reported as automatic
//   after its flag was cleared.
// The number spacing (the step between the numbers along the axis, also the
// grid spacing) follows from Min and Max (ChartScale.h).

#include "chartcontrol/ChartCodes.h"
#include "chartcontrol/ChartScale.h"

#include <QColor>
#include <QString>

class ChartControl;
class ChartAxis;

class ChartBound {
public:
    ChartBound(const ChartBound&) = delete;
    ChartBound& operator=(const ChartBound&) = delete;

    double Value() const;
    // Fixes the bound at value (kept within +-ChartValueLimit; NaN is ignored).
    void SetValue(double value);
    bool IsAutomatic() const { return m_automatic; }
    void SetAutomatic(bool automatic);

private:
    friend class ChartAxis;
    enum class Kind { Min, Max, DataMin, DataMax };
    ChartBound(ChartAxis& axis, Kind kind) : m_axis(axis), m_kind(kind) {}

    ChartAxis& m_axis;
    Kind m_kind;
    double m_value = 0;
    bool m_automatic = true;
};

class ChartAxis {
public:
    ChartAxis(ChartControl& chart, ChartAxisId id);
    ChartAxis(const ChartAxis&) = delete;
    ChartAxis& operator=(const ChartAxis&) = delete;

    QString Name() const;

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    // 1 horizontal, 2 vertical at the left, 3 vertical at the right. Kept for
    // the callers; the view draws every title along its axis.
    int TitleRotation() const { return m_titleRotation; }
    void SetTitleRotation(int code);
    bool IsShowing() const { return m_showing; }
    void SetShowing(bool showing);
    bool IsReversed() const { return m_reversed; }
    void SetReversed(bool reversed);
    // Y2 only: when set, the Y2 axis shows the Y axis's Min and Max instead of
    // its own scale. Cleared (its own scale) unless the program sets it.
    bool IsDependent() const { return m_dependent; }
    void SetDependent(bool dependent);

    ChartBound& Min() { return m_min; }
    const ChartBound& Min() const { return m_min; }
    ChartBound& Max() { return m_max; }
    const ChartBound& Max() const { return m_max; }
    ChartBound& DataMin() { return m_dataMin; }
    const ChartBound& DataMin() const { return m_dataMin; }
    ChartBound& DataMax() { return m_dataMax; }
    const ChartBound& DataMax() const { return m_dataMax; }

    double NumberSpacing() const;

    ChartLinePattern GridPattern() const { return m_gridPattern; }
    void SetGridPattern(ChartLinePattern pattern);
    QColor GridColor() const { return m_gridColor; }
    void SetGridColor(const QColor& color);

    // Min .. Max as drawn: increasing, never empty.
    ChartRange DrawingRange() const;

private:
    friend class ChartBound;
    // Min and Max as shown, computed when automatic.
    ChartRange Shown() const;
    double DataLimit(bool upper) const;
    void BoundChanged();
    void AppearanceChanged();

    ChartControl& m_chart;
    ChartAxisId m_id;
    QString m_title;
    int m_titleRotation;
    bool m_showing;
    bool m_reversed = false;
    bool m_dependent = false;
    ChartBound m_min{*this, ChartBound::Kind::Min};
    ChartBound m_max{*this, ChartBound::Kind::Max};
    ChartBound m_dataMin{*this, ChartBound::Kind::DataMin};
    ChartBound m_dataMax{*this, ChartBound::Kind::DataMax};
    ChartLinePattern m_gridPattern;
    QColor m_gridColor{0xd8, 0xd8, 0xd8};

    mutable quint64 m_cachedRevision = ~quint64(0);
    mutable ChartRange m_cachedShown;
};
