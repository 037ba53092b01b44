#pragma once
// Cutting a curve to the plot area by its geometry, for painters that do not
// clip (an SVG picture writes every line whole, so a trace beyond the axes
// would run past the frame).

#include <QList>
#include <QPolygonF>
#include <QRectF>

// The parts of an open polyline that lie within the rectangle, in order, each
// cut where it crosses the rectangle's edge. A part that leaves and comes back
// is two parts; a point on the edge counts as inside.
QList<QPolygonF> ClipPolyline(const QPolygonF& line, const QRectF& clip);
