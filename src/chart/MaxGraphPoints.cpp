#include "chart/MaxGraphPoints.h"

#include <cmath>

int32_t MaxGraphPoints = DefaultMaxGraphPoints;

int32_t ClampMaxGraphPoints(double points)
{
    // Clamped before it becomes an integer, so no text can overflow it.
    if (std::isnan(points) || points < SmallestMaxGraphPoints)
        return SmallestMaxGraphPoints;
    if (points > LargestMaxGraphPoints)
        return LargestMaxGraphPoints;
    return static_cast<int32_t>(std::nearbyint(points));
}
