/*
 * Lays out the Load/Store page and keeps it in step with the dialog's model, holding no
 * calibration state itself. A button click goes to the dialog under the button's object name, and
 * the dialog picks the action from that name. A tick goes to the model, and the page is then
 * redrawn from whatever the model decided, so the boxes show the model's state and not the user's
 * click. The model must be loaded before the page is built, because the constructor ends by
 * reading its checks and labels.
 */
#include "calprocedures/forms/CalLoadStoreTab.h"

#include "calprocedures/dialog/CalDialogModel.h"
#include "calprocedures/forms/CalMasterForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const char* const CheckToolTip =
    "Check to include newly measured values in revised calibration; uncheck to use baseline";

QLabel* MakeLabelBox(const QString& name, const QString& toolTip, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setToolTip(toolTip);
    // Without this, Qt would guess the format, and a file name that looks like markup would be
    // rendered instead of shown as it is.
    label->setTextFormat(Qt::PlainText);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

} // namespace

CalLoadStoreTab::CalLoadStoreTab(CalMasterForm& dialog, QWidget* parent) : QWidget(parent), m_dialog(dialog)
{
    setObjectName(QStringLiteral("LoadStoreTab"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildBaselineFrame());
    layout->addWidget(BuildNewDataFrame());
    layout->addWidget(BuildRevisedFrame());
    layout->addStretch();
    // Both calls use widgets made by the three frame builders, so they come after them.
    ShowChecks();
    ShowLabels();
}

// The name does double duty: LoadStoreButtonClicked compares it to choose the action, and
// FollowSensor finds the two sensor buttons by it. Renaming a button here without changing those
// places leaves it dead or never greyed out. The button starts as a child of the tab, and the
// frame's layout takes it over when it is added.
QPushButton* CalLoadStoreTab::AddButton(const QString& name, const QString& caption, const QString& toolTip)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    // The name is captured by value, since the caller's temporary string is gone by the time of a
    // click.
    connect(button, &QPushButton::clicked, &m_dialog,
            [this, name] { m_dialog.LoadStoreButtonClicked(name); });
    return button;
}

QWidget* CalLoadStoreTab::BuildBaselineFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Baseline Calibration"), this);
    m_sourceLabel =
        MakeLabelBox(QStringLiteral("SourceFileLabel"),
                     QStringLiteral("File or instrument from which baseline calibration was loaded"), frame);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Source:"), frame), 0, 0);
    // The label spans the three columns that hold the buttons in the row below.
    grid->addWidget(m_sourceLabel, 0, 1, 1, 3);
    grid->addWidget(AddButton(QStringLiteral("GetInstCalButton"), QStringLiteral("From Instrument"),
                              QStringLiteral("Click to load calibration from connected instrument")),
                    1, 1);
    grid->addWidget(AddButton(QStringLiteral("FileFromButton"), QStringLiteral("From File..."),
                              QStringLiteral("Click to select a file as baseline calibration")),
                    1, 2);
    grid->addWidget(AddButton(QStringLiteral("ShowSourceButton"), QStringLiteral("View..."),
                              QStringLiteral("Click to open a window displaying the baseline calibration")),
                    1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    return frame;
}

QWidget* CalLoadStoreTab::BuildNewDataFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("New Calibration Data"), this);
    auto makeCheck = [frame](const QString& name, const QString& caption) {
        auto* box = new QCheckBox(caption, frame);
        box->setObjectName(name);
        box->setToolTip(QString::fromLatin1(CheckToolTip));
        return box;
    };
    m_muCheck = makeCheck(QStringLiteral("MuCheck"), CalDialogModel::CheckCaption(NewDataBox::Mu));
    m_offsetCheck =
        makeCheck(QStringLiteral("OffsetCheck"), CalDialogModel::CheckCaption(NewDataBox::Offset));
    // This caption is a placeholder: ShowChecks replaces it with the model's own before the
    // constructor ends.
    m_gainCheck = makeCheck(QStringLiteral("GainCheck"), QStringLiteral("Gains"));
    ConnectCheck(m_muCheck, int(NewDataBox::Mu));
    ConnectCheck(m_offsetCheck, int(NewDataBox::Offset));
    ConnectCheck(m_gainCheck, int(NewDataBox::Gain));
    m_gainNote = new QLabel(
        QStringLiteral("*Gain data collected, but offsets also required to calculate gains."), frame);
    m_gainNote->setObjectName(QStringLiteral("GainNote"));
    m_gainNote->setWordWrap(true);
    // The tab keeps its size whether the note shows or not.
    QSizePolicy notePolicy = m_gainNote->sizePolicy();
    // The dialog's layout fixes the window to its contents' size, so without this the whole window
    // would jump each time the note came or went.
    notePolicy.setRetainSizeWhenHidden(true);
    m_gainNote->setSizePolicy(notePolicy);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_muCheck);
    boxes->addWidget(m_offsetCheck);
    boxes->addWidget(m_gainCheck);
    boxes->addStretch();
    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(boxes);
    layout->addWidget(m_gainNote);
    return frame;
}

QWidget* CalLoadStoreTab::BuildRevisedFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Revised Calibration"), this);
    m_destLabel = MakeLabelBox(
        QStringLiteral("DestFileLabel"),
        QStringLiteral("Location to which the revised calibration was most recently saved"), frame);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Saved to:"), frame), 0, 0);
    grid->addWidget(m_destLabel, 0, 1, 1, 2);
    grid->addWidget(
        AddButton(QStringLiteral("ToInstButton"), QStringLiteral("To Instrument"),
                  QStringLiteral("Click to send the revised calibration to the connected instrument")),
        1, 1);
    grid->addWidget(AddButton(QStringLiteral("FileToButton"), QStringLiteral("To File..."),
                              QStringLiteral("Click to save the revised calibration to a file")),
                    1, 2);
    grid->addWidget(AddButton(QStringLiteral("CompareButton"), QStringLiteral("Compare..."), QString()), 2,
                    1);
    grid->addWidget(AddButton(QStringLiteral("ShowOutCalButton"), QStringLiteral("View/Edit..."),
                              QStringLiteral("Click to open a window containing the revised calibration")),
                    2, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return frame;
}

// The box is passed as a plain number and turned back into a NewDataBox when it is toggled, so the
// number must be one of that enum's values.
void CalLoadStoreTab::ConnectCheck(QCheckBox* box, int which)
{
    // The toggled signal also fires for changes made by code, which is why ShowChecks silences the
    // boxes while it sets them.
    connect(box, &QCheckBox::toggled, this, [this, which](bool ticked) {
        m_dialog.Model().SetChecked(NewDataBox(which), ticked);
        // A refused change puts the box back.
        ShowChecks();
    });
}

void CalLoadStoreTab::ShowChecks()
{
    const CalDialogModel& model = m_dialog.Model();
    const std::pair<QCheckBox*, NewDataBox> boxes[] = {
        {m_muCheck, NewDataBox::Mu}, {m_offsetCheck, NewDataBox::Offset}, {m_gainCheck, NewDataBox::Gain}};
    for (const auto& [box, which] : boxes) {
        // Without the blocker, setting a box would emit toggled, which would call SetChecked and
        // then this method again. If the user unticks Mu and the model refuses, the model still
        // says checked, and the box is quietly ticked again here.
        const QSignalBlocker quiet(box);
        box->setEnabled(model.Check(which).enabled);
        box->setChecked(model.Check(which).checked);
    }
    m_gainCheck->setText(model.GainCheckCaption());
    // The note depends on the model alone, so it is refreshed together with the boxes on every
    // change of the checks.
    m_gainNote->setVisible(model.GainNoteShown());
}

// Run once at construction and then on each LabelsChanged signal of the model, so a new source or
// destination needs no direct call to the tab.
void CalLoadStoreTab::ShowLabels()
{
    const CalDialogModel& model = m_dialog.Model();
    m_sourceLabel->setText(model.SourceLabel());
    m_destLabel->setText(model.DestLabel());
}
