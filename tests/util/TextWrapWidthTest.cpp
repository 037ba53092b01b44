/*
 * Checks the fitted width of wrapping text, using a made-up height function in place of real text.
 */
#include "util/TextWrapWidth.h"

#include <gtest/gtest.h>

namespace {

// A text of a given area in square pixels that wraps into any width.
auto TextOfArea(int area)
{
    return [area](int width) { return (area + width - 1) / width; };
}

TEST(TextWrapWidthTest, TextKeepsItsDesignedWidthUntilItStandsTallerThanHalfOfIt)
{
    struct Case {
        const char* what;
        int area;
        int expected;
    };
    // For area 60000, the height at width 300 is 200, over 150, so 400 is expected: twice that
    // first height, though at 400 the text stands only 150 tall.
    const Case cases[] = {
        {"one line", 300 * 15, 300},
        {"exactly half as tall as wide", 300 * 150, 300},
        {"taller than half its width: twice its height", 300 * 200, 400},
        {"very long: the widest width", 1000 * 1000, 530},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittedTextWidth(300, 530, TextOfArea(c.area)), c.expected) << c.what;
}

TEST(TextWrapWidthTest, NeverNarrowerThanDesigned)
{
    // The widest width, 200, lies below the designed 300, which wins.
    EXPECT_EQ(FittedTextWidth(300, 200, TextOfArea(1000 * 1000)), 300);
    EXPECT_EQ(FittedTextWidth(300, 530, [](int) { return 0; }), 300);
}

} // namespace
