/*
 * Builds the table widgets that show calibration numbers, and reads, writes, colours and merges
 * their cells. A grid is made first, its fixed texts are filled in next, and only then is its
 * width fitted, because the fitting measures what the cells hold at that moment. Writing or
 * colouring a cell makes its item on demand, while reading makes none. Nothing is kept here
 * between calls: all state lives in the table passed in.
 */
#include "calprocedures/forms/CalGrid.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

namespace {

// Row 0 is the header; the table's own rows start at 1.
int TableRow(int row)
{
    // Row 1 becomes 0 and row 6 becomes 5. The heading row would become -1, which is no table row,
    // so callers start at 1.
    return row - 1;
}

} // namespace

QTableWidget* MakeCalGrid(const CalGridLayout& layout, const QString& name, bool withScrollBar,
                          QWidget* parent)
{
    // The layout counts its heading row, so a layout of 7 rows gives a table of 6.
    auto* grid = new QTableWidget(layout.rows - 1, int(layout.headings.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(layout.headings);
    grid->verticalHeader()->hide();
    // Rows as high as a line of text, as a grid of numbers reads best.
    const int rowHeight = grid->fontMetrics().height() + 6;
    grid->verticalHeader()->setMinimumSectionSize(rowHeight);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->horizontalHeader()->setMinimumSectionSize(
        grid->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(withScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    for (int row = 1; row < layout.rows; ++row) {
        for (int column = 0; column < grid->columnCount(); ++column)
            CalGridCell(grid, row, column)->setTextAlignment(Qt::AlignCenter);
        // The channel column takes the button colour. ClearGridUnfixedCells starts at column 1 and
        // so leaves it alone.
        CalGridCell(grid, row, 0)->setBackground(grid->palette().button());
    }
    // The frame is counted twice, for top and bottom. With 6 rows of 20 pixels, a grid without a
    // scroll bar is fixed at this height plus 120.
    const int headingHeight = grid->horizontalHeader()->sizeHint().height() + 2 * grid->frameWidth();
    if (!withScrollBar) {
        // As high as its rows: every channel shows at once.
        grid->setFixedHeight(headingHeight + grid->rowCount() * rowHeight);
    } else {
        // Two channels at once; the rest scroll.
        grid->setMinimumHeight(headingHeight + std::min(grid->rowCount(), 10) * rowHeight);
    }
    return grid;
}

void FitCalGridWidth(QTableWidget* grid)
{
    QHeaderView* header = grid->horizontalHeader();
    int width = 2 * grid->frameWidth();
    for (int column = 0; column < grid->columnCount(); ++column) {
        // Measured before the columns are set to stretch below: a stretched column takes its size
        // from the grid's width, not from its texts. One digit's width is added per column as
        // breathing space.
        grid->resizeColumnToContents(column);
        width += header->sectionSize(column) + grid->fontMetrics().horizontalAdvance(u'0');
    }
    if (grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    grid->setMinimumWidth(width);
    // The channel names keep their width; the spare width is shared by the
    // other columns.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

QTableWidgetItem* CalGridCell(QTableWidget* grid, int row, int column)
{
    QTableWidgetItem* item = grid->item(TableRow(row), column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        // The table owns the item from here on.
        grid->setItem(TableRow(row), column, item);
    }
    return item;
}

void SetCalGridText(QTableWidget* grid, int row, int column, const QString& text)
{
    CalGridCell(grid, row, column)->setText(text);
}

QString CalGridText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(TableRow(row), column);
    return item ? item->text() : QString();
}

void SetCalGridColors(QTableWidget* grid, int row, int column, const QColor& back, const QColor& text)
{
    QTableWidgetItem* item = CalGridCell(grid, row, column);
    item->setBackground(back);
    item->setForeground(text);
}

void ClearGridUnfixedCells(QTableWidget* grid)
{
    for (int row = 1; row <= grid->rowCount(); ++row) {
        for (int column = 1; column < grid->columnCount(); ++column) {
            SetCalGridText(grid, row, column, QString());
            SetCalGridColors(grid, row, column, Qt::white, Qt::black);
        }
    }
}

void MergeEqualCells(QTableWidget* grid, int column)
{
    // This drops the spans of the whole table, so merging a second column undoes the first.
    grid->clearSpans();
    int first = 1;
    // The loop goes one row past the end to close the last run. For A, A, B in rows 1 to 3, row 3
    // ends the first run and merges two cells; row 4 ends the run of B, which is a single cell and
    // needs no span.
    for (int row = 2; row <= grid->rowCount() + 1; ++row) {
        const bool runEnds =
            row > grid->rowCount() || CalGridText(grid, row, column) != CalGridText(grid, first, column);
        if (!runEnds)
            continue;
        if (row - first > 1)
            grid->setSpan(TableRow(first), column, row - first, 1);
        first = row;
    }
}
