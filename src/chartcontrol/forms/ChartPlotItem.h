#pragma once
// Draws the series of both chart groups inside the plot area of a Qt Charts
// chart, from the reduced curves of the view (ChartReduction): lines with
// their pattern and width, then symbols. Qt Charts' own series rebuild a
// stroked outline of every line on each change, which costs more than the
// whole frame of a live chart, so the curves are drawn here and Qt Charts
// draws the rest (axes, grid, titles, legend).

#include "chartcontrol/ChartCodes.h"
#include "chartcontrol/ChartReduction.h"

#include <QGraphicsItem>
#include <QHash>
#include <QPixmap>
#include <array>

class ChartControl;
struct ChartStyle;

class ChartPlotItem : public QGraphicsItem {
public:
    ChartPlotItem(const ChartControl& model, const std::array<ChartReduction, 2>& reductions,
                  QGraphicsItem* parent);

    void SetPlotArea(const QRectF& area);
    QRectF boundingRect() const override { return m_area; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void DrawLine(QPainter& painter, const ChartStyle& style, const std::vector<QPointF>& points) const;
    void DrawSymbols(QPainter& painter, const ChartStyle& style, const std::vector<QPointF>& points);
    const QPixmap& Stamp(const ChartStyle& style);

    const ChartControl& m_model;
    const std::array<ChartReduction, 2>& m_reductions;
    QRectF m_area;
    QHash<QString, QPixmap> m_stamps;
};

// Draws one symbol centred on the origin.
void DrawChartSymbol(QPainter& painter, const ChartStyle& style);

// The Qt pen style that draws a line pattern.
Qt::PenStyle ChartPenStyle(ChartLinePattern pattern);
