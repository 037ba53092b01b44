#include "calview/forms/CalCompareForm.h"

#include "util/FileDialogs.h"
#include "util/Guarded.h"
#include "util/RememberedFolders.h"
#include "util/UserServices.h"
#include "util/forms/CentreOverOwner.h"
#include "util/forms/FormMetrics.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {

QPushButton* NewCompareButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

CalCompareForm::CalCompareForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("CalCompareForm"));
    setWindowTitle(QStringLiteral("Compare Calibrations"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);

    m_grid = new QTableWidget(0, CalCompareColumns, this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setMinimumSectionSize(TextLines(m_grid, 1));
    m_grid->verticalHeader()->setDefaultSectionSize(TextLines(m_grid, 1.35));
    QHeaderView* header = m_grid->horizontalHeader();
    // The heading row is three rows high, so that a long file name can wrap.
    header->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignBottom | Qt::Alignment(Qt::TextWordWrap));
    header->setFixedHeight(3 * m_grid->verticalHeader()->defaultSectionSize());
    header->setSectionResizeMode(QHeaderView::Fixed);
    // Every column is as wide as its texts (FitColumns); the value columns
    // share what room is left, and a scroll bar comes when there is none.
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FitColumns();
    // The columns follow the grid's width, which a scroll bar coming or
    // going changes too; the buttons follow once the columns have moved.
    m_grid->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(BuildButtons());

    resize(CharWidths(this, 96), TextLines(this, 30));
    CentreOverOwner(this, owner);
}

QWidget* CalCompareForm::BuildButtons()
{
    auto* row = new QWidget(this);
    m_cal1Button = NewCompareButton(QStringLiteral("Select Cal 1..."), QStringLiteral("Cal1Button"), row);
    m_cal2Button = NewCompareButton(QStringLiteral("Select Cal 2..."), QStringLiteral("Cal2button"), row);
    auto* close = NewCompareButton(QStringLiteral("Close"), QStringLiteral("CancelButton"), row);
    connect(m_cal1Button, &QPushButton::clicked, this,
            Guarded("selecting calibration 1", [this] { SelectFile(1); }));
    connect(m_cal2Button, &QPushButton::clicked, this,
            Guarded("selecting calibration 2", [this] { SelectFile(2); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // The select buttons stand under the columns they fill; the spacers
    // before them follow the columns' widths (PlaceSelectButtons).
    m_beforeCal1 = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_beforeCal2 = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacerItem(m_beforeCal1);
    layout->addWidget(m_cal1Button);
    layout->addSpacerItem(m_beforeCal2);
    layout->addWidget(m_cal2Button);
    layout->addStretch();
    layout->addWidget(close);
    return row;
}

void CalCompareForm::SetCal1(const CalibrationDataClass& calibration)
{
    m_slots.SetCal1(calibration);
}

void CalCompareForm::SetCal2(const CalibrationDataClass& calibration)
{
    m_slots.SetCal2(calibration);
}

void CalCompareForm::ClearCal(int slot)
{
    m_slots.ClearCal(slot);
}

// Filled once as the window appears, not on every activation: a message
// about a failing step activates the window again when it closes.
void CalCompareForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        RunGuarded("filling the calibration comparison", [this] { FillCompareGrid(); });
}

bool CalCompareForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize) {
        QTimer::singleShot(0, this, [this] {
            FitColumns();
            PlaceSelectButtons();
        });
    }
    return QDialog::eventFilter(watched, event);
}

void CalCompareForm::done(int result)
{
    m_slots.Unload();
    QDialog::done(result);
}

void CalCompareForm::FillCompareGrid()
{
    const CalCompareTable table = m_slots.Table();
    m_grid->setUpdatesEnabled(false);
    m_grid->setRowCount(0); // no row, text or shade of the last fill stays
    m_grid->setRowCount(static_cast<int>(table.rows.size()));
    for (int column = 0; column < CalCompareColumns; ++column)
        m_grid->setHorizontalHeaderItem(column, new QTableWidgetItem(table.headings[column]));
    const QBrush shade = palette().button();
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const CalCompareRow& values = table.rows[row];
        for (int column = 0; column < CalCompareColumns; ++column) {
            auto* item = new QTableWidgetItem(values.cells[column]);
            if (values.shaded)
                item->setBackground(shade);
            m_grid->setItem(row, column, item);
        }
    }
    m_grid->setCurrentCell(-1, -1);
    FitColumns();
    m_grid->setUpdatesEnabled(true);
    const QString failures = CalCompareFailureMessage(table.failures);
    if (!failures.isEmpty())
        ShowErrorMessage(failures);
}

void CalCompareForm::SelectFile(int slot)
{
    QString path;
    if (!SelectCalibrationFile(path, this))
        return;
    const OperationResult loaded = m_slots.LoadFile(slot, path);
    ShowResultMessage(loaded);
    if (loaded)
        FillCompareGrid();
}

// The channel and parameter columns as wide as their longest text; the
// value columns as wide as their longest value (the file names in their
// headings wrap), and any width to spare shared among them.
void CalCompareForm::FitColumns()
{
    const QFontMetrics metrics(m_grid->font());
    const int padding = CharWidths(m_grid, 2);
    std::array<int, CalCompareColumns> widths{};
    for (int column = 0; column < CalCompareColumns; ++column) {
        const QTableWidgetItem* heading = m_grid->horizontalHeaderItem(column);
        widths[column] =
            column < ColCal1 && heading ? metrics.horizontalAdvance(heading->text()) : CharWidths(m_grid, 10);
        for (int row = 0; row < m_grid->rowCount(); ++row) {
            if (const QTableWidgetItem* item = m_grid->item(row, column))
                widths[column] = std::max(widths[column], metrics.horizontalAdvance(item->text()));
        }
        widths[column] += padding;
    }
    int used = 0;
    for (const int width : widths)
        used += width;
    const int spare = std::max(0, m_grid->viewport()->width() - used);
    const int valueColumns = CalCompareColumns - ColCal1;
    bool moved = false;
    for (int column = 0; column < CalCompareColumns; ++column) {
        int width = widths[column];
        if (column >= ColCal1)
            width += spare / valueColumns + (column == ColDifference ? spare % valueColumns : 0);
        if (m_grid->columnWidth(column) != width) {
            m_grid->setColumnWidth(column, width);
            moved = true;
        }
    }
    if (moved)
        PlaceSelectButtons();
}

void CalCompareForm::PlaceSelectButtons()
{
    if (!m_grid->isVisible())
        return;
    const QHeaderView* header = m_grid->horizontalHeader();
    const QWidget* row = m_cal1Button->parentWidget();
    auto centreOf = [&](int column) {
        const QPoint inGrid(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 0);
        return row->mapFromGlobal(m_grid->viewport()->mapToGlobal(inGrid)).x();
    };
    const int width1 = m_cal1Button->sizeHint().width();
    const int width2 = m_cal2Button->sizeHint().width();
    // A hidden button takes no room in the row.
    const bool shown1 = !m_cal1Button->isHidden();
    const int left1 = std::max(0, centreOf(ColCal1) - width1 / 2);
    const int end1 = shown1 ? left1 + width1 : 0;
    const int left2 = std::max(end1, centreOf(ColCal2) - width2 / 2);
    const int before1 = shown1 ? left1 : 0;
    const int before2 = left2 - end1;
    if (m_beforeCal1->sizeHint().width() == before1 && m_beforeCal2->sizeHint().width() == before2)
        return;
    m_beforeCal1->changeSize(before1, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_beforeCal2->changeSize(before2, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // Laid out at once: a request left for later was seen to keep the
    // buttons where the columns stood before the scroll bar came.
    row->layout()->invalidate();
    row->layout()->activate();
}
