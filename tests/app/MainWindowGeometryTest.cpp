// Where a main window opens: wholly on the screen's area, also beside a
// window tiled at the screen's right or bottom.

#include "app/forms/MainWindowGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(MainWindowGeometryTest, AWindowIsMovedAndShrunkIntoTheArea)
{
    const QRect area(0, 30, 1000, 700);
    struct Case {
        const char* what;
        QRect window;
        QRect placed;
    };
    const Case cases[] = {
        {"inside stays", {100, 100, 400, 300}, {100, 100, 400, 300}},
        {"beside a window at the right", {520, 60, 800, 560}, {200, 60, 800, 560}},
        {"beside a window at the bottom", {40, 400, 800, 560}, {40, 170, 800, 560}},
        {"above and left of the area", {-50, 0, 400, 300}, {0, 30, 400, 300}},
        {"larger than the area", {10, 40, 1200, 900}, {0, 30, 1000, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitIntoArea(c.window, area), c.placed);
    }
}

} // namespace
