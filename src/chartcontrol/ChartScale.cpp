/*
 * Picks number spacings of 1, 2 or 5 times a power of ten and, from them, the bounds of an axis.
 * AutomaticRange starts from the data or fixed bounds, asks AxisStep for a spacing, rounds
 * outwards with ChartStep and repeats while the wider range changes the spacing. A spacing stays a
 * mantissa and an exponent rather than one double, so that its multiples pick up as little
 * rounding as possible.
 */
#include "chartcontrol/ChartScale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxIntervals = 8;

double PowerOfTen(int exponent)
{
    // Powers of ten up to 1e22 are exact as doubles, which pow need not deliver.
    static const double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (exponent >= 0 && exponent <= 22)
        return exact[exponent];
    return std::pow(10.0, exponent);
}

// The multiple index of value / step: a quotient within rounding noise of a
// whole number counts as that number, so 0.3 / 0.1 is 3 and not 2.9999...
double Quotient(double value, double step, bool up)
{
    const double q = value / step;
    const double nearest = std::round(q);
    if (std::abs(q - nearest) <= 1e-6)
        return nearest;
    return up ? std::ceil(q) : std::floor(q);
}

double Spread(double value)
{
    return value == 0 ? 1.0 : std::abs(value) / 10;
}

} // namespace

double ChartStep::Value() const
{
    return Times(1);
}

double ChartStep::Times(double k) const
{
    const double digits = k * mantissa;
    // A step of 0.1 is itself rounded, so it is not multiplied: 3 * 0.1 gives 0.30000000000000004,
    // while 3 / 10 gives 0.3.
    return exponent >= 0 ? digits * PowerOfTen(exponent) : digits / PowerOfTen(-exponent);
}

double ChartStep::Floor(double value) const
{
    return Times(Quotient(value, Value(), false));
}

double ChartStep::Ceil(double value) const
{
    return Times(Quotient(value, Value(), true));
}

ChartStep NiceStep(double range)
{
    // Written as !(range > 0) so that NaN takes the fallback too; a test for <= 0 would let it
    // through.
    if (!(range > 0) || !std::isfinite(range))
        range = !(range > 0) ? 1.0 : 2 * ChartValueLimit;
    const double target = range / MaxIntervals;
    int exponent = int(std::floor(std::log10(target)));
    double fraction = target / PowerOfTen(exponent);
    // log10 may land just below a power of ten.
    if (fraction >= 10 * (1 - 1e-12)) {
        ++exponent;
        fraction /= 10;
    }
    constexpr double slack = 1 + 1e-9;
    ChartStep step;
    step.exponent = exponent;
    if (fraction <= 1 * slack)
        step.mantissa = 1;
    else if (fraction <= 2 * slack)
        step.mantissa = 2;
    else if (fraction <= 5 * slack)
        step.mantissa = 5;
    else {
        // Above 5 the next step is 10: a range of 60 has a target of 7.5 and gets step 10, thus 6
        // intervals.
        step.mantissa = 1;
        step.exponent = exponent + 1;
    }
    return step;
}

ChartStep AxisStep(double min, double max)
{
    const ChartRange drawn = DrawingRange(min, max);
    // Halves first, so that -1E300 .. 1E300 does not overflow.
    return NiceStep(2 * (drawn.max / 2 - drawn.min / 2));
}

ChartRange AutomaticRange(double lo, double hi, bool minAutomatic, double minValue, bool maxAutomatic,
                          double maxValue)
{
    double min = minAutomatic ? lo : minValue;
    double max = maxAutomatic ? hi : maxValue;
    // Two fixed bounds come back as given, even crossed or equal; DrawingRange deals with that.
    if (!minAutomatic && !maxAutomatic)
        return {min, max};
    if (min > max) {
        if (!minAutomatic)
            max = min;
        else if (!maxAutomatic)
            min = max;
        else
            std::swap(min, max);
    }
    if (min == max) {
        const double spread = Spread(min);
        if (minAutomatic)
            min -= spread;
        if (maxAutomatic)
            max += spread;
    }
    ChartStep step = AxisStep(min, max);
    ChartRange result{min, max};
    // Each pass rounds the starting bounds again, not the last result. For 0.5 .. 8.5 step 1 gives
    // 0 .. 9, whose spacing is 2; step 2 gives 0 .. 10, still 2, and the loop ends. The pass limit
    // ends it even if the step does not settle.
    for (int pass = 0; pass < 4; ++pass) {
        result.min = minAutomatic ? step.Floor(min) : min;
        result.max = maxAutomatic ? step.Ceil(max) : max;
        const ChartStep widened = AxisStep(result.min, result.max);
        if (widened.mantissa == step.mantissa && widened.exponent == step.exponent)
            break;
        step = widened;
    }
    result.min = std::clamp(result.min, -ChartValueLimit, ChartValueLimit);
    result.max = std::clamp(result.max, -ChartValueLimit, ChartValueLimit);
    return result;
}

ChartRange DrawingRange(double min, double max)
{
    if (min > max)
        std::swap(min, max);
    if (min == max) {
        const double spread = Spread(min);
        return {min - spread, max + spread};
    }
    return {min, max};
}
