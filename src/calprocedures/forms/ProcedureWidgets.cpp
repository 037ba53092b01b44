/*
 * Makes the widgets the procedure tabs share and keeps a grid just wide enough for its columns.
 * Callers count grid rows with the heading as row 0, and ItemAt turns them into table rows for
 * both text and tone. Text that outgrows its column widens it, and FitGridWidth then widens the
 * whole grid. FitGridToRows measures the contents afresh and also sets the height limits and the
 * scroll bar.
 */
#include "calprocedures/forms/ProcedureWidgets.h"

#include "calprocedures/gain/CalGainCode.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace {

// Row 0 of a procedure's grid is its heading row: the grid shows it as the
// horizontal header, so grid row r is table row r - 1.
QTableWidgetItem* ItemAt(QTableWidget* grid, int row, int column)
{
    const int tableRow = row - 1;
    // The heading row and cells outside the grid give null, which SetGridText and SetGridTone take
    // as nothing to do.
    if (tableRow < 0 || tableRow >= grid->rowCount() || column < 0 || column >= grid->columnCount())
        return nullptr;
    QTableWidgetItem* item = grid->item(tableRow, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(tableRow, column, item);
    }
    return item;
}

// The width a cell needs for its text, as the grid's own sizing measures it:
// the text, the item's margins on both sides and the grid line.
int TextCellWidth(const QTableWidget* grid, const QString& text)
{
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const double textWidth = QFontMetricsF(grid->font()).horizontalAdvance(text);
    // With a style margin of 2 and a text 30.2 wide, the cell needs 31 + 2 * 3 + 1 = 38 pixels.
    return int(std::ceil(textWidth)) + 2 * margin + 1;
}

} // namespace

QTableWidget* MakeProcedureGrid(const QString& objectName, const CalGridLayout& layout, QWidget* parent)
{
    const int rows = layout.rows - 1; // the heading row is the table's header
    auto* grid = new QTableWidget(rows, int(layout.headings.size()), parent);
    grid->setObjectName(objectName);
    grid->setHorizontalHeaderLabels(layout.headings);
    grid->verticalHeader()->hide();
    // A number on one line: a cell a pixel short must not break it after its
    // point.
    grid->setWordWrap(false);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 0; column < grid->columnCount(); ++column)
            ItemAt(grid, row, column);
    }
    return grid;
}

void SetGridText(QTableWidget* grid, int row, int column, const QString& text)
{
    QTableWidgetItem* item = ItemAt(grid, row, column);
    if (!item)
        return;
    item->setText(text);
    // Empty text needs no room, so clearing a cell leaves the column as wide as it was.
    if (text.isEmpty())
        return;
    const int needed = TextCellWidth(grid, text);
    if (needed > grid->columnWidth(column)) {
        grid->setColumnWidth(column, needed);
        FitGridWidth(grid);
    }
}

// Reading creates no item: a cell without one, the heading row included, gives an empty string.
QString GridText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row - 1, column);
    return item ? item->text() : QString();
}

void SetGridTone(QTableWidget* grid, int row, int column, CellTone tone)
{
    QTableWidgetItem* item = ItemAt(grid, row, column);
    if (!item)
        return;
    // Plain is a fixed white with black text whatever the palette. Highlight is the one tone that
    // also changes the text colour.
    const QPalette palette = grid->palette();
    QColor back = Qt::white;
    QColor fore = Qt::black;
    switch (tone) {
    case CellTone::Plain:
        break;
    case CellTone::Highlight:
        back = palette.color(QPalette::Highlight);
        fore = palette.color(QPalette::HighlightedText);
        break;
    case CellTone::Face:
        back = palette.color(QPalette::Button);
        break;
    case CellTone::Yellow:
        // The three signal colours come from GainCodeColor, so a toned cell matches the colour of
        // its gain code.
        back = GainCodeColor(GainCodeOK);
        break;
    case CellTone::Green:
        back = GainCodeColor(GainCodeHigh);
        break;
    case CellTone::Red:
        back = GainCodeColor(GainCodeBad);
        break;
    }
    item->setBackground(back);
    item->setForeground(fore);
}

// The first row's height stands for all rows. With 15 visible rows of 65, a row height of 20, a
// header of 24 and a frame of 2, the height may range from 326 to 1326. Call it while the widest
// texts are in the cells, since the columns are sized to what they hold now.
void FitGridToRows(QTableWidget* grid, int visibleRows)
{
    grid->resizeColumnsToContents();
    grid->resizeRowsToContents();
    const int rowHeight = grid->rowCount() > 0 ? grid->rowHeight(0) : grid->fontMetrics().height();
    const int frame = 2 * grid->frameWidth();
    const int header = grid->horizontalHeader()->sizeHint().height();
    const bool scrolls = grid->rowCount() > visibleRows;
    grid->setMinimumHeight(header + frame + rowHeight * std::min(visibleRows, grid->rowCount()));
    grid->setMaximumHeight(header + frame + rowHeight * grid->rowCount());
    // The policy is fixed on or off rather than as needed, and set before FitGridWidth, which adds
    // the bar's width when it is always on.
    grid->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FitGridWidth(grid);
}

// The horizontal scroll bar is off, so a grid narrower than its columns would cut the last ones
// with no way to reach them.
void FitGridWidth(QTableWidget* grid)
{
    int width = 2 * grid->frameWidth();
    for (int column = 0; column < grid->columnCount(); ++column)
        width += grid->columnWidth(column);
    if (grid->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width += grid->verticalScrollBar()->sizeHint().width();
    grid->setFixedWidth(width);
}

QLabel* MakeProcedureMessage(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    // ShowProcedureMessage colours the label through its Window role, which a label paints only
    // when it fills its own background.
    label->setAutoFillBackground(true);
    label->setMargin(4);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    label->setFont(font);
    // Room for three lines is kept from the start, so shorter messages do not change the minimum
    // height.
    label->setMinimumHeight(3 * QFontMetrics(font).height());
    return label;
}

// The label must have a parent: the normal background is the parent's button colour, read again at
// each call, which also removes an earlier alert's red.
void ShowProcedureMessage(QLabel* label, const QString& text, MessageTone tone)
{
    label->setText(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, tone == MessageTone::Alert
                                           ? QColor(0xFF, 0, 0)
                                           : label->parentWidget()->palette().color(QPalette::Button));
    label->setPalette(palette);
}

QPushButton* MakeProcedureButton(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    return button;
}
