// A number from a hand-edited settings file becomes an integer only when it
// fits; anything else leaves the caller its default.

#include "util/SettingInteger.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(SettingIntegerTest, ANumberBecomesAnIntegerOnlyWithinItsBounds)
{
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int32_t lowest, highest;
        std::optional<int32_t> expected;
    } cases[] = {
        {3, 1, 3, 3},
        {3.9, 1, 3, 3}, // the fraction drops, as a conversion drops it
        {-2.7, -5, 5, -2},
        {0.5, 1, 3, std::nullopt},
        {4, 1, 3, std::nullopt},
        {99999999999, 1, 3, std::nullopt},
        {1e11, INT32_MIN, INT32_MAX, std::nullopt},
        {-1e11, INT32_MIN, INT32_MAX, std::nullopt},
        {2147483647.9, INT32_MIN, INT32_MAX, INT32_MAX},
        {-2147483648.5, INT32_MIN, INT32_MAX, INT32_MIN},
        {2147483648.0, INT32_MIN, INT32_MAX, std::nullopt},
        {Infinity, INT32_MIN, INT32_MAX, std::nullopt},
        {-Infinity, INT32_MIN, INT32_MAX, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), INT32_MIN, INT32_MAX, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SettingInteger(c.value, c.lowest, c.highest), c.expected);
    }
}

} // namespace
