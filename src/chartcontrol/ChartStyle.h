#pragma once
// The look of one series: its connecting line and its symbols.

#include "chartcontrol/ChartCodes.h"

#include <QColor>

struct ChartStyle {
    ChartLinePattern linePattern = ChartLinePattern::Solid;
    QColor lineColor;
    int lineWidth = 1; // pixels; 0 draws no line
    ChartSymbolShape symbolShape = ChartSymbolShape::Circle;
    int symbolSize = 5; // pixels across; 0 hides the symbols
    QColor symbolColor;

    bool operator==(const ChartStyle&) const = default;
};

// Widths and sizes are kept within 0 .. this many pixels.
constexpr int ChartMaxStylePixels = 100;

// The style a series has until the program sets one: solid lines and circles,
// each series in its own colour (line and symbols alike).
ChartStyle DefaultChartStyle(int series);
