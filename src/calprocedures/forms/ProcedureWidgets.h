#pragma once
// The pieces every procedure tab is made of: its grid, whose cells take the
// tones the procedures give them, and its bordered message label in larger
// type.

#include "calprocedures/ProcedureView.h"
#include "calprocedures/dialog/CalGridLayouts.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

// A read-only grid with the layout's heading row (headings centred) and
// rows, sized to its contents.
QTableWidget* MakeProcedureGrid(const QString& objectName, const CalGridLayout& layout, QWidget* parent);
// A column grows as its texts need, so a value that arrives during a run is
// never cut; it does not shrink when a shorter one follows.
void SetGridText(QTableWidget* grid, int row, int column, const QString& text);
QString GridText(const QTableWidget* grid, int row, int column);
void SetGridTone(QTableWidget* grid, int row, int column, CellTone tone);
// Fits the grid to its columns' contents, showing at least visibleRows rows
// and at most all of them (a scroll bar when they do not all fit).
void FitGridToRows(QTableWidget* grid, int visibleRows);
// Fits the grid's width to its columns as they are now.
void FitGridWidth(QTableWidget* grid);

// The bordered instructions label, its text in larger type and wrapped.
QLabel* MakeProcedureMessage(const QString& objectName, QWidget* parent);
void ShowProcedureMessage(QLabel* label, const QString& text, MessageTone tone);

// A button with its objectName.
QPushButton* MakeProcedureButton(const QString& objectName, const QString& caption, QWidget* parent);
