/*
 * Paints the reduced curves of both chart groups into the plot area, then the frame on top. For
 * each shown series paint draws the line first and the symbols over it, both from pixel points the
 * reductions already hold, so nothing is mapped here. The paint engine decides how: on raster
 * engines symbols are dots, stamps or single drawings depending on size and number, elsewhere they
 * are one path, and for SVG both lines and symbols are cut to the area by geometry.
 */
#include "chartcontrol/forms/ChartPlotItem.h"

#include "chartcontrol/ChartControl.h"
#include "chartcontrol/PolylineClip.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <cmath>

namespace {

// Stamping a ready-made picture is much cheaper than drawing each symbol, but
// only right on a screen or an image; printers and vector files get shapes.
constexpr std::size_t StampAbove = 1000;
// The plot area frame.
const QColor FrameColor(0x50, 0x50, 0x50);

bool IsRaster(const QPainter& painter)
{
    return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
}

// The SVG generator writes what is drawn whole, whatever the clip.
bool IgnoresClip(const QPainter& painter)
{
    return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::SVG;
}

// The outline of a symbol around the origin; a cross is its two strokes.
QPainterPath SymbolPath(const ChartStyle& style)
{
    const double r = style.symbolSize / 2.0;
    QPainterPath path;
    switch (style.symbolShape) {
    case ChartSymbolShape::Square:
        path.addRect(QRectF(-r, -r, 2 * r, 2 * r));
        break;
    case ChartSymbolShape::Triangle:
        // Three corners on a circle of radius r, 120 degrees apart; for size 10 they are (0, -5),
        // (4.33, 2.5) and (-4.33, 2.5). DrawChartSymbol uses the same ones, so screen and print
        // agree.
        path.addPolygon(QPolygonF({{0, -r}, {r * 0.866, r * 0.5}, {-r * 0.866, r * 0.5}}));
        path.closeSubpath();
        break;
    case ChartSymbolShape::Cross:
        path.moveTo(-r, -r);
        path.lineTo(r, r);
        path.moveTo(-r, r);
        path.lineTo(r, -r);
        break;
    default:
        path.addEllipse(QPointF(0, 0), r, r);
        break;
    }
    return path;
}

// On a printer or in a vector file the symbols of a series are one path,
// drawn at once: a page or file holds one shape per series, not one per point.
void DrawSymbolsAsOnePath(QPainter& painter, const ChartStyle& style, const std::vector<QPointF>& points,
                          const QRectF& area)
{
    const QPainterPath symbol = SymbolPath(style);
    QPainterPath all;
    // With the default odd-even rule, the overlap of two neighbouring symbols would be left as a
    // hole.
    all.setFillRule(Qt::WindingFill);
    for (std::size_t i = 0; i < points.size(); ++i)
        if (i == 0 || points[i] != points[i - 1])
            all.addPath(symbol.translated(points[i]));
    // Same width as in DrawChartSymbol, where r / 3 equals size / 6: 2 pixels at size 12, and 1
    // for sizes up to 6.
    const QPen crossPen(style.symbolColor, std::max(1.0, style.symbolSize / 6.0), Qt::SolidLine, Qt::FlatCap);
    if (IgnoresClip(painter)) {
        // Cut to the plot area as a shape: the outline of the crosses' strokes.
        QPainterPath shown;
        if (style.symbolShape == ChartSymbolShape::Cross) {
            QPainterPathStroker stroker(crossPen);
            shown = stroker.createStroke(all);
        } else {
            shown = all;
        }
        QPainterPath frame;
        frame.addRect(area);
        painter.fillPath(shown.intersected(frame), style.symbolColor);
        return;
    }
    if (style.symbolShape == ChartSymbolShape::Cross)
        painter.strokePath(all, crossPen);
    else
        painter.fillPath(all, style.symbolColor);
}

} // namespace

Qt::PenStyle ChartPenStyle(ChartLinePattern pattern)
{
    switch (pattern) {
    case ChartLinePattern::None:
        return Qt::NoPen;
    case ChartLinePattern::Solid:
        return Qt::SolidLine;
    case ChartLinePattern::Dashed:
        return Qt::DashLine;
    case ChartLinePattern::Dotted:
        return Qt::DotLine;
    }
    return Qt::SolidLine;
}

// Draws around the painter's origin, so the caller moves that to the symbol's centre first. Pen
// and brush are left changed.
void DrawChartSymbol(QPainter& painter, const ChartStyle& style)
{
    const double r = style.symbolSize / 2.0;
    switch (style.symbolShape) {
    case ChartSymbolShape::Square:
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.symbolColor);
        painter.drawRect(QRectF(-r, -r, 2 * r, 2 * r));
        break;
    case ChartSymbolShape::Triangle: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.symbolColor);
        const QPointF corners[] = {{0, -r}, {r * 0.866, r * 0.5}, {-r * 0.866, r * 0.5}};
        painter.drawPolygon(corners, 3);
        break;
    }
    case ChartSymbolShape::Cross:
        painter.setPen(QPen(style.symbolColor, std::max(1.0, r / 3), Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QPointF(-r, -r), QPointF(r, r));
        painter.drawLine(QPointF(-r, r), QPointF(r, -r));
        break;
    default: // circles, and any other code
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.symbolColor);
        painter.drawEllipse(QPointF(0, 0), r, r);
        break;
    }
}

ChartPlotItem::ChartPlotItem(const ChartControl& model, const std::array<ChartReduction, 2>& reductions,
                             QGraphicsItem* parent)
    : QGraphicsItem(parent), m_model(model), m_reductions(reductions)
{
}

void ChartPlotItem::SetPlotArea(const QRectF& area)
{
    if (area == m_area)
        return;
    // Qt has to be told before the geometry changes, not after, to keep its scene index right.
    prepareGeometryChange();
    m_area = area;
}

void ChartPlotItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    // Holds back lines and symbols beyond the area; the SVG engine ignores it, hence the cutting
    // in DrawLine and DrawSymbolsAsOnePath.
    painter->setClipRect(m_area);
    for (int g = 1; g <= 2; ++g) {
        const ChartGroup& group = m_model.Group(g);
        const ChartReduction& reduction = m_reductions[std::size_t(g - 1)];
        // Only series numbers known to both are used, as the reduction's count dates from its last
        // Update.
        for (int s = 1; s <= std::min(group.NumSeries(), reduction.NumSeries()); ++s) {
            if (!group.IsShown(s))
                continue;
            const std::vector<QPointF>& points = reduction.Curve(s);
            if (points.empty())
                continue;
            const ChartStyle style = group.Style(s);
            // Sparse curves are smoothed; dense ones are columns of vertical
            // strokes that smoothing would only make slower.
            const double along = m_model.IsTurned() ? m_area.height() : m_area.width();
            // In an area 800 pixels long, a curve of 800 points is still smoothed and one of 801
            // is not.
            painter->setRenderHint(QPainter::Antialiasing, double(points.size()) <= along);
            DrawLine(*painter, style, points);
            DrawSymbols(*painter, style, points);
        }
    }
    painter->setClipping(false);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(FrameColor, 1));
    painter->setBrush(Qt::NoBrush);
    // A 1 pixel pen makes a rectangle one pixel wider and higher than its size, so an area of 200
    // by 100 is framed as 199 by 99 to stay inside it.
    painter->drawRect(m_area.adjusted(0, 0, -1, -1));
    painter->restore();
}

void ChartPlotItem::DrawLine(QPainter& painter, const ChartStyle& style,
                             const std::vector<QPointF>& points) const
{
    if (style.linePattern == ChartLinePattern::None || style.lineWidth <= 0 || points.size() < 2)
        return;
    QPen pen(style.lineColor, style.lineWidth, ChartPenStyle(style.linePattern), Qt::FlatCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (IgnoresClip(painter)) {
        const QPolygonF line(QList<QPointF>(points.begin(), points.end()));
        for (const QPolygonF& part : ClipPolyline(line, m_area))
            painter.drawPolyline(part);
        return;
    }
    painter.drawPolyline(points.data(), int(points.size()));
}

void ChartPlotItem::DrawSymbols(QPainter& painter, const ChartStyle& style,
                                const std::vector<QPointF>& points)
{
    if (style.symbolSize <= 0)
        return;
    // A dot no wider than a solid line of its colour lies under the line's
    // joints: drawing it would change no pixel.
    const bool lineCoversDots = style.linePattern == ChartLinePattern::Solid && points.size() >= 2 &&
                                style.symbolColor == style.lineColor &&
                                (style.symbolSize <= 1 || style.symbolShape == ChartSymbolShape::Circle) &&
                                style.symbolSize <= style.lineWidth;
    // At line width 3, circles of size 3 end here, while squares of that size go on, since their
    // corners can stick out beside the line. A lone point goes on too, having no line to cover it.
    if (lineCoversDots)
        return;
    if (IsRaster(painter) && style.symbolSize <= 2) {
        // At one or two pixels the shape hardly shows, so a square-capped pen draws all points in
        // one call, whatever the shape.
        painter.setPen(QPen(style.symbolColor, style.symbolSize, Qt::SolidLine, Qt::SquareCap));
        painter.drawPoints(points.data(), int(points.size()));
        return;
    }
    if (!IsRaster(painter)) {
        DrawSymbolsAsOnePath(painter, style, points, m_area);
        return;
    }
    if (points.size() > StampAbove) {
        // The reference points into the cache, which a later Stamp call may clear; it holds here
        // because the loop makes none.
        const QPixmap& stamp = Stamp(style);
        // The symbol sits in the middle of the stamp, so half the side is taken off each point:
        // 3.5 pixels for size 5, whose stamp is 7 wide.
        const QPointF centre(stamp.width() / 2.0, stamp.height() / 2.0);
        for (const QPointF& point : points)
            painter.drawPixmap(point - centre, stamp);
        return;
    }
    for (const QPointF& point : points) {
        painter.save();
        painter.translate(point);
        DrawChartSymbol(painter, style);
        painter.restore();
    }
}

const QPixmap& ChartPlotItem::Stamp(const ChartStyle& style)
{
    // The key holds all that DrawChartSymbol reads from the style. Whatever else it comes to read
    // belongs here too, or series of different looks would share a stamp.
    const QString key = QStringLiteral("%1/%2/%3")
                            .arg(int(style.symbolShape))
                            .arg(style.symbolSize)
                            .arg(style.symbolColor.rgba());
    auto found = m_stamps.find(key);
    if (found != m_stamps.end())
        return *found;
    // One spare pixel on each side leaves room for the smoothed edge.
    const int side = style.symbolSize + 2;
    QPixmap stamp(side, side);
    // A new pixmap's contents are undefined until it is filled.
    stamp.fill(Qt::transparent);
    QPainter painter(&stamp);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(side / 2.0, side / 2.0);
    DrawChartSymbol(painter, style);
    painter.end();
    // Clearing comes before the insert, so that the returned reference stays valid. The cache
    // holds at most 65 stamps.
    if (m_stamps.size() > 64)
        m_stamps.clear();
    return *m_stamps.insert(key, stamp);
}
