#pragma once
// The number spacing and the automatic bounds of an axis. The rules (the tick
// and the graph defaults rely on them):
//
// Number spacing of a range r = |Max - Min|: the smallest step of the form
// 1, 2 or 5 times a power of ten that divides r into at most 8 intervals
// (r = 100 gives 20, r = 0.01 gives 0.002, r = 1 gives 0.2, r = 0.8 gives 0.1).
// A range of zero at value v is taken as v +- |v|/10 (v +- 1 at 0), so the
// spacing is never 0.
//
// Automatic bounds, from the extent lo..hi of the data (the lower and upper
// data limits):
// 1. An automatic Min starts at lo, an automatic Max at hi; a fixed one keeps
//    its value. When the two cross, the automatic one takes the fixed one's
//    value; when they are equal, the automatic ones move |v|/10 (1 at 0) apart.
// 2. An automatic Min is rounded down, an automatic Max up, to a multiple of the
//    number spacing of the range between them; when that widening changes the
//    spacing, the rounding is done again with the new one. So automatic bounds
//    are always multiples of the spacing the axis reports (data 0.3 .. 9.2 give
//    0 .. 10 with spacing 2).
// Multiples of the spacing are the nearest doubles to the decimal numbers
// (0.3, not 0.30000000000000004).

#include <cmath>

struct ChartStep {
    int mantissa = 1; // 1, 2 or 5
    int exponent = 0; // power of ten

    double Value() const;
    // k times the step, as the nearest double to the decimal result.
    double Times(double k) const;
    double Floor(double value) const; // largest multiple <= value
    double Ceil(double value) const;  // smallest multiple >= value
};

// The spacing rule above, for a range r > 0.
ChartStep NiceStep(double range);

// The spacing of an axis from Min to Max (in either order, or equal).
ChartStep AxisStep(double min, double max);

struct ChartRange {
    double min = 0;
    double max = 1;
};

// The bounds the rule above gives. minValue and maxValue are used where the
// bound is fixed.
ChartRange AutomaticRange(double lo, double hi, bool minAutomatic, double minValue, bool maxAutomatic,
                          double maxValue);

// The range to draw Min..Max in: in increasing order, and widened as above
// when the two are equal.
ChartRange DrawingRange(double min, double max);

// Values beyond this magnitude (the not-computable marker 1E+308), infinities
// and NaN are not drawn and do not count for automatic bounds. Bound values are
// kept within it.
constexpr double ChartValueLimit = 1e300;
inline bool IsDrawableValue(double value)
{
    return std::abs(value) <= ChartValueLimit; // false for NaN too
}
