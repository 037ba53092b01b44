/*
 * Edits a copy of the global CurrentBbPrefs record in a modal dialog and writes it back only on
 * OK. The constructor builds the frames, then LoadValues snapshots the record, fills the controls
 * and remembers each text and the option as first shown. Choosing a pure-water option rewrites the
 * number boxes, so the boxes hold what will be stored. Confirm compares the controls with the
 * remembered state, converts only what differs, saves the record and recalculates the windows in
 * use. Comparing texts rather than numbers keeps the rounding done for display out of the stored
 * values.
 */
#include "optics/forms/bbParamsForm.h"

#include "optics/ProcessingSettings.h"
#include "optics/PureWater.h"
#include "optics/forms/DialogControls.h"
#include "util/ConversionUtils.h"
#include "util/ProgramFolders.h"
#include "util/UserServices.h"
#include "util/forms/AccessKeys.h"
#include "util/forms/FormMetrics.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace {

// Positions in m_shownTexts. The box arrays in LoadValues and Confirm, and the field array in
// Confirm, must keep this same order, because they are indexed side by side.
enum ShownText { Beta0Text, Bb0Text, Lambda0Text, GammaText, ChiText };

// 1.67E-04: four significant digits, shown with three in the regional format.
QString ScientificText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Two decimals after the leading digit make the three digits shown. A value such as 1.6748E-04
    // becomes 1.675E-04 in the first rounding, so its last shown digit is decided from that and
    // not from the full value.
    return locale.toString(RoundToSignificant(value, 4), 'E', 2);
}

// Rounding to five digits hides the noise of a float widened to double: 4.32 stored as a float is
// about 4.32000017 and would otherwise not give the same text as the 4.32 in MorelTexts.
QString FiveDigitText(float value)
{
    return DoubleToText(RoundToSignificant(value, 5));
}

// The reference values an option writes into the boxes: beta0, bb0, lambda0,
// gamma.
struct ReferenceTexts {
    // Held as texts so that the comparison works at the precision the user sees. Numbers would
    // differ in digits that the boxes never show.
    QString beta0, bb0, lambda0, gamma;
    bool operator==(const ReferenceTexts&) const = default;
};

// share scales beta0 and bb0 but not the wavelength or the exponent: 1 gives the full reference
// values, 0.5 half of them. The 525 passed to both calls and the text for lambda0 must stay the
// same number, since the values hold at that wavelength.
ReferenceTexts MorelTexts(bool saltwater, double share)
{
    return {ScientificText(PureWater.beta(525, 140, saltwater) * share),
            ScientificText(PureWater.bb(525, saltwater) * share), QStringLiteral("525"), DoubleToText(4.32)};
}

ReferenceTexts InForceTexts(const bbPrefs& prefs)
{
    // Each member must go through the same formatter as its counterpart in MorelTexts, or equal
    // values would compare as different.
    return {ScientificText(prefs.beta0), ScientificText(prefs.bb0), FiveDigitText(prefs.lambda0),
            FiveDigitText(prefs.gammaLambda)};
}

// The option the stored flags name: the last set among recommended, salt,
// fresh, custom and none, fresh when no model is set.
int ChoiceOfFlags(const bbPrefs& prefs)
{
    int choice = bbParamsForm::Custom;
    const std::pair<bool, int> flags[] = {{prefs.VarkonRecommended, bbParamsForm::Recommended},
                                          {prefs.MorelSalt, bbParamsForm::MorelSalt},
                                          {prefs.MorelFresh, bbParamsForm::MorelFresh},
                                          {prefs.CustomPure, bbParamsForm::Custom},
                                          {prefs.NoPure, bbParamsForm::NoPure}};
    // Later entries overwrite earlier ones, so the order of the table is the priority. With both
    // MorelSalt and CustomPure set, the result is Custom.
    for (const auto& [set, option] : flags) {
        if (set)
            choice = option;
    }
    if (!prefs.MorelFresh && !prefs.MorelSalt && !prefs.CustomPure && !prefs.NoPure)
        choice = bbParamsForm::MorelFresh;
    return choice;
}

// The option to show: the one the flags name when its values are the ones in
// force, else "Custom" with the values in force. Without stored settings the
// record holds half the fresh-water values under the fresh-water flag: they
// show as custom values rather than as values that are not in use.
int ChoiceShowingValuesInForce(const bbPrefs& prefs)
{
    // The flag alone is not trusted, because showing a reference option rewrites the boxes and
    // would replace differing values in force. For the half fresh-water record, MorelTexts(false,
    // 1) gives a beta0 twice the stored one, the texts differ and Custom is chosen.
    const int choice = ChoiceOfFlags(prefs);
    switch (choice) {
    case bbParamsForm::MorelSalt:
    case bbParamsForm::MorelFresh:
        return MorelTexts(choice == bbParamsForm::MorelSalt, 1) == InForceTexts(prefs) ? choice
                                                                                       : bbParamsForm::Custom;
    case bbParamsForm::Recommended:
        return MorelTexts(false, 0.5) == InForceTexts(prefs) ? choice : bbParamsForm::Custom;
    case bbParamsForm::NoPure:
        // Lambda0 and gamma do not matter here: with both factors at zero, the water terms are
        // zero at every wavelength.
        return prefs.beta0 == 0 && prefs.bb0 == 0 ? choice : bbParamsForm::Custom;
    default:
        return bbParamsForm::Custom;
    }
}

QLabel* NewFormula(const QString& richText, const QString& tip, QWidget* parent)
{
    auto* label = new QLabel(richText, parent);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    label->setToolTip(tip);
    // Room above and below for the raised and lowered indices.
    label->setContentsMargins(0, TextLines(label, 0.2), 0, TextLines(label, 0.2));
    return label;
}

} // namespace

// Keeps a reference to windows, which must outlive the dialog. The button search has to follow the
// building of all frames, since it finds only the children that exist by then, radio buttons and
// check boxes included.
bbParamsForm::bbParamsForm(ParamsDialogWindows& windows, QWidget* owner) : QDialog(owner), m_windows(windows)
{
    setObjectName(QStringLiteral("bbParamsForm"));
    setWindowTitle(QStringLiteral("Backscattering Parameters"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildBbFrame());
    layout->addWidget(BuildPureWaterFrame());
    layout->addWidget(BuildChiFrame());
    m_includeBeta = new QCheckBox(QStringLiteral("Include beta in .dat files"), this);
    m_includeBeta->setObjectName(QStringLiteral("includeBetaDataCheck"));
    m_includeBeta->setToolTip(QStringLiteral("Check to add beta to output files (bb is always included)"));
    layout->addWidget(m_includeBeta);
    layout->addWidget(BuildButtons());
    MakeFixedDialog(this);

    // A letter typed on a button presses the button it names.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        button->installEventFilter(this);

    // Comes after all the building because it writes to controls in every frame. Its option
    // changes also run OnPureWaterOption, which needs the four number boxes.
    LoadValues();
    CentreOnOwner(this, owner);
}

QWidget* bbParamsForm::BuildBbFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Backscattering coefficient calculation"), this);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(
        NewFormula(QStringLiteral("b<sub>b</sub> = 2&pi; &chi; (&beta; &minus; &beta;<sub>w</sub>)"
                                  " + b<sub>bw</sub>"),
                   QStringLiteral("This formula is used to calculate bb from beta"), frame));
    return frame;
}

// The table sets the order on screen, while each button is stored under its option number, which
// SelectedPureWater and the flags rely on. No option is checked here: the handlers are connected
// before the number boxes are created, so an early toggle would reach boxes that are not there
// yet.
QWidget* bbParamsForm::BuildPureWaterFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Pure-water scattering calculation"), this);
    const std::pair<int, QString> options[] = {{MorelSalt, QStringLiteral("Morel Salt Water")},
                                               {MorelFresh, QStringLiteral("Morel Fresh Water")},
                                               {NoPure, QStringLiteral("None")},
                                               {Custom, QStringLiteral("Custom")},
                                               {Recommended, QStringLiteral("Varkon Recommended")}};
    auto* choices = new QVBoxLayout;
    for (const auto& [index, caption] : options) {
        auto* option = new QRadioButton(caption, frame);
        option->setObjectName(QStringLiteral("PureWaterOption_") + QString::number(index));
        m_pureWater[index] = option;
        choices->addWidget(option);
        // toggled fires for the button switched off as well as the one switched on, and also when
        // code checks a button, which LoadValues uses. The index is copied because the handler
        // outlives the local table.
        connect(option, &QRadioButton::toggled, this, [this, index = index](bool checked) {
            if (checked)
                OnPureWaterOption(index);
        });
    }
    // Hidden, the button still belongs to the group and fills its place in m_pureWater, which
    // SelectedPureWater reads without a null check.
    m_pureWater[Recommended]->setVisible(false); // kept for settings written by older versions
    choices->addStretch();

    m_beta0 = NewTextBox(frame, QStringLiteral("beta0Text"), 9);
    m_bb0 = NewTextBox(frame, QStringLiteral("bb0Text"), 9);
    m_lambda0 = NewTextBox(frame, QStringLiteral("Lambda0Text"), 9);
    m_gamma = NewTextBox(frame, QStringLiteral("GammaText"), 9);
    auto* values = new QGridLayout;
    const std::tuple<QLineEdit*, QString, QString> rows[] = {
        {m_beta0, QStringLiteral("&beta;<sub>0</sub>:"), QStringLiteral("1/(m sr)")},
        {m_bb0, QStringLiteral("b<sub>b0</sub>:"), QStringLiteral("1/m")},
        {m_lambda0, QStringLiteral("&lambda;<sub>0</sub>:"), QStringLiteral("nm")},
        {m_gamma, QStringLiteral("&gamma;:"), QString()}};
    int row = 0;
    for (const auto& [box, caption, unit] : rows) {
        values->addWidget(NewCaption(caption, box, frame), row, 0);
        values->addWidget(box, row, 1);
        if (!unit.isEmpty())
            values->addWidget(new QLabel(unit, frame), row, 2);
        ++row;
    }

    auto* top = new QHBoxLayout;
    top->addLayout(choices);
    top->addSpacing(top->spacing() * 4);
    top->addLayout(values);
    top->addStretch();
    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(top);
    layout->addWidget(NewFormula(QStringLiteral("&beta;<sub>w</sub>(&lambda;) = &beta;<sub>0</sub> "
                                                "(&lambda;<sub>0</sub>/&lambda;)<sup>&gamma;</sup>, &nbsp; "
                                                "b<sub>bw</sub>(&lambda;) = b<sub>b0</sub> "
                                                "(&lambda;<sub>0</sub>/&lambda;)<sup>&gamma;</sup>"),
                                 QStringLiteral("Formula used for calculating beta of water"), frame));
    return frame;
}

// The two options exclude each other but not the pure-water ones, because radio buttons are
// exclusive only among those with the same parent. The state and text set here are starting values
// that LoadValues replaces.
QWidget* bbParamsForm::BuildChiFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("\u03C7 (chi)"), this);
    m_useCalChi = new QRadioButton(QStringLiteral("Use values from calibration file"), frame);
    m_useCalChi->setObjectName(QStringLiteral("UseCalChiOption"));
    m_useCalChi->setToolTip(QStringLiteral("Best default choice"));
    m_useThisChi = new QRadioButton(QStringLiteral("Use this value:"), frame);
    m_useThisChi->setObjectName(QStringLiteral("UseThisChiOption"));
    m_useThisChi->setToolTip(QStringLiteral("Select to enter your own conversion factor from beta to bb"));
    m_useThisChi->setChecked(true);
    m_chi = NewTextBox(frame, QStringLiteral("ChiText"), 9);
    m_chi->setText(QStringLiteral("1.08"));
    m_chi->setToolTip(QStringLiteral("Enter a conversion factor from beta to bb"));
    auto* own = new QHBoxLayout;
    own->addWidget(m_useThisChi);
    own->addWidget(m_chi);
    own->addStretch();
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(m_useCalChi);
    layout->addLayout(own);
    return frame;
}

QWidget* bbParamsForm::BuildButtons()
{
    auto* row = new QWidget(this);
    auto* ok = new QPushButton(QStringLiteral("&OK"), row);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), row);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    // With auto-default off, Enter on a focused Cancel or About button goes to the dialog's
    // default button, OK, instead of pressing the focused one.
    cancel->setAutoDefault(false);
    auto* about = new QPushButton(QStringLiteral("&About..."), row);
    about->setObjectName(QStringLiteral("AboutButton"));
    about->setAutoDefault(false);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(ok);
    layout->addWidget(cancel);
    layout->addWidget(about);
    connect(ok, &QPushButton::clicked, this, &bbParamsForm::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(about, &QPushButton::clicked, this,
            [] { ShowResultMessage(ShowHelpFile(QStringLiteral("aboutbb.htm"))); });
    return row;
}

// The order matters. Checking an option may overwrite the boxes, so the stored gamma and lambda0
// are written after it, and the texts are remembered last.
void bbParamsForm::LoadValues()
{
    m_inForce = CurrentBbPrefs;
    m_beta0->setText(ScientificText(m_inForce.beta0));
    m_bb0->setText(ScientificText(m_inForce.bb0));
    // Custom is checked first so that the boxes keep the values in force and are enabled. The
    // direct call covers the case where Custom was already checked and no toggled signal comes.
    m_pureWater[Custom]->setChecked(true);
    OnPureWaterOption(Custom);
    m_shownChoice = ChoiceShowingValuesInForce(m_inForce);
    // If this is Custom again, nothing fires and the texts stay. For a reference option the
    // handler writes the same texts that were just found equal to the values in force.
    m_pureWater[m_shownChoice]->setChecked(true);
    m_gamma->setText(FiveDigitText(m_inForce.gammaLambda));
    m_lambda0->setText(FiveDigitText(m_inForce.lambda0));
    m_chi->setText(FiveDigitText(m_inForce.chi));
    (m_inForce.useCalFileChi ? m_useCalChi : m_useThisChi)->setChecked(true);
    m_includeBeta->setChecked(m_inForce.IncludeBetaInDatFiles);

    // Read back from the boxes, not from the record, because an option may word a value
    // differently: for NoPure the box holds a plain 0 instead of the scientific form.
    QLineEdit* const boxes[] = {m_beta0, m_bb0, m_lambda0, m_gamma, m_chi};
    for (int i = 0; i < 5; ++i)
        m_shownTexts[i] = boxes[i]->text();
}

// Custom leaves the texts alone, so the numbers of the previous option become the starting point
// for editing. NoPure clears beta0 and bb0 but keeps lambda0 and gamma.
void bbParamsForm::OnPureWaterOption(int index)
{
    const bool custom = index == Custom;
    for (QLineEdit* box : {m_beta0, m_bb0, m_lambda0, m_gamma})
        box->setEnabled(custom);
    if (index == MorelSalt || index == MorelFresh || index == Recommended) {
        const ReferenceTexts texts = MorelTexts(index == MorelSalt, index == Recommended ? 0.5 : 1);
        m_beta0->setText(texts.beta0);
        m_bb0->setText(texts.bb0);
        m_lambda0->setText(texts.lambda0);
        m_gamma->setText(texts.gamma);
    } else if (index == NoPure) {
        m_beta0->setText(QStringLiteral("0"));
        m_bb0->setText(QStringLiteral("0"));
    }
}

int bbParamsForm::SelectedPureWater() const
{
    for (int i = 0; i < 5; ++i) {
        if (m_pureWater[i]->isChecked())
            return i;
    }
    // With no option checked, Custom is the answer that ties the numbers to no model.
    return Custom;
}

// Only what the user changed is checked: values in force pass as they are.
bool bbParamsForm::ValidateChanged()
{
    // The fields are floats, so a number such as 1E39 is refused before Confirm converts it. The
    // same comparison fails for NaN and infinity.
    constexpr double largest = std::numeric_limits<float>::max();
    enum Bound { AtLeastZero, AboveZero, Any };
    const std::tuple<QLineEdit*, int, Bound, QString> checks[] = {
        {m_beta0, Beta0Text, AtLeastZero, QStringLiteral("pure-water beta at the reference wavelength")},
        {m_bb0, Bb0Text, AtLeastZero, QStringLiteral("pure-water bb at the reference wavelength")},
        {m_lambda0, Lambda0Text, AboveZero, QStringLiteral("reference wavelength")},
        {m_gamma, GammaText, Any, QStringLiteral("spectral exponent gamma")},
        {m_chi, ChiText, AboveZero, QStringLiteral("conversion factor from beta to bb")}};
    // Stops at the first bad box, reports it and selects its text for retyping. The user therefore
    // sees one message for each press of OK.
    for (const auto& [box, shown, bound, tag] : checks) {
        if (box->text() == m_shownTexts[shown])
            continue;
        double value = 0;
        const bool number = ReadRegionalNumber(box->text(), value) && std::fabs(value) <= largest;
        const bool inRange = bound == AtLeastZero ? value >= 0 : bound == AboveZero ? value > 0 : true;
        if (number && inRange)
            continue;
        const QString range = bound == AtLeastZero ? QStringLiteral("of 0 or more ")
                              : bound == AboveZero ? QStringLiteral("above 0 ")
                                                   : QString();
        ShowErrorMessage(QStringLiteral("Please enter a numeric value ") + range +
                         QStringLiteral("for the ") + tag + u'.');
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        return false;
    }
    return true;
}

void bbParamsForm::Confirm()
{
    if (!ValidateChanged())
        return;
    // Starting from the snapshot keeps whatever this dialog has no control for. An untouched box
    // keeps its full stored value: 1.6712E-04 shown as 1.67E-04 is not cut to 1.67E-04.
    bbPrefs prefs = m_inForce;
    QLineEdit* const boxes[] = {m_beta0, m_bb0, m_lambda0, m_gamma, m_chi};
    float* const fields[] = {&prefs.beta0, &prefs.bb0, &prefs.lambda0, &prefs.gammaLambda, &prefs.chi};
    bool pureWaterChanged = SelectedPureWater() != m_shownChoice;
    for (int i = 0; i < 5; ++i) {
        if (boxes[i]->text() == m_shownTexts[i])
            continue;
        *fields[i] = float(TextToDouble(boxes[i]->text()));
        // A new chi alone does not count as a pure-water change, so the model flags stay as they
        // were.
        pureWaterChanged = pureWaterChanged || i != ChiText;
    }
    // The model flags follow the options once the pure-water part changed;
    // untouched, the flags in force stay (the values may be custom ones shown
    // under "Custom" while a model flag is set).
    if (pureWaterChanged) {
        // Exactly one of the five flags ends up set, even if the stored record had several.
        const int choice = SelectedPureWater();
        prefs.MorelSalt = choice == MorelSalt;
        prefs.MorelFresh = choice == MorelFresh;
        prefs.VarkonRecommended = choice == Recommended;
        prefs.NoPure = choice == NoPure;
        prefs.CustomPure = choice == Custom;
    }
    prefs.useCalFileChi = m_useCalChi->isChecked();
    prefs.IncludeBetaInDatFiles = m_includeBeta->isChecked();

    // The new record is put in force before the windows are recalculated, so that the
    // recalculation does not start while the old values are current.
    CurrentBbPrefs = prefs;
    SaveBbPrefs(CurrentBbPrefs);
    for (const MainWindowInfo& window : m_windows.WindowsInUse())
        m_windows.RecalculateWindow(window.slot);
    accept();
}

// Returning true consumes a key press that was handled as an access key, so the focused button
// does not act on it too.
bool bbParamsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (HandleAccessKeyPress(this, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

// The dialog lives only for this call, and so does its need for windows. The result is true only
// after Confirm has stored the record; cancelling leaves CurrentBbPrefs unchanged.
bool ShowBbParamsDialog(ParamsDialogWindows& windows, QWidget* owner)
{
    bbParamsForm dialog(windows, owner);
    return dialog.exec() == QDialog::Accepted;
}
