/*
 * Computes where windows go on a screen area, as plain rectangles; nothing is moved here.
 * ArrangementOrder lists what is to be placed and ArrangementPlaces returns one rectangle per
 * window counted, so the two lists match by index when the count is the size of the first. A
 * cascade steps diagonally, while the other modes fill a grid row by row.
 */
#include "mainwindows/WindowArrangement.h"

#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowSlots.h"

#include <cmath>

ArrangeGridSize ArrangementGrid(int mode, int count)
{
    if (count <= 0)
        return {};
    switch (mode) {
    case ArrangeSideBySide:
        return {1, count};
    case ArrangeTopToBottom:
        return {count, 1};
    default: {
        // Adding 0.5 before the cast rounds the root to the nearest number: 7 windows give 2.65
        // and so 3 rows, and the division below, which rounds up, gives (7 + 2) / 3 = 3 columns.
        // With count at least 1, rows is never 0.
        const int rows = static_cast<int>(std::sqrt(double(count)) + 0.5);
        // Enough columns for every window: with rows rounded from the root,
        // rounding the columns too would leave 7 or 10 windows a place short.
        const int columns = (count + rows - 1) / rows;
        return {rows, columns};
    }
    }
}

namespace {

std::vector<QRect> CascadePlaces(int count, const QRect& screen)
{
    // The room taken by the steps and both margins: 3 windows need 2 * 27 + 2 * 4 = 62 pixels, so
    // the last one still ends 4 pixels inside the area.
    const int shrink = (count - 1) * CascadeStep + 2 * ArrangeGap;
    const QSize size(screen.width() - shrink, screen.height() - shrink);
    std::vector<QRect> places;
    for (int k = 0; k < count; ++k) {
        const QPoint offset(k * CascadeStep + ArrangeGap, k * CascadeStep + ArrangeGap);
        places.emplace_back(screen.topLeft() + offset, size);
    }
    return places;
}

std::vector<QRect> TiledPlaces(int mode, int count, const QRect& screen)
{
    const ArrangeGridSize grid = ArrangementGrid(mode, count);
    // Rounded down, so the last row and column end on the screen.
    const int width = (screen.width() - (grid.Columns + 1) * ArrangeGap) / grid.Columns;
    // There is one gap more than there are rows, for the outer edges: 2 rows in 1000 pixels get
    // (1000 - 12) / 2 = 494 each.
    const int height = (screen.height() - (grid.Rows + 1) * ArrangeGap) / grid.Rows;
    std::vector<QRect> places;
    for (int k = 0; k < count; ++k) {
        const int row = k / grid.Columns;
        const int column = k - grid.Columns * row;
        const QPoint offset(column * (width + ArrangeGap) + ArrangeGap,
                            row * (height + ArrangeGap) + ArrangeGap);
        places.emplace_back(screen.topLeft() + offset, QSize(width, height));
    }
    return places;
}

} // namespace

std::vector<QRect> ArrangementPlaces(int mode, int count, const QRect& screen)
{
    // Must come before the tiling: the grid for no windows has 0 columns and 0 rows, and the sizes
    // are divided by both.
    if (count <= 0)
        return {};
    if (mode == ArrangeCascade)
        return CascadePlaces(count, screen);
    return TiledPlaces(mode, count, screen);
}

std::vector<ArrangedWindow> ArrangementOrder()
{
    std::vector<ArrangedWindow> order;
    for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
        if (!WindowInUse(slot))
            continue;
        order.push_back({slot, false});
        if (Window(slot).HasSpectrumWindow())
            order.push_back({slot, true});
    }
    return order;
}
