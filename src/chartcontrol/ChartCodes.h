#pragma once
// The codes the program passes to its chart: line patterns, symbol shapes,
// display states, and the mouse action map (window messages, modifier masks,
// action codes). The numbers are the ones stored in settings and used by the
// callers, so they are fixed.

enum class ChartLinePattern : int {
    None = 1,
    Solid = 2,
    Dashed = 3,
    Dotted = 4,
};

enum class ChartSymbolShape : int {
    Circle = 2,
    Square = 3,
    Triangle = 4,
    Cross = 9,
};

// A series is drawn and counts for the automatic bounds (Show), or neither
// (Exclude).
enum class ChartDisplay : int {
    Show = 1,
    Exclude = 3,
};

enum class ChartAxisId : int {
    X = 0,
    Y = 1,
    Y2 = 2,
};

// Messages of the mouse action map.
namespace ChartMessage {
constexpr int KeyDown = 256;
constexpr int MouseMove = 512;
constexpr int LeftButtonDown = 513;
constexpr int LeftButtonUp = 514;
constexpr int RightButtonDown = 516;
} // namespace ChartMessage

// Modifier masks of the action map: the buttons and keys held when a message
// arrives. An entry matches when every bit of its mask is held.
namespace ChartModifier {
constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int Shift = 4;
constexpr int Control = 8;
constexpr int MiddleButton = 16;
} // namespace ChartModifier

// Action codes of the action map.
namespace ChartAction {
constexpr int ZoomStart = 6;  // start a zoom box at the pointer
constexpr int ZoomUpdate = 7; // drag its corner
constexpr int Cancel = 9;     // drop the zoom box without zooming
constexpr int Reset = 11;     // back to the bounds before the first box zoom
constexpr int ZoomEnd = 12;   // zoom the axes to the box
} // namespace ChartAction

// Key code of Escape in the action map and the key events.
constexpr int ChartKeyEscape = 27;

// Buttons and shift state of the mouse events raised to the owner.
namespace ChartButton {
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 4;
} // namespace ChartButton

namespace ChartShift {
constexpr int Shift = 1;
constexpr int Control = 2;
constexpr int Alt = 4;
} // namespace ChartShift
