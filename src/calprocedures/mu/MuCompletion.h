#pragma once
// When the mu curves are complete: the target has gone far enough and no
// channel has a noticeable share of its area left in the tail of its curve.

#include "calprocedures/CalThresholds.h"
#include "calprocedures/mu/MuCurve.h"

#include <span>

// The largest TailSlope over the curves, and at least 0.
float LargestTailShare(std::span<const MuCurve> curves, int points);

// Complete strictly beyond the minimum total range, once the largest tail
// share is strictly below the maximum tail slope.
bool MuCurvesComplete(float calRange, float largestTailShare, const CalThresholds& thresholds);
