/*
 * Draws the toolbar pictures as line art in one ink colour, with no image files. MakeToolIcon asks
 * Picture for one pixmap per size; Picture sets up a transparent pixmap, the scale and the pen,
 * and Draw then strokes the shapes of the chosen icon. Draw relies on that setup: its coordinates
 * are grid units and it sets neither pen nor brush.
 */
#include "app/forms/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Every picture is drawn on a 16 x 16 grid and scaled to the pixmap.
void DrawMagnifier(QPainter& p)
{
    // The lens is centred on (6.25, 6.25), so the strokes from 4 to 8.5 that the zoom icons add
    // sit in its middle. The handle starts just outside the rim.
    p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
}

void Draw(QPainter& p, ToolIcon icon)
{
    switch (icon) {
    case ToolIcon::Open: { // an open folder
        QPainterPath path;
        path.moveTo(1.5, 13.5);
        path.lineTo(1.5, 3.5);
        path.lineTo(6, 3.5);
        path.lineTo(7.5, 5);
        path.lineTo(12.5, 5);
        path.lineTo(12.5, 7);
        p.drawPath(path);
        QPainterPath front;
        front.moveTo(1.5, 13.5);
        front.lineTo(4, 7.5);
        front.lineTo(15, 7.5);
        front.lineTo(12.5, 13.5);
        front.closeSubpath();
        p.drawPath(front);
        break;
    }
    case ToolIcon::Save: // a disk
        p.drawRect(QRectF(2, 2, 12, 12));
        p.drawRect(QRectF(4.5, 2, 7, 4));
        p.drawRect(QRectF(4.5, 9, 7, 5));
        break;
    case ToolIcon::Print: // a printer with a sheet
        p.drawRect(QRectF(4.5, 1.5, 7, 4));
        p.drawRect(QRectF(1.5, 5.5, 13, 6));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        break;
    case ToolIcon::Autoscale: // a frame with arrows into every corner
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        p.drawPolyline(QPolygonF({QPointF(4, 7), QPointF(4, 4), QPointF(7, 4)}));
        p.drawPolyline(QPolygonF({QPointF(9, 12), QPointF(12, 12), QPointF(12, 9)}));
        break;
    case ToolIcon::ZoomIn:
        DrawMagnifier(p);
        p.drawLine(QPointF(4, 6.25), QPointF(8.5, 6.25));
        p.drawLine(QPointF(6.25, 4), QPointF(6.25, 8.5));
        break;
    case ToolIcon::ZoomOut:
        DrawMagnifier(p);
        p.drawLine(QPointF(4, 6.25), QPointF(8.5, 6.25));
        break;
    case ToolIcon::PreviousZoom: // a magnifier with an arrow back
        DrawMagnifier(p);
        p.drawLine(QPointF(4, 6.25), QPointF(8.5, 6.25));
        p.drawPolyline(QPolygonF({QPointF(6, 4.25), QPointF(4, 6.25), QPointF(6, 8.25)}));
        break;
    case ToolIcon::Connect: { // a plug with its cable
        p.drawRect(QRectF(5.5, 5.5, 7, 5));
        p.drawLine(QPointF(12.5, 7), QPointF(15, 7));
        p.drawLine(QPointF(12.5, 9), QPointF(15, 9));
        QPainterPath cable;
        cable.moveTo(5.5, 8);
        cable.cubicTo(2, 8, 4, 14, 1, 14);
        p.drawPath(cable);
        break;
    }
    case ToolIcon::Terminal: // a screen with a prompt
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.drawPolyline(QPolygonF({QPointF(4, 6), QPointF(6.5, 8), QPointF(4, 10)}));
        p.drawLine(QPointF(8, 10.5), QPointF(11.5, 10.5));
        break;
    }
}

QPixmap Picture(ToolIcon icon, const QColor& ink, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Dividing by 16.0 keeps the fraction: a side of 24 gives 1.5, where whole numbers would give
    // 1. The pen scales too, so its width of 1.2 becomes 1.8 pixels at that size.
    p.scale(side / 16.0, side / 16.0);
    QPen pen(ink, 1.2);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Closed shapes stay outlines, and what lies behind them shows through.
    p.setBrush(Qt::NoBrush);
    Draw(p, icon);
    return pixmap;
}

} // namespace

QIcon MakeToolIcon(ToolIcon icon, const QColor& ink)
{
    QIcon made;
    // Each size is drawn afresh from the shapes, so lines stay sharp instead of being resampled
    // from one bitmap.
    for (const int side : {16, 24, 32, 48})
        made.addPixmap(Picture(icon, ink, side));
    return made;
}
