/*
 * Builds the mu tab and serves as the view of MuProcedure. Button clicks and keystrokes in the
 * grid go to the procedure; it answers through the view methods, which find their widgets in
 * m_buttons and m_boxes by MuControl and MuBox. Those two containers are filled by AddButton and
 * AddBox, so the constructor creates all the widgets before it calls the procedure's Load. Actions
 * that may run for long go through the session's host, while Stop goes straight to the procedure.
 */
#include "calprocedures/forms/MuTabForm.h"

#include "calprocedures/dialog/CalSession.h"
#include "calprocedures/forms/ProcedureWidgets.h"
#include "util/ConversionUtils.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The grid's in-place editor: every keystroke reaches the run, which
// evaluates again when a rho changes.
class FloatingTextDelegate : public QStyledItemDelegate {
public:
    // Keeps only a reference: the procedure belongs to the form, the delegate to the grid.
    FloatingTextDelegate(MuProcedure& procedure, QObject* parent)
        : QStyledItemDelegate(parent), m_procedure(procedure)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("FloatingText"));
        editor->setAlignment(Qt::AlignCenter);
        editor->setFrame(false);
        // EditCell counts channel rows from 1 but columns from 0: the rho cell of the first
        // channel, index row 0, is reported as row 1 with its column unchanged.
        const int row = index.row() + 1;
        const int column = index.column();
        // textEdited fires for the user's typing only, not for setText, so filling the editor with
        // the cell's present text does not count as an edit. Row and column are captured by value
        // because the index is not valid beyond this call.
        connect(editor, &QLineEdit::textEdited, editor,
                [this, row, column](const QString& text) { m_procedure.EditCell(row, column, text); });
        return editor;
    }

private:
    MuProcedure& m_procedure;
};

// Adding the box to the layout makes it a child of holder, whatever its parent was. The stretch at
// the end keeps the unit next to the box.
QWidget* WithUnit(QLineEdit* box, const QString& unit, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    layout->addWidget(new QLabel(unit, holder));
    layout->addStretch();
    return holder;
}

} // namespace

MuTabForm::MuTabForm(CalSession& session, QWidget* parent)
    : ProcedureTab(parent), m_session(session), m_procedure(session, *this)
{
    setObjectName(QStringLiteral("MuTab"));
    m_message = MakeProcedureMessage(QStringLiteral("MuMessage"), this);
    m_grid = MakeProcedureGrid(QStringLiteral("MuGrid"), MuGridLayout(session.PrimaryChannelCount), this);
    for (int row = 1; row <= session.PrimaryChannelCount; ++row) {
        for (const int column : {MuProcedure::GainColumn, MuProcedure::RhoColumn}) {
            // The editable flag is added in the gain and rho columns only. A position without an
            // item is passed over.
            if (QTableWidgetItem* item = m_grid->item(row - 1, column))
                item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        // Sized for an evaluation's results, so the grid does not grow later.
        SetGridText(m_grid, row, 2, QStringLiteral("00000.0000"));
        SetGridText(m_grid, row, 3, QStringLiteral("00000.000"));
        SetGridText(m_grid, row, 5, QStringLiteral("0.00E-00"));
    }
    // "Baseline" and "Integral" stand here just for the fit, so the columns have room for these
    // headings too; "Signal" and "Peak" replace them afterwards.
    m_grid->horizontalHeaderItem(2)->setText(QStringLiteral("Baseline"));
    m_grid->horizontalHeaderItem(3)->setText(QStringLiteral("Integral"));
    // With all triggers on, an editable cell opens its editor as soon as it becomes current,
    // without a double click.
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->setFocusPolicy(Qt::StrongFocus);
    // setItemDelegate does not take ownership, so the grid is also made the delegate's parent.
    m_grid->setItemDelegate(new FloatingTextDelegate(m_procedure, m_grid));
    // Must stay between filling and clearing the sample texts, or the columns would be fitted to
    // empty cells.
    FitGridToRows(m_grid, session.PrimaryChannelCount);
    for (int row = 1; row <= session.PrimaryChannelCount; ++row) {
        for (const int column : {2, 3, 5})
            SetGridText(m_grid, row, column, QString());
    }
    m_grid->horizontalHeaderItem(2)->setText(QStringLiteral("Signal"));
    m_grid->horizontalHeaderItem(3)->setText(QStringLiteral("Peak"));

    auto* boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("Start Distance:"),
                  WithUnit(AddBox(MuBox::StartDistance, QStringLiteral("MuStartDistanceBox")),
                           QStringLiteral("cm"), this));
    // The step is in millimetres while both distances are in centimetres: the preset 1.27 is 0.127
    // cm.
    boxes->addRow(QStringLiteral("Distance step:"),
                  WithUnit(AddBox(MuBox::Step, QStringLiteral("MuStepBox")), QStringLiteral("mm"), this));
    boxes->addRow(
        QStringLiteral("Distance:"),
        WithUnit(AddBox(MuBox::Distance, QStringLiteral("MuDistanceBox")), QStringLiteral("cm"), this));
    boxes->addRow(QStringLiteral("Temperature:"),
                  WithUnit(AddBox(MuBox::Temperature, QStringLiteral("TemperatureBox")),
                           QStringLiteral("degrees C"), this));
    m_boxes[MuBox::StartDistance]->setText(DoubleToText(0));
    m_boxes[MuBox::Step]->setText(DoubleToText(1.27));
    m_boxes[MuBox::Distance]->setText(DoubleToText(0));
    // Read-only stops typing but not setText, so SetBoxText can still fill this box.
    m_boxes[MuBox::Temperature]->setReadOnly(true);

    auto* buttons = new QVBoxLayout;
    AddButton(MuControl::StartGains, QStringLiteral("MuStartGainsButton"), QStringLiteral("Start"));
    AddButton(MuControl::FindGains, QStringLiteral("MuFindGainsButton"), QStringLiteral("Find Gains"));
    AddButton(MuControl::Stop, QStringLiteral("MuStopButton"), QStringLiteral("Stop"));
    AddButton(MuControl::StartMu, QStringLiteral("MuStartMuButton"), QStringLiteral("First Step"));
    AddButton(MuControl::Step, QStringLiteral("MuStepButton"), QStringLiteral("Next Step"));
    AddButton(MuControl::Finish, QStringLiteral("MuFinishButton"), QStringLiteral("Finish"));
    auto* load = new QPushButton(QStringLiteral("From File..."), this);
    load->setObjectName(QStringLiteral("MuLoadButton"));
    for (const MuControl control : {MuControl::StartGains, MuControl::FindGains, MuControl::Stop,
                                    MuControl::StartMu, MuControl::Step, MuControl::Finish})
        buttons->addWidget(m_buttons[control]);
    buttons->addWidget(load);
    buttons->addStretch();
    connect(m_buttons[MuControl::StartGains], &QPushButton::clicked, this,
            [this] { m_session.Host().RunProcedure([this] { m_procedure.StartGains(); }); });
    connect(m_buttons[MuControl::FindGains], &QPushButton::clicked, this,
            [this] { m_session.Host().RunProcedure([this] { m_procedure.FindGains(); }); });
    // Stop is not wrapped as a procedure of its own: it has to reach one that is already running
    // and waiting in the event loop.
    connect(m_buttons[MuControl::Stop], &QPushButton::clicked, this, [this] { m_procedure.Stop(); });
    connect(m_buttons[MuControl::StartMu], &QPushButton::clicked, this,
            [this] { m_session.Host().RunProcedure([this] { m_procedure.FirstStep(); }); });
    connect(m_buttons[MuControl::Step], &QPushButton::clicked, this,
            [this] { m_session.Host().RunProcedure([this] { m_procedure.NextStep(); }); });
    connect(m_buttons[MuControl::Finish], &QPushButton::clicked, this,
            [this] { m_session.Host().RunProcedure([this] { m_procedure.Finish(); }); });
    connect(load, &QPushButton::clicked, this,
            [this] { m_session.Host().RunProcedure([this] { m_procedure.LoadFromFile(); }); });
    // Enter after each step takes the next one.
    m_buttons[MuControl::Step]->setAutoDefault(true);

    auto* lower = new QHBoxLayout;
    lower->addLayout(boxes);
    lower->addStretch();
    lower->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_grid, 0, Qt::AlignHCenter);
    layout->addLayout(lower);
    layout->addStretch();
    ShowProcedureMessage(m_message, QString(), MessageTone::Normal);
    // Comes after the boxes, buttons and grid are complete, because the view methods the procedure
    // can call look them up without checking that they exist.
    m_procedure.Load();
    connect(&session.Model, &CalDialogModel::ChannelLayoutChanged, this,
            [this](bool) { m_procedure.ShowChannelNames(); });
}

// Creates the button and files it under its control, which is how the other methods reach it. The
// place in the layout is given by the caller.
QPushButton* MuTabForm::AddButton(MuControl control, const QString& objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    m_buttons[control] = button;
    return button;
}

QLineEdit* MuTabForm::AddBox(MuBox box, const QString& objectName)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    // Room for about eight digits in the form's font.
    edit->setMaximumWidth(8 * fontMetrics().horizontalAdvance(u'0'));
    m_boxes[box] = edit;
    return edit;
}

// A column without a heading item is ignored.
void MuTabForm::SetHeading(int column, const QString& text)
{
    if (QTableWidgetItem* heading = m_grid->horizontalHeaderItem(column))
        heading->setText(text);
}

void MuTabForm::ShowControl(MuControl control, bool visible)
{
    m_buttons[control]->setVisible(visible);
}

void MuTabForm::EnableControl(MuControl control, bool enabled)
{
    m_buttons[control]->setEnabled(enabled);
}

// While the tab is hidden the request is dropped, not kept for later, so the procedure cannot move
// the focus away from another tab.
void MuTabForm::FocusControl(MuControl control)
{
    if (isVisible())
        m_buttons[control]->setFocus();
}

// The box must have been made by AddBox before; the text comes back as typed, unparsed.
QString MuTabForm::BoxText(MuBox box) const
{
    return m_boxes.at(box)->text();
}

void MuTabForm::SetBoxText(MuBox box, const QString& text)
{
    m_boxes[box]->setText(text);
}

// The order matters: the editor is found through the current item, and there is none once the
// current cell is set to -1, -1. Leaving no current cell also keeps the grid from opening an
// editor again until the user picks a cell. Typed text is not lost by this, as each keystroke has
// already gone to EditCell.
void MuTabForm::HideEditor()
{
    m_grid->closePersistentEditor(m_grid->currentItem());
    m_grid->setCurrentCell(-1, -1);
}
