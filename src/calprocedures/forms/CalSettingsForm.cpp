/*
 * Edits the calibration thresholds through one table, Rows, that ties each label, box and unit to
 * a field of CalThresholds. The constructor builds the frames in ascending row order, which makes
 * m_boxes[i] the box of Rows[i]; showing and reading both rely on that pairing. Values travel from
 * the caller's object into the boxes, and back only on OK, through a copy that replaces the object
 * once all boxes have parsed.
 */
#include "calprocedures/forms/CalSettingsForm.h"

#include "calprocedures/CalThresholds.h"
#include "calprocedures/dialog/CalSettings.h"
#include "util/ConversionUtils.h"
#include "util/Guarded.h"
#include "util/UserServices.h"
#include "util/forms/FormMetrics.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

struct ThresholdRow {
    const char* label;
    const char* box;
    const char* unit;
    // A pointer to member, so the same row can read or write its field in whichever CalThresholds
    // object is at hand: the defaults, the copy in OnOk or the caller's.
    float CalThresholds::*field;
};

// The order counts: Frames refers to these rows by index, so a row inserted in the middle shifts
// the ranges behind it.
const ThresholdRow Rows[] = {
    {"First Valid Range:", "MuFirstValidRangeText", "cm", &CalThresholds::MuFirstValidRange},
    {"Minimum Total Range:", "MuMinTotalRangeText", "cm", &CalThresholds::MuMinTotalRange},
    {"Maximum Tail Slope:", "MuMaxTailSlopeText", "per cm", &CalThresholds::MuMaxTailSlope},
    {"Saturation Threshold:", "GainSaturationText", "counts", &CalThresholds::GainSaturationThreshold},
    {"Optimum High Signal:", "GainOptimumHighText", "counts", &CalThresholds::GainOptSignal},
    {"Minimum High Signal:", "GainMinHighText", "counts", &CalThresholds::GainMinHighSignal},
    {"Minimum High Signal (gain 2):", "GainMinHigh2Text", "counts", &CalThresholds::GainMinHighSignal2},
    {"Maximum uncertainty:", "GainMaxUncertaintyText", "per count", &CalThresholds::GainMaxUncertainty},
    {"Maximum uncertainty:", "OffsetMaxUncertText", "counts", &CalThresholds::OffsetMaxUncertainty},
};

// The frames and the rows each holds.
struct Frame {
    const char* caption;
    int first;
    // Inclusive: 3 to 7 makes five rows, 8 to 8 makes one.
    int last;
};
// The ranges must run upwards from 0 without gap or overlap, because BuildFrame appends its boxes
// in this order and m_boxes is later indexed by row.
const Frame Frames[] = {{"Mu", 0, 2}, {"Gain", 3, 7}, {"Offset", 8, 8}};

// The widest text of a column over all frames.
int WidestText(const QWidget* widget, const char* ThresholdRow::*column)
{
    int widest = 0;
    for (const ThresholdRow& row : Rows)
        widest = std::max(widest, widget->fontMetrics().horizontalAdvance(QLatin1String(row.*column)));
    return widest;
}

// Two rows share the label "Maximum uncertainty:", so an error message needs the frame to tell
// them apart: row 7 gives "Gain", row 8 "Offset".
QString FrameOfRow(int row)
{
    for (const Frame& frame : Frames) {
        if (row >= frame.first && row <= frame.last)
            return QLatin1String(frame.caption);
    }
    return QString();
}

} // namespace

// The thresholds are kept by reference, so the caller's object has to outlive the dialog.
CalSettingsForm::CalSettingsForm(CalThresholds& thresholds, QWidget* owner)
    : QDialog(owner), m_thresholds(thresholds)
{
    setObjectName(QStringLiteral("CalSettingsForm"));
    setWindowTitle(QStringLiteral("Calibration Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    for (const Frame& frame : Frames)
        layout->addWidget(BuildFrame(QLatin1String(frame.caption), frame.first, frame.last));

    auto* defaults = new QPushButton(QStringLiteral("Restore Defaults"), this);
    defaults->setObjectName(QStringLiteral("DefaultsButton"));
    // Without auto-default, Enter still goes to OK when this button has the focus.
    defaults->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel_Button"));
    cancel->setAutoDefault(false);
    connect(defaults, &QPushButton::clicked, this, [this] { ShowThresholds(CalThresholds{}); });
    connect(ok, &QPushButton::clicked, this, Guarded("storing the calibration settings", [this] { OnOk(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ShowThresholds(thresholds);
}

QWidget* CalSettingsForm::BuildFrame(const QString& caption, int firstRow, int lastRow)
{
    auto* frame = new QGroupBox(caption, this);
    auto* grid = new QGridLayout(frame);
    for (int i = firstRow; i <= lastRow; ++i) {
        const ThresholdRow& row = Rows[i];
        auto* box = new QLineEdit(frame);
        box->setObjectName(QLatin1String(row.box));
        box->setMaxLength(20);
        box->setFixedWidth(CharWidths(box, 12));
        // Grid rows count from 0 in each frame: row 3 of the table, the first of "Gain", lands in
        // grid row 0.
        grid->addWidget(new QLabel(QLatin1String(row.label), frame), i - firstRow, 0);
        grid->addWidget(box, i - firstRow, 1);
        grid->addWidget(new QLabel(QLatin1String(row.unit), frame), i - firstRow, 2);
        m_boxes.append(box);
    }
    // The boxes of the three frames line up: each frame's label and unit
    // columns are as wide as the widest of any frame.
    grid->setColumnMinimumWidth(0, WidestText(frame, &ThresholdRow::label));
    grid->setColumnMinimumWidth(2, WidestText(frame, &ThresholdRow::unit));
    grid->setColumnStretch(0, 1);
    return frame;
}

// Six significant digits, so a single shows as it was typed (0.0012, not
// 0.00120000005699694).
void CalSettingsForm::ShowThresholds(const CalThresholds& thresholds)
{
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setText(DoubleToText(RoundToSignificant(thresholds.*Rows[i].field, 6)));
}

// A box that holds no number is named rather than stored as 0: a threshold
// of 0 from a typing slip would make the averaging endless.
void CalSettingsForm::OnOk()
{
    // Reading into a copy keeps the change all or nothing: if box 5 fails, the values of boxes 0
    // to 4 are dropped with the copy.
    CalThresholds taken = m_thresholds;
    for (int i = 0; i < m_boxes.size(); ++i) {
        double value = 0;
        if (!ReadRegionalNumber(m_boxes[i]->text(), value)) {
            // chopped(1) drops the label's colon, so row 0 reads "The Mu First Valid Range is not
            // a number."
            ShowErrorMessage(QStringLiteral("The ") + FrameOfRow(i) + u' ' +
                             QString::fromLatin1(Rows[i].label).chopped(1) +
                             QStringLiteral(" is not a number."));
            m_boxes[i]->setFocus();
            m_boxes[i]->selectAll();
            return;
        }
        taken.*Rows[i].field = float(value);
    }
    // This writes through the reference into the caller's object, which therefore has the new
    // values before they are stored and the dialog closes.
    m_thresholds = taken;
    SaveCalSettings(m_thresholds);
    accept();
}
