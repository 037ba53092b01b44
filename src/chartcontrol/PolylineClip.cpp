/*
 * Cuts a polyline into the pieces inside a rectangle. ClipSegment trims one segment at a time, and
 * ClipPolyline strings the results together for as long as each begins where the last one ended. A
 * miss, a gap or an exit ends the current piece.
 */
#include "chartcontrol/PolylineClip.h"

#include <QLineF>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Liang-Barsky: the part of the segment a-b within the rectangle, if any.
std::optional<QLineF> ClipSegment(const QPointF& a, const QPointF& b, const QRectF& clip)
{
    const QPointF d = b - a;
    double t0 = 0;
    double t1 = 1;
    // One entry per edge: with negative p the segment heads inwards across it and may raise t0,
    // with positive p outwards and may lower t1. From x = -5 to 15 within 0 .. 10, t0 becomes 0.25
    // and t1 0.75, which keeps 0 .. 10.
    const double p[4] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[4] = {a.x() - clip.left(), clip.right() - a.x(), a.y() - clip.top(),
                         clip.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: there is no crossing to divide out, and the segment lies wholly
        // on one side of it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    // Ends that need no cut stay exactly as given, so the next segment joins.
    return QLineF(t0 == 0 ? a : a + d * t0, t1 == 1 ? b : a + d * t1);
}

} // namespace

QList<QPolygonF> ClipPolyline(const QPolygonF& line, const QRectF& clip)
{
    QList<QPolygonF> parts;
    if (line.size() == 1 && clip.contains(line.first()))
        parts.append(line);
    QPolygonF current;
    const auto finish = [&] {
        if (!current.isEmpty())
            parts.append(std::exchange(current, {}));
    };
    for (qsizetype i = 1; i < line.size(); ++i) {
        const std::optional<QLineF> kept = ClipSegment(line[i - 1], line[i], clip);
        if (!kept) {
            finish();
            continue;
        }
        if (!current.isEmpty() && current.last() != kept->p1())
            finish();
        if (current.isEmpty())
            current << kept->p1();
        current << kept->p2();
        if (kept->p2() != line[i]) // it left the rectangle
            finish();
    }
    finish();
    return parts;
}
