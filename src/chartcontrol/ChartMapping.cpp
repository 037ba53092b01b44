/*
 * Turns data values into chart pixels and back through one linear formula per axis, the scale and
 * offset giving distances from the axis starts that are then laid out upright or turned.
 */
#include "chartcontrol/ChartMapping.h"

namespace {

double Scale(double lo, double hi, bool reversed, double length)
{
    const double scale = length / (hi - lo);
    return reversed ? -scale : scale;
}

double Offset(double lo, double hi, bool reversed, double length)
{
    const double scale = length / (hi - lo);
    // The offset puts the bound at which the axis starts at distance 0. For 10 .. 20 over 100
    // pixels the scale is 10 and the offset -100, so 10 lands at 0; reversed, scale -10 and offset
    // 200 put 20 at 0 and 10 at 100.
    return reversed ? hi * scale : -lo * scale;
}

} // namespace

double ChartMapping::AlongScale() const
{
    return Scale(xLo, xHi, xReversed, AlongLength());
}

double ChartMapping::AlongOffset() const
{
    return Offset(xLo, xHi, xReversed, AlongLength());
}

double ChartMapping::AcrossScale() const
{
    return Scale(yLo, yHi, yReversed, AcrossLength());
}

double ChartMapping::AcrossOffset() const
{
    return Offset(yLo, yHi, yReversed, AcrossLength());
}

QPointF ChartMapping::ToPixel(double x, double y) const
{
    return AlongAcrossToPixel(AlongScale() * x + AlongOffset(), AcrossScale() * y + AcrossOffset());
}

QPointF ChartMapping::ToData(const QPointF& pixel) const
{
    // Undoes AlongAcrossToPixel, so the two must change together.
    const double along = turned ? plot.bottom() - pixel.y() : pixel.x() - plot.left();
    const double across = turned ? pixel.x() - plot.left() : plot.bottom() - pixel.y();
    // An empty plot area (not laid out yet) maps every pixel to the low bounds.
    const double alongScale = AlongScale();
    const double acrossScale = AcrossScale();
    return {alongScale != 0 ? (along - AlongOffset()) / alongScale : xLo,
            acrossScale != 0 ? (across - AcrossOffset()) / acrossScale : yLo};
}
