/*
 * Drops the fraction before checking the range, so with a highest of 10 a value of 10.9 gives 10.
 */
#include "util/SettingInteger.h"

#include <cmath>

std::optional<int32_t> SettingInteger(double value, int32_t lowest, int32_t highest)
{
    const double whole = std::trunc(value);
    // NaN fails both comparisons.
    if (!(whole >= double(lowest) && whole <= double(highest)))
        return std::nullopt;
    return static_cast<int32_t>(whole);
}
