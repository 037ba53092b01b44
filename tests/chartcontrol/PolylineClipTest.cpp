/*
 * Runs a table of lines through ClipPolyline with a 10 by 10 square as the area and compares the
 * pieces that come back, in the order the line passes through them.
 */
#include "chartcontrol/PolylineClip.h"

#include <gtest/gtest.h>

namespace {

TEST(PolylineClipTest, KeepsWhatLiesInsideAndCutsAtTheEdge)
{
    const QRectF area(0, 0, 10, 10);
    const struct {
        const char* what;
        QPolygonF line;
        // An empty list stands for a line with nothing inside. Cut points follow by interpolation:
        // from {1, 5} to {5, 15} the edge y = 10 is met halfway, at x = 3.
        QList<QPolygonF> parts;
    } cases[] = {
        {"inside", QPolygonF({{1, 1}, {5, 5}, {9, 2}}), {QPolygonF({{1, 1}, {5, 5}, {9, 2}})}},
        {"outside", QPolygonF({{-5, 1}, {-1, 20}, {15, 20}}), {}},
        {"leaves at the top", QPolygonF({{2, 5}, {2, -5}}), {QPolygonF({{2, 5}, {2, 0}})}},
        {"enters from the left", QPolygonF({{-4, 4}, {4, 4}, {6, 6}}), {QPolygonF({{0, 4}, {4, 4}, {6, 6}})}},
        {"leaves and comes back",
         QPolygonF({{1, 5}, {5, 15}, {9, 5}}),
         {QPolygonF({{1, 5}, {3, 10}}), QPolygonF({{7, 10}, {9, 5}})}},
        {"passes straight through", QPolygonF({{-2, 5}, {12, 5}}), {QPolygonF({{0, 5}, {10, 5}})}},
        {"one point inside", QPolygonF({{3, 3}}), {QPolygonF({{3, 3}})}},
        {"on the edge", QPolygonF({{0, 0}, {10, 0}}), {QPolygonF({{0, 0}, {10, 0}})}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClipPolyline(c.line, area), c.parts) << c.what;
}

} // namespace
