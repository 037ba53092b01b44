/*
 * Holds the visibility parameters in use and estimates a visibility from them, testing the ranges
 * before it divides.
 */
#include "optics/TuroSettings.h"

#include <cmath>

TuroSettings CurrentTuroSettings;
bool TuroEnabled = false;

double ComputeTuroVisibility(double c, const TuroSettings& settings)
{
    // Written so that a NaN anywhere fails its test.
    if (!(settings.CThreshold < 1))
        return VisibilityNotComputed;
    if (!(c > 0) || !(settings.X > 0))
        return VisibilityNotComputed;
    // X = 2.7 and c = 0.5 give 0.993 / 0.5, about 1.99.
    const double visibility = std::log(double(settings.X)) / c;
    return std::isfinite(visibility) ? visibility : VisibilityNotComputed;
}
