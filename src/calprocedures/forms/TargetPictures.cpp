/*
 * Paints the target pictures with vector shapes on a transparent square pixmap. Each coordinate is
 * a fraction of the side length, so a picture keeps its proportions at any size.
 * TargetPicturePixmap picks the drawing function, and one function draws both arrows by mirroring
 * the head.
 */
#include "calprocedures/forms/TargetPictures.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>

namespace {

void DrawStop(QPainter& painter, double size)
{
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees puts flat sides at the top and bottom. At size 100 the corners
        // lie 48 from the centre, and half the 4 wide outline brings that to 50, the edge.
        const double angle = (22.5 + 45.0 * i) * M_PI / 180.0;
        octagon << QPointF(size / 2 + size * 0.48 * std::cos(angle),
                           size / 2 + size * 0.48 * std::sin(angle));
    }
    painter.setPen(QPen(Qt::white, size * 0.04));
    painter.setBrush(QColor(0xCC, 0, 0));
    painter.drawPolygon(octagon);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawRect(QRectF(size * 0.2, size * 0.42, size * 0.6, size * 0.16));
}

// The sensor's face as a grey bar at the left, and an arrow pointing to it
// (toward) or away from it.
void DrawMove(QPainter& painter, double size, bool toward)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x60, 0x60, 0x60));
    painter.drawRect(QRectF(0, size * 0.1, size * 0.12, size * 0.8));
    // At size 100, toward runs from tail 95 to tip 20 with the head's base at 50; away runs from
    // 20 to 95 with its base at 65.
    const double tail = toward ? size * 0.95 : size * 0.2;
    const double head = toward ? size * 0.2 : size * 0.95;
    const double direction = toward ? 1 : -1;
    QPolygonF arrow;
    arrow << QPointF(head, size / 2) << QPointF(head + direction * size * 0.3, size * 0.25)
          << QPointF(head + direction * size * 0.3, size * 0.4) << QPointF(tail, size * 0.4)
          << QPointF(tail, size * 0.6) << QPointF(head + direction * size * 0.3, size * 0.6)
          << QPointF(head + direction * size * 0.3, size * 0.75);
    painter.setBrush(QColor(0, 0x60, 0xC0));
    painter.drawPolygon(arrow);
}

} // namespace

QPixmap TargetPicturePixmap(TargetPicture picture, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Any other value, TargetPictureNone included, leaves the pixmap fully transparent.
    if (picture == TargetPictureStop)
        DrawStop(painter, size);
    else if (picture == TargetPictureToward || picture == TargetPictureAway)
        DrawMove(painter, size, picture == TargetPictureToward);
    return pixmap;
}
