/*
 * Collects the settings for the Turo calculation and puts the contrast values and the line of
 * sight in force when the user presses Calculate, without closing. The constructor builds all
 * frames, sets starting values, restores the remembered ones and then shows the values in force
 * again over them. Radio buttons drive ApplyEnablingRules, which works out from their state what
 * can be edited. Each activation of the dialog matches the window lists to the main windows then
 * in use. Closing goes through done, which saves the control values for next time.
 */
#include "optics/forms/TuroParamsForm.h"

#include "optics/TuroSettings.h"
#include "optics/forms/DialogControls.h"
#include "util/ConversionUtils.h"
#include "util/ElementName.h"
#include "util/UserServices.h"
#include "util/forms/FormPersistence.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTime>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace {

// This entry must stay last in each window list: RefreshWindowCombos and OnWindowChosen recognise
// it by its position, not by its text.
const QString OpenEntry = QStringLiteral("Open...");

QRadioButton* NewOption(QWidget* parent, const QString& name, int index, const QString& caption)
{
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(ElementName(name, index));
    return option;
}

// A list of main windows, ending with the entry that opens a data file.
QComboBox* NewWindowList(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    // The width is fixed at about 18 characters, so a long window caption cannot widen the dialog,
    // which takes its size from its layout.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(18);
    combo->addItem(OpenEntry);
    // Adding the first item to an empty combo box selects it, which would make the list look as if
    // "Open..." had been chosen.
    combo->setCurrentIndex(-1);
    return combo;
}

QLabel* NewLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Distance from the left edge of a radio button to its text, used as the left margin of controls
// that belong to an option. It asks the widget's own style, so it follows the platform's look.
int IndentOfOptionText(const QWidget* widget)
{
    const QStyle* style = widget->style();
    return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
}

// Converting a double beyond the range of float is undefined in C++, so the value is limited
// first: 1e39 becomes the largest float, about 3.4e38.
float ToSingle(double value)
{
    constexpr double largest = std::numeric_limits<float>::max();
    return float(std::clamp(value, -largest, largest));
}

} // namespace

// All frames must be built before LoadValues runs, because checking an option calls
// ApplyEnablingRules, which touches controls in every frame. For the same reason the Build methods
// leave the options unchecked.
TuroParamsForm::TuroParamsForm(ParamsDialogWindows& windows, QWidget* owner)
    : QDialog(owner), m_windows(windows)
{
    setObjectName(QStringLiteral("TuroParamsForm"));
    setWindowTitle(QStringLiteral("Turo Settings"));

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(BuildLineOfSightFrame());
    left->addWidget(BuildSourceFrame(QStringLiteral("Absorption (a)"), QStringLiteral("a"), m_aOption,
                                     m_aText, m_aWindows));
    left->addWidget(BuildSourceFrame(QStringLiteral("Beam Attenuation (c)"), QStringLiteral("c"), m_cOption,
                                     m_cText, m_cWindows));
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(BuildRadianceFrame());
    right->addWidget(BuildSunZenithFrame());
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(right);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildTopRow());
    layout->addLayout(columns);
    layout->addWidget(BuildButtons());
    MakeFixedDialog(this);

    for (QLineEdit* box : {m_inherentContrast, m_contrastThreshold, m_date, m_time, m_latitude[0],
                           m_latitude[1], m_longitude[0], m_longitude[1]})
        SelectAllOnFocus(box);
    // The form itself filters this box as well, to correct its range when the focus leaves it.
    // This works beside the filter that selects the text, since neither swallows the event.
    m_inherentContrast->installEventFilter(this);

    LoadValues();
    CentreOnOwner(this, owner);
    // Must come after LoadValues, whose starting values would otherwise replace the remembered
    // ones.
    RestoreFormSettings(this);
    ShowValuesInForce();
    // The lists still hold nothing but "Open...", so a selection could only mean that entry. With
    // none selected, RefreshWindowCombos picks a real window once one is listed.
    for (QComboBox* combo : {m_aWindows, m_cWindows, m_klWindows})
        combo->setCurrentIndex(-1);
    // The toggled signals come only when an option changes, so this call makes the enabled states
    // right even if restoring changed none.
    ApplyEnablingRules();
}

QWidget* TuroParamsForm::BuildTopRow()
{
    auto* row = new QWidget(this);
    m_inherentContrast = NewTextBox(row, QStringLiteral("InherentContrastBox"), 8);
    m_contrastThreshold = NewTextBox(row, QStringLiteral("ContrastThresholdBox"), 8);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(NewLabel(QStringLiteral("Target reflectivity:"), m_inherentContrast, row));
    layout->addWidget(m_inherentContrast);
    layout->addSpacing(layout->spacing() * 3);
    layout->addWidget(NewLabel(QStringLiteral("Contrast Threshold:"), m_contrastThreshold, row));
    layout->addWidget(m_contrastThreshold);
    layout->addStretch();
    return row;
}

QWidget* TuroParamsForm::BuildLineOfSightFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Line of sight orientation"), this);
    m_vertical[0] = NewOption(frame, QStringLiteral("VerticalOption"), 0, QStringLiteral("Vertical"));
    m_vertical[1] = NewOption(frame, QStringLiteral("VerticalOption"), 1, QStringLiteral("Horizontal"));
    // These are check boxes, not options, so several directions can be ticked at once. They are
    // indented under "Horizontal" because they can be edited only with that choice.
    const QString looks[] = {QStringLiteral("look toward sun"), QStringLiteral("90 degrees from sun"),
                             QStringLiteral("look away from sun")};
    auto* checks = new QVBoxLayout;
    checks->setContentsMargins(IndentOfOptionText(m_vertical[1]), 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        m_lookAngle[i] = new QCheckBox(looks[i], frame);
        m_lookAngle[i]->setObjectName(ElementName(QStringLiteral("LookAngleCheck"), i));
        checks->addWidget(m_lookAngle[i]);
    }
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(m_vertical[0]);
    layout->addWidget(m_vertical[1]);
    layout->addLayout(checks);
    // When the choice moves, both buttons emit toggled and the rules run twice. That does no harm,
    // as they depend only on the current state.
    for (QRadioButton* option : m_vertical)
        connect(option, &QRadioButton::toggled, this, &TuroParamsForm::ApplyEnablingRules);
    return frame;
}

// Builds the same frame for a and for c. The options, text box and list are returned through
// references to the form's members, and name becomes the start of each control's object name.
QWidget* TuroParamsForm::BuildSourceFrame(const QString& title, const QString& name,
                                          QRadioButton* (&options)[2], QLineEdit*& text, QComboBox*& windows)
{
    auto* frame = new QGroupBox(title, this);
    options[0] = NewOption(frame, name + QStringLiteral("Option"), 0, QStringLiteral("Fixed value"));
    options[1] = NewOption(frame, name + QStringLiteral("Option"), 1, QStringLiteral("From Graph"));
    text = NewTextBox(frame, name + QStringLiteral("Text"), 8);
    windows = NewWindowList(frame, name + QStringLiteral("WindowCombo"));
    auto* layout = new QGridLayout(frame);
    layout->addWidget(options[0], 0, 0);
    layout->addWidget(text, 0, 1, Qt::AlignLeft);
    layout->addWidget(options[1], 1, 0);
    layout->addWidget(windows, 1, 1);
    layout->setColumnStretch(1, 1);
    for (QRadioButton* option : options)
        connect(option, &QRadioButton::toggled, this, &TuroParamsForm::ApplyEnablingRules);
    // The handler captures this copy of the pointer, so it does not depend on a reference
    // parameter of a call that has ended.
    QComboBox* list = windows;
    // activated comes only from a choice by the user, not from setCurrentIndex, so refreshing the
    // lists cannot open a file dialog.
    connect(list, &QComboBox::activated, this, [this, list](int index) { OnWindowChosen(list, index); });
    return frame;
}

QWidget* TuroParamsForm::BuildRadianceFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Radiance Attenuation (KL)"), this);
    const QString name = QStringLiteral("KLOption");
    m_klOption[0] = NewOption(frame, name, 0, QStringLiteral("Fixed value"));
    m_klOption[1] = NewOption(frame, name, 1, QStringLiteral("From Graph"));
    // The doubled ampersand shows as a single one; alone it would mark a shortcut key.
    m_klOption[2] = NewOption(frame, name, 2, QStringLiteral("From a && c"));
    m_klText = NewTextBox(frame, QStringLiteral("KLText"), 8);
    m_klWindows = NewWindowList(frame, QStringLiteral("KLWindowCombo"));
    m_klMultiplier = NewTextBox(frame, QStringLiteral("KLMultiplierText"), 8);
    m_klGamma = NewTextBox(frame, QStringLiteral("KLGammaText"), 8);

    auto* multiplier = new QHBoxLayout;
    multiplier->addWidget(NewLabel(QStringLiteral("Multiplier:"), m_klMultiplier, frame));
    multiplier->addWidget(m_klMultiplier);
    multiplier->addStretch();
    auto* gamma = new QHBoxLayout;
    gamma->addWidget(NewLabel(QStringLiteral("gamma:"), m_klGamma, frame));
    gamma->addWidget(m_klGamma);
    gamma->addStretch();

    auto* layout = new QGridLayout(frame);
    layout->addWidget(m_klOption[0], 0, 0);
    layout->addWidget(m_klText, 0, 1, Qt::AlignLeft);
    layout->addWidget(m_klOption[1], 1, 0);
    layout->addWidget(m_klWindows, 1, 1);
    // The multiplier sits in a row of its own below the window list because it belongs to "From
    // Graph", and it is enabled together with that list.
    layout->addLayout(multiplier, 2, 1);
    layout->addWidget(m_klOption[2], 3, 0);
    layout->addLayout(gamma, 3, 1);
    layout->setColumnStretch(1, 1);
    for (QRadioButton* option : m_klOption)
        connect(option, &QRadioButton::toggled, this, &TuroParamsForm::ApplyEnablingRules);
    connect(m_klWindows, &QComboBox::activated, this,
            [this](int index) { OnWindowChosen(m_klWindows, index); });
    return frame;
}

QWidget* TuroParamsForm::BuildSunZenithFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Sun Zenith Angle"), this);
    const QString name = QStringLiteral("SunZenithOption");
    m_sunZenithOption[0] = NewOption(frame, name, 0, QStringLiteral("Manual"));
    m_sunZenithOption[1] = NewOption(frame, name, 1, QStringLiteral("Calculated"));
    m_sunZenith = NewTextBox(frame, QStringLiteral("SunZenithText"), 5);
    auto* manual = new QHBoxLayout;
    manual->addWidget(m_sunZenithOption[0]);
    manual->addWidget(m_sunZenith);
    manual->addWidget(NewLabel(QStringLiteral("deg"), m_sunZenith, frame));
    manual->addStretch();

    // Everything the calculated angle needs, indented under its option.
    m_calculatedSun = new QWidget(frame);
    auto* grid = new QGridLayout(m_calculatedSun);
    grid->setContentsMargins(IndentOfOptionText(m_sunZenithOption[1]), 0, 0, 0);
    // Makes one line of degrees, minutes and hemisphere and stores the controls in the members
    // passed by reference. It is used for both latitude and longitude, with the degrees box as the
    // buddy of the caption.
    auto addPosition = [&](int row, const QString& caption, QLineEdit*(&parts)[2], QComboBox*& hemisphere,
                           const QString& partName, const QString& comboName, const QStringList& sides) {
        parts[0] = NewTextBox(m_calculatedSun, ElementName(partName, 0), 4);
        parts[1] = NewTextBox(m_calculatedSun, ElementName(partName, 1), 5);
        hemisphere = new QComboBox(m_calculatedSun);
        hemisphere->setObjectName(comboName);
        hemisphere->addItems(sides);
        auto* line = new QHBoxLayout;
        line->addWidget(parts[0]);
        line->addWidget(new QLabel(QStringLiteral("deg"), m_calculatedSun));
        line->addWidget(parts[1]);
        line->addWidget(new QLabel(QStringLiteral("min"), m_calculatedSun));
        line->addWidget(hemisphere);
        line->addStretch();
        grid->addWidget(NewLabel(caption, parts[0], m_calculatedSun), row, 0);
        grid->addLayout(line, row, 1);
    };
    addPosition(0, QStringLiteral("Latitude:"), m_latitude, m_latitudeHemisphere,
                QStringLiteral("LatitudeText"), QStringLiteral("LatitudeCombo"),
                {QStringLiteral("N"), QStringLiteral("S")});
    addPosition(1, QStringLiteral("Longitude:"), m_longitude, m_longitudeHemisphere,
                QStringLiteral("LongitudeText"), QStringLiteral("LongitudeCombo"),
                {QStringLiteral("E"), QStringLiteral("W")});

    // Makes a text box with a button that fills it. The function now is called at each click, so
    // the box gets the moment of the click and not the one at which the dialog was built.
    auto addStamp = [&](int row, const QString& caption, QLineEdit*& box, const QString& boxName,
                        const QString& buttonCaption, const QString& buttonName, auto now) {
        box = NewTextBox(m_calculatedSun, boxName, 6);
        auto* button = new QPushButton(buttonCaption, m_calculatedSun);
        button->setObjectName(buttonName);
        button->setAutoDefault(false);
        QLineEdit* target = box;
        connect(button, &QPushButton::clicked, target, [target, now] { target->setText(now()); });
        auto* line = new QHBoxLayout;
        line->addWidget(box);
        line->addWidget(button);
        line->addStretch();
        grid->addWidget(NewLabel(caption, box, m_calculatedSun), row, 0);
        grid->addLayout(line, row, 1);
    };
    addStamp(2, QStringLiteral("Local Time (HHMM)"), m_time, QStringLiteral("TimeText"),
             QStringLiteral("Now"), QStringLiteral("NowButton"),
             [] { return QTime::currentTime().toString(QStringLiteral("HHmm")); });
    addStamp(3, QStringLiteral("Date (DDMMYY)"), m_date, QStringLiteral("DateText"), QStringLiteral("Today"),
             QStringLiteral("TodayButton"),
             [] { return QDate::currentDate().toString(QStringLiteral("ddMMyy")); });

    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(manual);
    layout->addWidget(m_sunZenithOption[1]);
    layout->addWidget(m_calculatedSun);
    for (QRadioButton* option : m_sunZenithOption)
        connect(option, &QRadioButton::toggled, this, &TuroParamsForm::ApplyEnablingRules);
    return frame;
}

QWidget* TuroParamsForm::BuildButtons()
{
    auto* buttons = new QDialogButtonBox(this);
    // The apply role does not make the button box accept the dialog, so it stays open after a
    // calculation and the user can try other values.
    auto* calculate = buttons->addButton(QStringLiteral("Calculate"), QDialogButtonBox::ApplyRole);
    calculate->setObjectName(QStringLiteral("OKButton"));
    calculate->setDefault(true);
    auto* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("Cancel_Button"));
    connect(calculate, &QPushButton::clicked, this, &TuroParamsForm::Calculate);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    return buttons;
}

// Gives each choice and number a starting value for the case that nothing has been remembered. The
// first option of every group is checked, the line of sight included, so the constructor has to
// call ShowValuesInForce once more afterwards.
void TuroParamsForm::LoadValues()
{
    ShowValuesInForce();
    for (QRadioButton* first :
         {m_vertical[0], m_sunZenithOption[0], m_klOption[0], m_aOption[0], m_cOption[0]})
        first->setChecked(true);
    m_aText->setText(DoubleToText(0.1));
    m_cText->setText(DoubleToText(0.17));
    m_klGamma->setText(DoubleToText(0.8));
    m_klText->setText(DoubleToText(0.15));
    m_sunZenith->setText(DoubleToText(45));
    m_klMultiplier->setText(DoubleToText(1));
}

// The three values that "Calculate" puts in force always show the ones in
// force, also after the remembered control values were restored: a value
// typed but never calculated must not look as if it were in use.
void TuroParamsForm::ShowValuesInForce()
{
    // The settings are floats, so their text is made in single precision. Widened to double, a
    // float 0.1 is 0.100000001490116 and could show its extra digits.
    m_inherentContrast->setText(SingleToRegionalText(CurrentTuroSettings.InherentC));
    m_contrastThreshold->setText(SingleToRegionalText(CurrentTuroSettings.CThreshold));
    m_vertical[CurrentTuroSettings.Vertical ? 0 : 1]->setChecked(true);
}

// Derives every enabled state from the options alone, so it can be called at any time and any
// number of times. Controls are disabled but not cleared, and their values come back into use when
// the option is chosen again.
void TuroParamsForm::ApplyEnablingRules()
{
    const bool horizontal = m_vertical[1]->isChecked();
    for (QCheckBox* check : m_lookAngle)
        check->setEnabled(horizontal);
    m_aText->setEnabled(m_aOption[0]->isChecked());
    m_aWindows->setEnabled(m_aOption[1]->isChecked());
    m_cText->setEnabled(m_cOption[0]->isChecked());
    m_cWindows->setEnabled(m_cOption[1]->isChecked());
    m_klText->setEnabled(m_klOption[0]->isChecked());
    m_klWindows->setEnabled(m_klOption[1]->isChecked());
    m_klMultiplier->setEnabled(m_klOption[1]->isChecked());
    m_klGamma->setEnabled(m_klOption[2]->isChecked());
    m_sunZenith->setEnabled(m_sunZenithOption[0]->isChecked());
    m_calculatedSun->setEnabled(m_sunZenithOption[1]->isChecked());
}

// Limits of -1 and 1 are allowed themselves. A typed 1.5 is replaced by 1 and -3 by -1, each with
// a beep; a number inside the range leaves the text exactly as typed.
void TuroParamsForm::ClampInherentContrast()
{
    const double value = RegionalLeadingNumber(m_inherentContrast->text());
    if (value >= -1 && value <= 1)
        return;
    m_inherentContrast->setText(DoubleToText(value < -1 ? -1 : 1));
    Beep();
}

void TuroParamsForm::Calculate()
{
    // Enter presses "Calculate" without leaving the box: the range holds then too.
    ClampInherentContrast();
    // The clamp above has already brought this number into the range of a float, so it is
    // converted directly. The threshold has no such limit and goes through ToSingle.
    CurrentTuroSettings.InherentC = float(RegionalLeadingNumber(m_inherentContrast->text()));
    CurrentTuroSettings.CThreshold = ToSingle(RegionalLeadingNumber(m_contrastThreshold->text()));
    CurrentTuroSettings.Vertical = m_vertical[0]->isChecked();
}

// Works in three steps: remove windows that are gone, add new ones, then select something where
// nothing is selected. Entries that stay are not rebuilt, so the user's choice survives a refresh.
void TuroParamsForm::RefreshWindowCombos()
{
    const std::vector<MainWindowInfo> windows = m_windows.WindowsInUse();
    QStringList captions;
    for (const MainWindowInfo& window : windows)
        captions << window.caption;

    QComboBox* const lists[] = {m_aWindows, m_cWindows, m_klWindows};
    for (QComboBox* list : lists) {
        // Starts at the last but one entry to spare "Open...", and goes downwards so that a
        // removal does not shift the entries still to be looked at. With four entries it visits 2,
        // 1 and 0.
        for (int i = list->count() - 2; i >= 0; --i) {
            if (captions.contains(list->itemText(i)))
                continue;
            // Qt would move the selection to a neighbouring entry when the current one is removed.
            // Clearing it first leaves the choice to the selection step below.
            if (list->currentIndex() == i)
                list->setCurrentIndex(-1);
            list->removeItem(i);
        }
    }
    // Inserting at the top keeps "Open..." at the end and puts later windows above earlier ones: A
    // and then B gives B, A, "Open...". Windows are told apart by caption, so a caption already
    // listed is not added twice.
    auto insertOnTop = [](QComboBox* list, const QString& caption) {
        if (list->findText(caption, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            list->insertItem(0, caption);
    };
    // An a-Corvo window can supply a and KL and a c-Corvo window supplies c; windows of other
    // devices are not offered.
    for (const MainWindowInfo& window : windows) {
        if (window.deviceType == DeviceACorvo) {
            insertOnTop(m_aWindows, window.caption);
            insertOnTop(m_klWindows, window.caption);
        } else if (window.deviceType == DeviceCCorvo) {
            insertOnTop(m_cWindows, window.caption);
        }
    }
    for (QComboBox* list : lists) {
        // A count of one means only "Open..." is there, and the list then stays without a
        // selection instead of showing that entry as the choice.
        if (list->count() > 1 && list->currentIndex() < 0)
            list->setCurrentIndex(0);
    }
    // After "Open..." was picked, this returns the list to its top window. If "Open..." is the
    // only entry it is itself at 0, and nothing changes.
    if (m_aWindows->currentIndex() == m_aWindows->count() - 1)
        m_aWindows->setCurrentIndex(0);
}

void TuroParamsForm::OnWindowChosen(QComboBox* combo, int index)
{
    if (index == combo->count() - 1 && isVisible())
        m_windows.OpenDataFile(); // the new window is listed at the next activation
}

// Activation comes when the dialog is first shown and each time the user returns to it, so windows
// opened or closed in between are picked up without a separate notification.
bool TuroParamsForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        RefreshWindowCombos();
    return QDialog::event(event);
}

// The correction is made before the box handles the loss of focus, and the event is still passed
// on so that the box can finish its own work.
bool TuroParamsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_inherentContrast && event->type() == QEvent::FocusOut)
        ClampInherentContrast();
    return QDialog::eventFilter(watched, event);
}

// The Close button, Escape and the title bar's close button all end here through reject, so one
// override saves in each case. Saving comes first because the base call hides the dialog and may
// lead to its deletion.
void TuroParamsForm::done(int result)
{
    SaveFormSettings(this);
    QDialog::done(result);
}

// Keeps at most one dialog alive. A visible one is only brought to the front, whatever modal says.
// The form holds a reference to windows, so without modal that object must outlive this call and
// last as long as the dialog.
void ShowTuroParamsDialog(ParamsDialogWindows& windows, QWidget* owner, bool modal)
{
    // The QPointer turns null by itself when Qt deletes the dialog on closing, so it cannot be
    // left pointing at a destroyed form.
    static QPointer<TuroParamsForm> dialog;
    if (dialog && dialog->isVisible()) {
        dialog->raise();
        dialog->activateWindow();
        return;
    }
    // Removes a form that is hidden but not yet deleted; deleting a null pointer does nothing.
    delete dialog;
    dialog = new TuroParamsForm(windows, owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (modal) {
        // With WA_DeleteOnClose set, exec deletes the dialog before it returns, so the form must
        // not be used after this line.
        dialog->exec();
    } else {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
}
