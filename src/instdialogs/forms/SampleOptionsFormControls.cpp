// The controls of the sampling options dialog and where they sit: the
// "Basic Sampling" and "Burst Mode" frames on the left, the shutter and
// fluorescence frames on the right, the nonvolatile box and the buttons
// below them (under the left column when the right one is not needed).

#include "instdialogs/forms/SampleOptionsForm.h"

#include "util/forms/FormMetrics.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Room for a long period or a total duration in hours.
constexpr double BoxChars = 9;

// The parent owns the label, as with the other helpers below, so the returned pointer is only
// borrowed and nothing here is deleted by hand.
QLabel* NamedLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QCheckBox* NamedCheck(const QString& text, const QString& name, QWidget* parent)
{
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(name);
    return check;
}

QRadioButton* NamedOption(const QString& text, const QString& name, QWidget* parent)
{
    auto* option = new QRadioButton(text, parent);
    option->setObjectName(name);
    return option;
}

QGroupBox* NamedFrame(const QString& caption, const QString& name, QWidget* parent)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    return frame;
}

} // namespace

// Const because only the widgets change, not the pointers to them. None of the three is tested for
// null, so AddRow must have filled the row before this or SetVisible is called.
void SampleOptionsForm::Row::SetEnabled(bool on) const
{
    label->setEnabled(on);
    box->setEnabled(on);
    unit->setEnabled(on);
}

// Caption, box and unit go together, so no caption or unit is left standing alone. Hidden widgets
// give up their space in the grid.
void SampleOptionsForm::Row::SetVisible(bool on) const
{
    label->setVisible(on);
    box->setVisible(on);
    unit->setVisible(on);
}

namespace {

// A labelled number box with its unit, in the frame's grid.
void AddRow(QGridLayout* grid, int row, QWidget* frame, const QString& caption, const QString& boxName,
            const QString& unit, QLabel*& labelOut, QLineEdit*& boxOut, QLabel*& unitOut)
{
    // The label and the unit are named after the box: "BurstLengthBox" gives the stem
    // "BurstLength", then "BurstLengthLabel" and "BurstLengthUnit". A name that does not end in
    // "Box", such as "RateBox_0", is kept whole as the stem.
    const QString stem = boxName.endsWith(QLatin1String("Box")) ? boxName.chopped(3) : boxName;
    boxOut = new QLineEdit(frame);
    boxOut->setObjectName(boxName);
    boxOut->setFixedWidth(CharWidths(boxOut, BoxChars));
    labelOut = NamedLabel(caption, stem + QStringLiteral("Label"), frame);
    labelOut->setBuddy(boxOut);
    unitOut = NamedLabel(unit, stem + QStringLiteral("Unit"), frame);
    grid->addWidget(labelOut, row, 0);
    grid->addWidget(boxOut, row, 1);
    grid->addWidget(unitOut, row, 2);
}

} // namespace

// Index 0 is the rate in samples per second, index 1 the period in seconds. The same index ends
// the object names and picks the entry of m_rate, so captions, units and rows must stay in this
// order.
QGroupBox* SampleOptionsForm::BuildBasicFrame()
{
    auto* frame = NamedFrame(QStringLiteral("Basic Sampling"), QStringLiteral("BasicFrame"), this);
    auto* grid = new QGridLayout(frame);
    const QString rateCaptions[] = {QStringLiteral("Sample Rate:"), QStringLiteral("Sample Period:")};
    const QString rateUnits[] = {QStringLiteral("per second"), QStringLiteral("seconds")};
    for (int i = 0; i < 2; ++i) {
        // A reference to the member, not a copy: AddRow hands the new widgets back through its
        // reference parameters, and they must land in m_rate.
        Row& row = m_rate[size_t(i)];
        AddRow(grid, i, frame, rateCaptions[i], QStringLiteral("RateBox_%1").arg(i), rateUnits[i], row.label,
               row.box, row.unit);
        // "RateBox_0" does not end in "Box", so AddRow has named these "RateBox_0Label" and
        // "RateBox_0Unit". Both are renamed to put the index last, like the box.
        row.label->setObjectName(QStringLiteral("RateLabel_%1").arg(i));
        row.unit->setObjectName(QStringLiteral("RateUnit_%1").arg(i));
    }
    AddRow(grid, 2, frame, QStringLiteral("Start Delay:"), QStringLiteral("DelayBox"),
           QStringLiteral("seconds"), m_delay.label, m_delay.box, m_delay.unit);
    m_sleepOnMemFull =
        NamedCheck(QStringLiteral("Sleep when memory fills"), QStringLiteral("SleepOnMemFullCheck"), frame);
    m_autoStart = NamedCheck(QStringLiteral("Start on power-up"), QStringLiteral("AutoStartCheck"), frame);
    grid->addWidget(m_sleepOnMemFull, 3, 0, 1, 3);
    grid->addWidget(m_autoStart, 4, 0, 1, 3);
    m_dataFormatLabel =
        NamedLabel(QStringLiteral("Raw data format:"), QStringLiteral("DataFormatLabel"), frame);
    // Radio buttons with the same parent exclude each other. These two are the only ones in this
    // frame, so they need no button group.
    m_dataFormat[0] = NamedOption(QStringLiteral("Decimal"), QStringLiteral("DataFormatOption_0"), frame);
    m_dataFormat[1] = NamedOption(QStringLiteral("Hexadecimal"), QStringLiteral("DataFormatOption_1"), frame);
    auto* formats = new QHBoxLayout;
    formats->addWidget(m_dataFormat[0]);
    formats->addWidget(m_dataFormat[1]);
    formats->addStretch();
    grid->addWidget(m_dataFormatLabel, 5, 0);
    grid->addLayout(formats, 5, 1, 1, 2);
    // Spare width goes to the unit column, which keeps each box close to its caption when the
    // frame is stretched to the width of its neighbour.
    grid->setColumnStretch(2, 1);
    return frame;
}

// The units differ from row to row, which matters when the values are compared: a burst length of
// 60 (seconds) is as long as a burst interval of 1 (minute).
QGroupBox* SampleOptionsForm::BuildBurstFrame()
{
    auto* frame = NamedFrame(QStringLiteral("Burst Mode"), QStringLiteral("BurstFrame"), this);
    auto* grid = new QGridLayout(frame);
    m_burstMode = NamedCheck(QStringLiteral("Burst mode on"), QStringLiteral("BurstModeCheck"), frame);
    grid->addWidget(m_burstMode, 0, 0, 1, 3);
    AddRow(grid, 1, frame, QStringLiteral("Burst length:"), QStringLiteral("BurstLengthBox"),
           QStringLiteral("seconds"), m_burstLength.label, m_burstLength.box, m_burstLength.unit);
    AddRow(grid, 2, frame, QStringLiteral("Burst interval:"), QStringLiteral("BurstCycleBox"),
           QStringLiteral("minutes"), m_burstCycle.label, m_burstCycle.box, m_burstCycle.unit);
    AddRow(grid, 3, frame, QStringLiteral("Burst Warmup:"), QStringLiteral("WarmupBox"),
           QStringLiteral("seconds"), m_warmup.label, m_warmup.box, m_warmup.unit);
    AddRow(grid, 4, frame, QStringLiteral("Total Duration:"), QStringLiteral("TotalDurationBox"),
           QStringLiteral("hours"), m_total.label, m_total.box, m_total.unit);
    grid->setColumnStretch(2, 1);
    return frame;
}

QGroupBox* SampleOptionsForm::BuildShutterFrame()
{
    auto* frame = NamedFrame(QStringLiteral("Shutter Control"), QStringLiteral("ShutterFrame"), this);
    auto* grid = new QGridLayout(frame);
    m_shutterEnable =
        NamedCheck(QStringLiteral("Shutter Enabled"), QStringLiteral("ShutterEnableCheck"), frame);
    m_shutterAuto =
        NamedCheck(QStringLiteral("Open/Close Automatically"), QStringLiteral("ShutterAutoCheck"), frame);
    grid->addWidget(m_shutterEnable, 0, 0, 1, 3);
    grid->addWidget(m_shutterAuto, 1, 0, 1, 3);
    AddRow(grid, 2, frame, QStringLiteral("Operate Time:"), QStringLiteral("ShutterTimeBox"),
           QStringLiteral("seconds"), m_shutterTime.label, m_shutterTime.box, m_shutterTime.unit);
    // The operate time starts at 6 seconds; the other boxes are left empty when they are built.
    m_shutterTime.box->setText(QStringLiteral("6"));
    m_direction[0] =
        NamedOption(QStringLiteral("Open clockwise"), QStringLiteral("ShutterDirectionOption_0"), frame);
    m_direction[1] = NamedOption(QStringLiteral("Open counter-clockwise"),
                                 QStringLiteral("ShutterDirectionOption_1"), frame);
    grid->addWidget(m_direction[0], 3, 0, 1, 3);
    grid->addWidget(m_direction[1], 4, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    return frame;
}

// The index must be 0 or 1, since it picks the row of m_flOptions unchecked. Each frame is the
// parent of its own three options, so a choice in one frame leaves the other frame's choice alone.
QGroupBox* SampleOptionsForm::BuildFlFrame(int index)
{
    auto* frame =
        NamedFrame(QStringLiteral("Fluorescence1 [code]"), QStringLiteral("FlFrame_%1").arg(index), this);
    auto* column = new QVBoxLayout(frame);
    const QString captions[] = {QStringLiteral("bb only"), QStringLiteral("fl only"),
                                QStringLiteral("time-share")};
    // The object names count the frames from 1 but the options from 0: index 1 with option 2
    // becomes "Fl2Option_2". arg() returns a new string, so the stem serves all three rounds.
    const QString stem = index == 0 ? QStringLiteral("Fl1Option_%1") : QStringLiteral("Fl2Option_%1");
    for (int i = 0; i < 3; ++i) {
        QRadioButton* option = NamedOption(captions[i], stem.arg(i), frame);
        m_flOptions[size_t(index)][size_t(i)] = option;
        column->addWidget(option);
    }
    return frame;
}

// Creates the widgets without placing them, and must run before ArrangeControls, which uses the
// pointers unchecked. The order of creation is also Qt's default tab order, so moving a line here
// changes how Tab walks through the dialog.
void SampleOptionsForm::BuildControls()
{
    m_basicFrame = BuildBasicFrame();
    m_burstFrame = BuildBurstFrame();
    m_shutterFrame = BuildShutterFrame();
    m_flFrames[0] = BuildFlFrame(0);
    m_flFrames[1] = BuildFlFrame(1);
    m_nonvolatile = NamedCheck(QStringLiteral("Make these settings nonvolatile"),
                               QStringLiteral("NonvolatileCheck"), this);
    m_reload = new QPushButton(QStringLiteral("Reload"), this);
    m_reload->setObjectName(QStringLiteral("ReloadButton"));
    // In a dialog, a push button becomes the default when it gets the focus unless this is off.
    // With it off here and on Close, Enter keeps meaning Apply.
    m_reload->setAutoDefault(false);
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_apply->setObjectName(QStringLiteral("ApplyButton"));
    m_apply->setDefault(true);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("Cancel"));
    m_close->setAutoDefault(false);
}

// Which frames show must be settled before this runs: their hidden state is read once to choose
// between one and two columns, and the choice is not made again later.
void SampleOptionsForm::ArrangeControls()
{
    auto* left = new QVBoxLayout;
    left->addWidget(m_basicFrame);
    left->addWidget(m_burstFrame);
    // This layout has no parent until one of the branches below adds it to a column. Each branch
    // has to do so, or the nonvolatile box and the buttons would have no place.
    auto* bottom = new QVBoxLayout;
    bottom->addWidget(m_nonvolatile);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_reload);
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addStretch();
    buttons->addWidget(m_close);
    bottom->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    // isHidden() is true only for a frame that was hidden on purpose, while isVisible() would be
    // false for every frame until the dialog shows. Only the first fluorescence frame is tested,
    // so the second may show only together with the first.
    if (m_shutterFrame->isHidden() && m_flFrames[0]->isHidden()) {
        // No right column: the nonvolatile box and the buttons go under the
        // burst frame, the buttons spread over its width.
        left->addLayout(bottom);
    } else {
        auto* right = new QVBoxLayout;
        // Frames that are hidden are added as well; they take no room in the column.
        right->addWidget(m_shutterFrame);
        right->addWidget(m_flFrames[0]);
        right->addWidget(m_flFrames[1]);
        // The slack of the right column sits above the buttons and holds them at the bottom, while
        // the stretch at the end of the left column keeps its frames at the top.
        right->addStretch();
        right->addLayout(bottom);
        layout->addLayout(right);
        left->addStretch();
    }
    // The dialog takes the size its layout asks for and follows it when rows are shown or hidden;
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
