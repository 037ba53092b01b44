#pragma once
// Laying the main windows out over the screen. Every main window in slot
// order takes the next place, and a window's spectrum window the place after
// it. Places are outer window rectangles (frame included) on the screen's
// available area.
//
//   Grid            Cascade          Side by side      Top to bottom
//   +--+--+         +-----+          +-+-+-+           +-----+
//   |0 |1 |         |+-----+         |0|1|2|           |  0  |
//   +--+--+         ||+-----+        | | | |           +-----+
//   |2 |  |          ||  2  |        +-+-+-+           |  1  |
//   +--+--+                                            +-----+

#include <QRect>
#include <vector>

enum ArrangeMode : int {
    ArrangeGrid = 0,        // "&Tile Graphs": a near-square grid
    ArrangeCascade = 1,     // "&Stack Graphs"
    ArrangeSideBySide = 2,  // "Tile Graphs Side by Side"
    ArrangeTopToBottom = 3, // "Tile Graphs Top To Bottom"
};

// The gap between tiled windows and the step between cascaded ones, in
// pixels (60 and 400 twips on a 96 dpi screen).
constexpr int ArrangeGap = 4;
constexpr int CascadeStep = 27;

// Rows and columns of a tiling of count windows. The grid has
// round(sqrt(count)) rows and as many columns as it takes to hold them all.
struct ArrangeGridSize {
    int Rows = 0;
    int Columns = 0;
};
ArrangeGridSize ArrangementGrid(int mode, int count);

// The places of count windows in the given mode on the screen area.
std::vector<QRect> ArrangementPlaces(int mode, int count, const QRect& screen);

// One window to be placed: a main window, or its spectrum window.
struct ArrangedWindow {
    int Slot = 0;
    bool Spectrum = false;
};
// Every window to place, in order: the main windows in use in slot order,
// each followed by its spectrum window when it has one.
std::vector<ArrangedWindow> ArrangementOrder();
