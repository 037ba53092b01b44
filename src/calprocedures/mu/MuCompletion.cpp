/*
 * Reduces the curves to their largest tail share, then tests it and the range against the
 * thresholds.
 */
#include "calprocedures/mu/MuCompletion.h"

#include "calprocedures/mu/MuCurveMath.h"

#include <algorithm>

float LargestTailShare(std::span<const MuCurve> curves, int points)
{
    // Starting at 0 covers an empty list and negative slopes.
    float largest = 0;
    for (const MuCurve& curve : curves)
        largest = std::max(largest, TailSlope(curve, points));
    return largest;
}

bool MuCurvesComplete(float calRange, float largestTailShare, const CalThresholds& thresholds)
{
    return calRange > thresholds.MuMinTotalRange && largestTailShare < thresholds.MuMaxTailSlope;
}
