#pragma once
// The grids of the calibration dialog. Cells are addressed as the procedures
// count them: row 0 is the heading row (the table's header), column 0 the
// channel column, which the user cannot edit.

#include "calprocedures/CalGridLayouts.h"

#include <QColor>

class QTableWidget;
class QTableWidgetItem;
class QWidget;

// A grid with the layout's headings and rows, its columns sharing the width;
// withScrollBar: a vertical scroll bar when the rows do not fit, otherwise
// none and the grid is as high as its rows.
QTableWidget* MakeCalGrid(const CalGridLayout& layout, const QString& name, bool withScrollBar,
                          QWidget* parent);

// Once the fixed cells are filled: the grid is at least as wide as its
// headings and texts, and shares any spare width among its columns.
void FitCalGridWidth(QTableWidget* grid);

// The cell (row from 1, column from 0), made when it is first used.
QTableWidgetItem* CalGridCell(QTableWidget* grid, int row, int column);
void SetCalGridText(QTableWidget* grid, int row, int column, const QString& text);
QString CalGridText(const QTableWidget* grid, int row, int column);
void SetCalGridColors(QTableWidget* grid, int row, int column, const QColor& back, const QColor& text);

// Empties every cell outside the heading row and the channel column, white
// with black text.
void ClearGridUnfixedCells(QTableWidget* grid);

// Merges runs of equal text down the given column into one cell.
void MergeEqualCells(QTableWidget* grid, int column);
