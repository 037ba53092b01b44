#pragma once
// The mathematics of the mu curves: the baseline far from the sensor, the
// area above it (which gives mu), the same area attenuated along the light's
// path (which gives the exponent of the sigma correction), and how much of the
// area still lies in the curve's tail (which says when the curves are complete).
//
// Distances are in cm; a segment runs from one point to the next. A curve that
// cannot be evaluated (an overflow on wild values) gives each function's
// failure value, never a NaN or an infinity.

#include "calprocedures/mu/MuCurve.h"
#include "util/InstUtils.h"

// The lowest mean of `window` consecutive ratios, over the windows that start
// at point `window` and end before the last point; 100.0 when that is lower
// (always so for a curve of fewer than 2 x window points).
double CurveBaseline(const MuCurve& curve, int window);

// The area between the curve and the baseline over the segments that start at
// startX or farther, each segment widened for the oblique view of a source and
// receiver `separation` cm apart (the target is seen at an angle up close).
// 0 on failure.
double CurveIntegral(const MuCurve& curve, float startX, double baseline, float separation);

// Source to target to receiver, for a target `distance` cm from the middle of
// a source and a receiver `separation` cm apart.
float TwoWayPathLength(float distance, float separation);

// CurveIntegral over all segments, each weighted by the attenuation exp(-k x
// path / 100) along its two-way path (k in 1/m), summed in single precision.
// 0 on failure.
float AttenuatedCurveIntegral(const MuCurve& curve, double baseline, float separation, float k);

// The exponent of the sigma correction: ln(area / attenuated area) / k, with
// the model's source-receiver separation. 0 when the ratio of the areas is not
// positive or the result is not finite.
float SigmaExponent(const MuCurve& curve, float k, DeviceType model);

// The share of the curve's area that lies in its last `points` points, with a
// fixed separation of 5 cm; 100 for a curve of at most `points` points, 1 when
// the curve has no area.
float TailSlope(const MuCurve& curve, int points);

// The number of tail points for a distance step in mm: about 5 cm of curve
// (40 points when the step is not above 0).
int TailPointCount(double stepMm);
