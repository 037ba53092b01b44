#pragma once
// One chart group: the series drawn against the Y axis (group 1) or the Y2
// axis (group 2), with their points, display states, legend labels and styles.
//
// Series, points, labels and styles count from 1. All series of a group share
// one X value per point (the layout the program always uses), so the point
// capacity and the last shown point are the group's: NumPoints and LastPoint
// of any series read and set them, and X(s, p) is the same value for every
// series s. Requests naming a series beyond NumSeries, a point beyond the
// capacity, a label or style beyond the count, are ignored: reads give 0 (or
// the empty text, the default style), writes change nothing.

#include "chartcontrol/ChartCodes.h"
#include "chartcontrol/ChartExtent.h"
#include "chartcontrol/ChartSeriesValues.h"
#include "chartcontrol/ChartStyle.h"

#include <QString>
#include <QStringList>
#include <vector>

class ChartControl;

class ChartGroup {
public:
    ChartGroup(ChartControl& chart, int number);
    ChartGroup(const ChartGroup&) = delete;
    ChartGroup& operator=(const ChartGroup&) = delete;

    int Number() const { return m_number; }

    int NumSeries() const { return int(m_values.size()); }
    // New series are empty (all values 0) and shown; a lower count drops the
    // series above it. At most MaxSeries; a negative count is ignored.
    void SetNumSeries(int count);
    static constexpr int MaxSeries = 256;

    // The point capacity. Raising it keeps the points (new ones are 0),
    // lowering it drops the points above it (0 drops them all); the last shown
    // point stays, within the new capacity.
    int NumPoints(int series) const;
    void SetNumPoints(int series, int count);
    // Points 1 .. LastPoint are drawn (0: none); kept within the capacity.
    int LastPoint(int series) const;
    void SetLastPoint(int series, int point);
    // Draws the next `count` points written: LastPoint advances by count.
    void ShowNextPoints(int series, int count);

    double X(int series, int point) const;
    void SetX(int series, int point, double value);
    double Y(int series, int point) const;
    void SetY(int series, int point, double value);

    // Copies `count` points starting at `from` to `to`, X and every series at
    // once (the ranges may overlap). A block that does not lie within the
    // capacity is ignored.
    void MoveBlock(int count, int from, int to);

    ChartDisplay DisplayState(int series) const;
    void SetDisplayState(int series, ChartDisplay state);
    bool IsShown(int series) const { return DisplayState(series) == ChartDisplay::Show; }

    // Legend texts: label n belongs to series n.
    int LabelCount() const { return int(m_labels.size()); }
    void AddLabel(const QString& text);
    QString Label(int n) const;
    void SetLabel(int n, const QString& text);
    void RemoveAllLabels();

    // Styles: at least 8, and one for every series; style n belongs to series n.
    int StyleCount() const { return int(m_styles.size()); }
    ChartStyle Style(int n) const;
    void SetLinePattern(int n, ChartLinePattern pattern);
    void SetLineColor(int n, const QColor& color);
    void SetLineWidth(int n, int width);
    void SetSymbolShape(int n, ChartSymbolShape shape);
    void SetSymbolSize(int n, int size);
    void SetSymbolColor(int n, const QColor& color);
    static constexpr int MinStyles = 8;

    // Direct access for drawing and scaling: index from 0, points 0 .. Last()-1.
    int Last() const { return m_last; }
    const std::vector<double>& XValues() const { return m_x; }
    const ChartSeriesValues& YValues(int series) const { return m_values[std::size_t(series - 1)]; }
    bool HasShownSeries() const;
    std::size_t BytesHeld() const;
    // The drawable limits of the shown points, brought up to date (ChartExtent.h).
    const ChartGroupExtent& Extent() const;

private:
    bool HasSeries(int series) const { return series >= 1 && series <= NumSeries(); }
    bool HasPoint(int series, int point) const
    {
        return HasSeries(series) && point >= 1 && point <= m_capacity;
    }
    ChartStyle* StyleAt(int n);
    void PointsChanged(int lowestPoint);
    void LayoutChanged();
    void SeriesChanged();
    void AppearanceChanged();

    ChartControl& m_chart;
    int m_number;
    std::vector<double> m_x;
    std::vector<ChartSeriesValues> m_values;
    std::vector<ChartDisplay> m_display;
    int m_capacity = 0;
    int m_last = 0;
    QStringList m_labels;
    std::vector<ChartStyle> m_styles;
    mutable ChartGroupExtent m_extent;
};
