#pragma once
// Where data values land in the plot area, for one chart group: its X and its
// value axis (Y for group 1, Y2 for group 2). Upright, X runs from left to
// right and the value axis from bottom to top; turned, X runs from bottom to
// top and the value axis from left to right. A reversed axis runs the other
// way. "Along" is the pixel distance from the start of the X axis, "across"
// from the start of the value axis.

#include <QPointF>
#include <QRectF>

struct ChartMapping {
    QRectF plot;
    double xLo = 0, xHi = 1; // drawing range, increasing
    bool xReversed = false;
    double yLo = 0, yHi = 1;
    bool yReversed = false;
    bool turned = false;

    double AlongLength() const { return turned ? plot.height() : plot.width(); }
    double AcrossLength() const { return turned ? plot.width() : plot.height(); }

    // along = alongScale * x + alongOffset, across likewise from the value.
    double AlongScale() const;
    double AlongOffset() const;
    double AcrossScale() const;
    double AcrossOffset() const;

    QPointF AlongAcrossToPixel(double along, double across) const
    {
        return turned ? QPointF(plot.left() + across, plot.bottom() - along)
                      : QPointF(plot.left() + along, plot.bottom() - across);
    }

    QPointF ToPixel(double x, double y) const;
    QPointF ToData(const QPointF& pixel) const;

    bool operator==(const ChartMapping&) const = default;
};
