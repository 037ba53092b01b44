// Tiling and cascading the windows: every window gets a place on the screen,
// a spectrum window the place after its main window.

#include "mainwindows/WindowArrangement.h"

#include "FakeMainWindows.h"
#include "support/FakeSerialLink.h"

#include <gtest/gtest.h>

namespace {

// Checks the geometry of tiling and cascading on fixed rectangles, then the order in which open
// windows are handed their places. A mode and a window count give a grid, and the grid and a
// screen area give one rectangle per window. The geometry tests need no window at all. The last
// test opens fake windows and reads the order and the two window counts from the shared slots.
const QRect Screen(0, 0, 1280, 1000);

TEST(WindowArrangementTest, TheGridIsNearSquare)
{
    // The columns are the square root of the count rounded up, and the rows are as many as the
    // count then needs. For 5 windows that is 3 columns and 2 rows, which leaves one cell empty.
    struct Case {
        int count, rows, columns;
    };
    const Case cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 2, 2}, {4, 2, 2},  {5, 2, 3},  {6, 2, 3},
                          {7, 3, 3}, {8, 3, 3}, {9, 3, 3}, {10, 3, 4}, {11, 3, 4}, {12, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const ArrangeGridSize grid = ArrangementGrid(ArrangeGrid, c.count);
        EXPECT_EQ(grid.Rows, c.rows);
        EXPECT_EQ(grid.Columns, c.columns);
    }
    EXPECT_EQ(ArrangementGrid(ArrangeSideBySide, 4).Columns, 4);
    EXPECT_EQ(ArrangementGrid(ArrangeTopToBottom, 4).Rows, 4);
}

TEST(WindowArrangementTest, EveryWindowFitsOnTheScreenWithoutOverlapForAnyCount)
{
    for (const int mode : {ArrangeGrid, ArrangeSideBySide, ArrangeTopToBottom}) {
        for (int count = 1; count <= 12; ++count) {
            SCOPED_TRACE(QStringLiteral("mode %1, %2 windows").arg(mode).arg(count).toStdString());
            const std::vector<QRect> places = ArrangementPlaces(mode, count, Screen);
            // The loops below run over the returned list, so an empty or short list would pass
            // them unnoticed without this check.
            ASSERT_EQ(places.size(), size_t(count));
            for (size_t i = 0; i < places.size(); ++i) {
                EXPECT_TRUE(Screen.contains(places[i])) << i;
                // Starting below i compares each pair once and never a rectangle with itself.
                for (size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(places[i].intersects(places[j])) << i << " and " << j;
            }
        }
    }
}

TEST(WindowArrangementTest, TheThirdOfThreeWindowsStartsTheSecondRow)
{
    const std::vector<QRect> places = ArrangementPlaces(ArrangeGrid, 3, Screen);
    // Two columns need three gaps: left edge, middle and right edge. The division drops a
    // remainder, so a spare pixel stays unused at the far edge.
    const int width = (1280 - 3 * ArrangeGap) / 2;
    const int height = (1000 - 3 * ArrangeGap) / 2;
    EXPECT_EQ(places[0], QRect(ArrangeGap, ArrangeGap, width, height));
    EXPECT_EQ(places[1], QRect(2 * ArrangeGap + width, ArrangeGap, width, height));
    EXPECT_EQ(places[2], QRect(ArrangeGap, 2 * ArrangeGap + height, width, height));
}

TEST(WindowArrangementTest, ACascadeStepsEachWindowDownAndRight)
{
    const QRect screen(100, 50, 1280, 1000); // a screen area that does not start at the corner
    const std::vector<QRect> places = ArrangementPlaces(ArrangeCascade, 3, screen);
    // All three windows share one size, reduced by the two steps that the last one is shifted. For
    // k = 2 the right edge then lies exactly ArrangeGap inside the screen.
    const QSize size(1280 - 2 * CascadeStep - 2 * ArrangeGap, 1000 - 2 * CascadeStep - 2 * ArrangeGap);
    for (int k = 0; k < 3; ++k) {
        const int offset = k * CascadeStep + ArrangeGap;
        EXPECT_EQ(places[size_t(k)], QRect(QPoint(100 + offset, 50 + offset), size)) << k;
        EXPECT_TRUE(screen.contains(places[size_t(k)]));
    }
}

TEST(WindowArrangementTest, NoWindowNoPlace)
{
    EXPECT_TRUE(ArrangementPlaces(ArrangeGrid, 0, Screen).empty());
    EXPECT_TRUE(ArrangementPlaces(ArrangeCascade, 0, Screen).empty());
}

TEST(WindowArrangementTest, ASpectrumWindowTakesThePlaceAfterItsMainWindow)
{
    ScopedFakeSerialLinks links;
    FakeMainWindows windows;
    windows.Open(0);
    windows.Open(1);
    windows.Open(4);
    QObject spectrum;
    // A plain QObject will do, as the order only asks whether a spectrum window is there.
    Window(1).Companions.Spectrum = &spectrum;
    const std::vector<ArrangedWindow> order = ArrangementOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0].Slot, 0);
    EXPECT_EQ(order[1].Slot, 1);
    EXPECT_FALSE(order[1].Spectrum);
    EXPECT_EQ(order[2].Slot, 1);
    EXPECT_TRUE(order[2].Spectrum);
    EXPECT_EQ(order[3].Slot, 4);
    // The spectrum window counts as a graph window but not as an open window, hence 4 against 3.
    EXPECT_EQ(CountGraphWindows(), 4);
    EXPECT_EQ(CountOpenWindows(), 3);
}

} // namespace
