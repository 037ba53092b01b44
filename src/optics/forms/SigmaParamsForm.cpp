/*
 * Shows the sigma-correction parameters on tabs, checks what the user types and writes it to
 * CurrentSigmaParams on OK. One class serves both dialogs: m_old picks the captions, the extra
 * pure-water box and the kind of example, so some members stay null in one form. The constructor
 * builds the controls first, then connects the tab signal and fills the boxes from
 * CurrentSigmaParams. The examples work on a scratch copy of the record, so typing or cancelling
 * changes nothing outside the dialog. Confirm validates, stores the boxes and then updates and
 * recalculates the windows in use, in that order.
 */
#include "optics/forms/SigmaParamsForm.h"

#include "optics/PureWater.h"
#include "optics/forms/DialogControls.h"
#include "util/ConversionUtils.h"
#include "util/InstUtils.h"
#include "util/PathUtils.h"
#include "util/ProgramFolders.h"
#include "util/UserServices.h"
#include "util/forms/FormMetrics.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Key of the dynamic property in which NewValueBox stores a box's description, for EnforceLimits
// to read back when it words its error message.
const char* const TagProperty = "tag";
const QString ValueOrFileTip =
    QStringLiteral("Enter a value, or the name of a file containing spectral data.");

// The values are compared with the tab widget's current index, so they must follow the order of
// the addTab calls in the constructor.
enum Tab { LumivaneTab = 0, CCorvoTab = 1, ThirdTab = 2 };

// The Browse buttons by index: the box they fill and the open dialog's title.
enum BrowseIndex { BrowseBTilde = 0, BrowseAw = 1, BrowseAStar = 2 };

// The tag is shown to the user: EnforceLimits puts it after "for the" and before the full stop, so
// it has to read as the end of a sentence.
QLineEdit* NewValueBox(QWidget* parent, const QString& name, const QString& tag, int digits)
{
    QLineEdit* box = NewTextBox(parent, name, digits);
    box->setProperty(TagProperty, tag);
    SelectAllOnFocus(box);
    return box;
}

QLabel* NewFormula(const QString& richText, QWidget* parent)
{
    auto* label = new QLabel(richText, parent);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    // Room above and below for the raised and lowered indices.
    label->setContentsMargins(0, TextLines(label, 0.2), 0, TextLines(label, 0.2));
    return label;
}

// A wavelength as typed: the regional number, or else the number the text
// starts with ("532 nm").
double TypedWavelength(const QString& text)
{
    double value = 0;
    return ReadRegionalNumber(text, value) ? value : LeadingNumber(text);
}

// A value that RoundToInt32 refuses becomes 0 instead of letting the exception leave a Qt slot.
// UpdateExample passes only values above 350 and up to 1000, so the fallback matters for
// CalculateExample, which takes whatever was typed.
int WholeWavelength(double wavelength)
{
    try {
        return RoundToInt32(wavelength);
    } catch (const ConversionError&) {
        return 0;
    }
}

// " 0.000": a blank, then the regional number with the given decimals.
QString ExampleText(float absorption, int decimals)
{
    // Without this option a result such as 1234.5 would get a thousands separator in many regions.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return u' ' + locale.toString(double(absorption), 'f', decimals);
}

// An existing file wins over a number, so the text is parsed only when no file has that name. The
// file member is cleared in the numeric case, because a leftover name would make PairText show the
// file again in place of the value.
void ReadPair(const QLineEdit* box, double& value, QString& file)
{
    if (FileExists(box->text())) {
        file = box->text();
        value = ValueFromTableFile;
    } else {
        file.clear();
        value = TextToDouble(box->text());
    }
}

// The reverse of ReadPair: a non-empty file name decides, and the value beside it is then only the
// ValueFromTableFile marker and is not shown.
QString PairText(double value, const QString& file)
{
    return file.isEmpty() ? DoubleToText(value) : file;
}

} // namespace

// The order matters here. The tabs and the button row must exist before OnTabChanged can run,
// since it uses m_defaults, and FillBoxes writes to boxes that the tab builders create.
SigmaParamsForm::SigmaParamsForm(bool oldForm, ParamsDialogWindows& windows, QWidget* owner)
    : QDialog(owner), m_old(oldForm), m_windows(windows)
{
    setObjectName(oldForm ? QStringLiteral("SigmaParamsFormOld") : QStringLiteral("SigmaParamsFormNew"));
    setWindowTitle(QStringLiteral("Sigma Correction Parameters"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SigmaTabs"));
    m_tabs->addTab(BuildLumivaneTab(),
                   oldForm ? QStringLiteral("Lumivane Sigma") : QStringLiteral("Lumivane"));
    m_tabs->addTab(BuildCCorvoTab(), oldForm ? QStringLiteral("c-Corvo Sigma") : QStringLiteral("c-Corvo"));
    auto* third =
        new QLabel(oldForm ? QStringLiteral("See \"About...\" for how the sigma correction works.")
                           : QStringLiteral("a-Corvo measures Kbb directly and therefore no additional "
                                            "parameters must be set."));
    third->setWordWrap(true);
    third->setAlignment(Qt::AlignCenter);
    third->setMargin(third->fontMetrics().height());
    m_tabs->addTab(third, oldForm ? QStringLiteral("About") : QStringLiteral("a-Corvo"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(BuildButtons());
    MakeFixedDialog(this);

    // Connected only now because adding the first tab already emits currentChanged, at a time when
    // m_defaults is still null.
    connect(m_tabs, &QTabWidget::currentChanged, this, &SigmaParamsForm::OnTabChanged);
    // The old form hides the third tab but still adds it, so the tab widget holds the same pages
    // at the same indices in both forms.
    if (oldForm)
        m_tabs->setTabVisible(ThirdTab, false);
    SelectTabForActiveWindow();
    FillBoxes();
    CentreOnOwner(this, owner);
}

// The page is created without a parent and goes to the tab widget in addTab. BuildValueBoxes has
// to run before BuildExampleFrame, which connects to the boxes made there and would otherwise find
// null pointers.
QWidget* SigmaParamsForm::BuildLumivaneTab()
{
    auto* tab = new QWidget;
    auto* top = new QHBoxLayout;
    top->addWidget(BuildValueBoxes(tab));
    top->addWidget(BuildFormulaFrames(tab), 1);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(top);
    layout->addWidget(m_old ? BuildCalculateFrame(tab) : BuildExampleFrame(tab));
    layout->addStretch();
    return tab;
}

QWidget* SigmaParamsForm::BuildValueBoxes(QWidget* tab)
{
    auto* boxes = new QWidget(tab);
    auto* grid = new QGridLayout(boxes);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Lays out one row: caption, box, and in the third column either a Browse button or a unit. A
    // negative browseIndex means no button, and the unit then appears if there is one. The click
    // handler copies browseIndex, because the parameter is gone by the time the button is pressed.
    auto addRow = [&](QLineEdit* box, const QString& caption, const QString& unit, int browseIndex) {
        grid->addWidget(NewCaption(caption, box, boxes), row, 0);
        grid->addWidget(box, row, 1);
        if (browseIndex >= 0) {
            auto* browse = new QPushButton(QStringLiteral("Browse..."), boxes);
            browse->setObjectName(QStringLiteral("BrowseButton_") + QString::number(browseIndex));
            // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one
            // would then take Enter away from OK.
            browse->setAutoDefault(false);
            connect(browse, &QPushButton::clicked, this, [this, browseIndex] { Browse(browseIndex); });
            grid->addWidget(browse, row, 2);
        } else if (!unit.isEmpty()) {
            grid->addWidget(NewCaption(unit, box, boxes), row, 2);
        }
        ++row;
    };

    // The boxes are created from top to bottom, which also sets the order of the Tab key, since Qt
    // chains the focus in order of creation. A new row should be created at the place where it is
    // to appear.
    m_bTilde =
        NewValueBox(boxes, QStringLiteral("bTildeBox"), QStringLiteral("backscattering probability"), 28);
    m_bTilde->setToolTip(ValueOrFileTip);
    addRow(m_bTilde, QStringLiteral("Backscattering probability, b&#771;<sub>b</sub>:"), QString(),
           BrowseBTilde);
    m_aStar = NewValueBox(boxes, QStringLiteral("aStarBox"),
                          QStringLiteral("chlorophyll-specific absorption coefficient"), 28);
    m_aStar->setToolTip(ValueOrFileTip);
    addRow(m_aStar, QStringLiteral("Chlorophyll-specific absorption, a*:"), QString(), BrowseAStar);
    // In the new form m_aw stays null, so code that runs in both forms has to test it before use.
    if (m_old) {
        m_aw = NewValueBox(boxes, QStringLiteral("awBox"), QStringLiteral("pure-water absorption"), 28);
        m_aw->setToolTip(ValueOrFileTip);
        addRow(m_aw, QStringLiteral("Pure-water absorption, a<sub>w</sub>:"), QString(), BrowseAw);
    }
    m_c = NewValueBox(boxes, QStringLiteral("cBox"), QStringLiteral("chlorophyll concentration"), 10);
    m_c->setToolTip(QStringLiteral("Cholorophyll concentration, mg/m^3"));
    addRow(m_c, QStringLiteral("Chlorophyll concentration, C:"), QStringLiteral("mg/m<sup>3</sup>"), -1);
    m_ad400 = NewValueBox(boxes, QStringLiteral("ad400Box"),
                          QStringLiteral("coefficient of absorption due to dissolved matter"), 10);
    m_ad400->setToolTip(QStringLiteral("Absorption due to dissolved matter, per m"));
    addRow(m_ad400, QStringLiteral("Dissolved-matter absorption, a<sub>d</sub>(400):"), QStringLiteral("1/m"),
           -1);
    m_gammaY = NewValueBox(boxes, QStringLiteral("gammaYBox"), QStringLiteral("gamma sub y"), 10);
    m_gammad = NewValueBox(boxes, QStringLiteral("gammadBox"), QStringLiteral("gamma sub d"), 10);
    if (!m_old) {
        m_gammaY->setToolTip(
            QStringLiteral("Exponential scaling coefficient of Chlorophyll-specific absorption"));
        m_gammad->setToolTip(QStringLiteral("Exponential scaling coefficient for detrital absorption"));
    }
    addRow(m_gammaY, QStringLiteral("Chlorophyll absorption slope, &gamma;<sub>y</sub>:"), QString(), -1);
    addRow(m_gammad, QStringLiteral("Detrital absorption slope, &gamma;<sub>d</sub>:"), QString(), -1);
    // The row after the last one is empty and takes all spare height, which keeps the rows
    // together at the top.
    grid->setRowStretch(row, 1);
    return boxes;
}

// These texts only display the model and nothing here is calculated, so a change to the
// calculation has to be repeated here by hand. The placeholder %1 becomes the water term in the
// old form and nothing in the new one.
QWidget* SigmaParamsForm::BuildFormulaFrames(QWidget* tab)
{
    const QString water = m_old ? QStringLiteral(" + a<sub>w</sub>") : QString();
    auto* kbb = new QGroupBox(QStringLiteral("Estimation of Kbb"), tab);
    auto* kbbLayout = new QVBoxLayout(kbb);
    kbbLayout->addWidget(
        NewFormula(QStringLiteral("K<sub>bb</sub> = a + 0.4 b<sub>b</sub> / b&#771;<sub>b</sub>"), kbb));
    kbbLayout->addWidget(NewFormula(
        QStringLiteral(
            "a(&lambda;) = a<sub>d</sub>(400) exp(&minus;&gamma;<sub>d</sub> (&lambda; &minus; 400))"
            "<br>+ [1 + 0.2 exp(&minus;&gamma;<sub>y</sub> (&lambda; &minus; 440))]"
            " (0.06 a* C<sup>0.65</sup>%1)")
            .arg(water),
        kbb));

    auto* sigma = new QGroupBox(QStringLiteral("Sigma function for backscattering correction"), tab);
    auto* sigmaLayout = new QVBoxLayout(sigma);
    sigmaLayout->addWidget(
        NewFormula(QStringLiteral("&beta;<sub>corrected</sub> = &sigma;(K<sub>bb</sub>) &beta;"), sigma));
    sigmaLayout->addWidget(NewFormula(
        QStringLiteral("&sigma;(K<sub>bb</sub>) = &sigma;<sub>0</sub> + &sigma;<sub>1</sub> K<sub>bb</sub> + "
                       "&sigma;<sub>2</sub> K<sub>bb</sub><sup>2</sup> &nbsp;or&nbsp; "
                       "&sigma;<sub>0</sub> exp(k K<sub>bb</sub>)"),
        sigma));
    sigmaLayout->addWidget(NewFormula(QStringLiteral("(the coefficients come with the calibration)"), sigma));

    auto* frames = new QWidget(tab);
    auto* layout = new QVBoxLayout(frames);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kbb);
    layout->addWidget(sigma);
    layout->addStretch();
    return frames;
}

QWidget* SigmaParamsForm::BuildExampleFrame(QWidget* tab)
{
    auto* frame = new QGroupBox(QStringLiteral("Example absorption calculation"), tab);
    m_wavelength = NewTextBox(frame, QStringLiteral("WavelengthText"), 6);
    m_wavelength->setText(QStringLiteral("532"));
    m_exampleResult = new QLabel(frame);
    m_exampleResult->setObjectName(QStringLiteral("aExampleLabel"));
    // Reserves room for five digits and three decimals, the shape ExampleText gives. The dialog
    // takes its size from its layout, so without the reserve it could grow and shrink while the
    // user types.
    m_exampleResult->setMinimumWidth(
        m_exampleResult->fontMetrics().horizontalAdvance(QStringLiteral(" 00000.000")));
    auto* layout = new QHBoxLayout(frame);
    layout->addWidget(NewCaption(QStringLiteral("wavelength:"), m_wavelength, frame));
    layout->addWidget(m_wavelength);
    layout->addWidget(new QLabel(QStringLiteral("nm"), frame));
    layout->addSpacing(layout->spacing() * 3);
    layout->addWidget(NewCaption(QStringLiteral("a:"), m_exampleResult, frame));
    layout->addWidget(m_exampleResult);
    layout->addWidget(new QLabel(QStringLiteral("1/m"), frame));
    layout->addStretch();
    // A change in one of these boxes recalculates the example at once. m_aw is left out because
    // this frame belongs to the new form, where it is null. The wavelength was set before the
    // connection, so setting it does not start a calculation on empty boxes.
    for (QLineEdit* box : {m_bTilde, m_aStar, m_c, m_gammaY, m_gammad, m_ad400, m_wavelength})
        connect(box, &QLineEdit::textChanged, this, &SigmaParamsForm::UpdateExample);
    return frame;
}

QWidget* SigmaParamsForm::BuildCalculateFrame(QWidget* tab)
{
    auto* frame = new QGroupBox(QStringLiteral("Example Calculation"), tab);
    m_lambda = NewTextBox(frame, QStringLiteral("LambdaBox"), 6);
    m_lambda->setText(QStringLiteral(" 500"));
    SelectAllOnFocus(m_lambda);
    auto* calculate = new QPushButton(QStringLiteral("Calculate"), frame);
    calculate->setObjectName(QStringLiteral("CalculateButton"));
    calculate->setAutoDefault(false);
    m_calculated = NewTextBox(frame, QStringLiteral("aCalcBox"), 10);
    // Read-only rather than disabled, so the result can still be selected and copied.
    m_calculated->setReadOnly(true);
    auto* layout = new QHBoxLayout(frame);
    layout->addWidget(NewCaption(QStringLiteral("Wavelength:"), m_lambda, frame));
    layout->addWidget(m_lambda);
    layout->addWidget(new QLabel(QStringLiteral("nm"), frame));
    layout->addWidget(calculate);
    layout->addSpacing(layout->spacing() * 3);
    layout->addWidget(NewCaption(QStringLiteral("a:"), m_calculated, frame));
    layout->addWidget(m_calculated);
    layout->addWidget(new QLabel(QStringLiteral("1/m"), frame));
    layout->addStretch();
    // Only the button starts the calculation, so after an edit the old result stays in view until
    // it is pressed again.
    connect(calculate, &QPushButton::clicked, this, &SigmaParamsForm::CalculateExample);
    return frame;
}

// The two options exclude each other because they share the page as parent. Another radio button
// with the same parent would join their group.
QWidget* SigmaParamsForm::BuildCCorvoTab()
{
    auto* tab = new QWidget;
    m_cOption[0] = new QRadioButton(QStringLiteral("Kbb = pc"), tab);
    m_cOption[0]->setObjectName(QStringLiteral("cOption_0"));
    m_cOption[0]->setChecked(true);
    m_cOption[1] = new QRadioButton(QStringLiteral("Use same method as Lumivane"), tab);
    m_cOption[1]->setObjectName(QStringLiteral("cOption_1"));
    m_p = NewValueBox(tab, QStringLiteral("pBox"), QStringLiteral("p"), 10);
    auto* p = new QHBoxLayout;
    // Indents the p row by the width of the radio indicator plus its gap, so that it lines up with
    // the option's text. With 13 and 6 pixels it starts at 19.
    p->setContentsMargins(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                              style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing),
                          0, 0, 0);
    p->addWidget(NewCaption(QStringLiteral("p:"), m_p, tab));
    p->addWidget(m_p);
    p->addStretch();
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(m_cOption[0]);
    layout->addLayout(p);
    layout->addWidget(m_cOption[1]);
    layout->addStretch();
    // p applies to the first option only. The first option was checked before this connection was
    // made, so FillBoxes sets the enabled state itself.
    connect(m_cOption[0], &QRadioButton::toggled, m_p, &QLineEdit::setEnabled);
    return tab;
}

// Creates m_defaults, which OnTabChanged needs. Cancel needs no undo step, because the edits live
// in the boxes until Confirm copies them.
QWidget* SigmaParamsForm::BuildButtons()
{
    auto* row = new QWidget(this);
    auto* about = new QPushButton(QStringLiteral("&About..."), row);
    about->setObjectName(QStringLiteral("AboutButton"));
    about->setAutoDefault(false);
    m_defaults = new QPushButton(QStringLiteral("Restore Defaults"), row);
    m_defaults->setObjectName(QStringLiteral("DefaultsButton"));
    m_defaults->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("&OK"), row);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), row);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setAutoDefault(false);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(about);
    layout->addWidget(m_defaults);
    layout->addStretch();
    layout->addWidget(ok);
    layout->addWidget(cancel);
    connect(about, &QPushButton::clicked, this,
            [] { ShowResultMessage(ShowHelpFile(QStringLiteral("aboutSigma.htm"))); });
    connect(m_defaults, &QPushButton::clicked, this, &SigmaParamsForm::RestoreDefaults);
    connect(ok, &QPushButton::clicked, this, &SigmaParamsForm::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return row;
}

// Opens the dialog on the tab for the device of the active window. In the old form an a-Corvo
// window leads to the Lumivane tab, since the third tab is hidden there, and so does any other
// device.
void SigmaParamsForm::SelectTabForActiveWindow()
{
    const DeviceType type = m_windows.ActiveWindowCalDeviceType();
    int tab = LumivaneTab;
    if (type == DeviceCCorvo)
        tab = CCorvoTab;
    else if (type == DeviceACorvo && !m_old)
        tab = ThirdTab;
    m_tabs->setCurrentIndex(tab);
    // setCurrentIndex emits nothing when the index is already current, as with the Lumivane tab
    // right after building. The direct call makes sure the Restore Defaults button is shown or
    // hidden in that case too.
    OnTabChanged(tab);
}

void SigmaParamsForm::FillBoxes()
{
    const SigmaParams& params = CurrentSigmaParams;
    m_ad400->setText(DoubleToText(params.ad400));
    m_c->setText(DoubleToText(params.C));
    m_gammad->setText(DoubleToText(params.gammad));
    m_gammaY->setText(DoubleToText(params.gammay));
    m_p->setText(DoubleToText(params.p));
    m_aStar->setText(PairText(params.aStarValue, params.aStarFile));
    m_bTilde->setText(PairText(params.bbTildeValue, params.bbTildeFile));
    if (m_aw)
        m_aw->setText(PairText(params.awValue, params.awFile));
    // Only the second option needs setting, because BuildCCorvoTab has checked the first.
    if (params.cUseLV)
        m_cOption[1]->setChecked(true);
    m_p->setEnabled(m_cOption[0]->isChecked());
    // In the new form the setText calls above already trigger UpdateExample while other boxes are
    // still unfilled. This last call makes the example match the complete set.
    if (m_wavelength)
        UpdateExample();
}

// Overwrites only the members that have a box here, so callers pass a record that already holds
// sensible values for the rest, such as a copy of CurrentSigmaParams. It checks no limits: Confirm
// and CalculateExample call ValidateParams first, while UpdateExample does not.
void SigmaParamsForm::FormToSigmaParams(SigmaParams& params) const
{
    params.ad400 = TextToDouble(m_ad400->text());
    params.C = TextToDouble(m_c->text());
    params.gammad = TextToDouble(m_gammad->text());
    params.gammay = TextToDouble(m_gammaY->text());
    params.p = TextToDouble(m_p->text());
    ReadPair(m_aStar, params.aStarValue, params.aStarFile);
    ReadPair(m_bTilde, params.bbTildeValue, params.bbTildeFile);
    if (m_aw)
        ReadPair(m_aw, params.awValue, params.awFile);
    params.cUseLV = m_cOption[1]->isChecked();
}

// Both limits count as valid, so 0.04 passes for the backscattering probability and 0.05 does not.
// The calls are chained so that one failure skips the rest and the user sees a single message.
bool SigmaParamsForm::ValidateParams()
{
    if (!EnforceLimits(m_bTilde, true, 0.005, 0.04))
        return false;
    if (m_aw && !EnforceLimits(m_aw, true, 0, 10))
        return false;
    return EnforceLimits(m_aStar, true, 0, 1) && EnforceLimits(m_c, false, 0, 1000000);
}

// With fileOK the existence of the file is enough and its contents are not read here. Otherwise
// the text must be a regional number within the limits; a NaN fails both comparisons and is
// refused as well.
bool SigmaParamsForm::EnforceLimits(QLineEdit* box, bool fileOK, double lower, double upper)
{
    if (fileOK && FileExists(box->text()))
        return true;
    double value = 0;
    if (ReadRegionalNumber(box->text(), value) && lower <= value && value <= upper)
        return true;
    // For m_bTilde the parts join to "... between 0.005 and 0.04 for the backscattering
    // probability.", with the numbers as DoubleToText writes them.
    const QString request =
        fileOK ? QStringLiteral("Please enter either a valid file name or a numeric value between ")
               : QStringLiteral("Please enter a numeric value between ");
    ShowErrorMessage(request + DoubleToText(lower) + QStringLiteral(" and ") + DoubleToText(upper) +
                     QStringLiteral(" for the ") + box->property(TagProperty).toString() + u'.');
    // The box may sit on a tab that is not in front.
    for (int i = 0; i < m_tabs->count(); ++i) {
        // The page has to come to the front before setFocus, because a box on a hidden page cannot
        // take the keyboard.
        if (m_tabs->widget(i)->isAncestorOf(box))
            m_tabs->setCurrentIndex(i);
    }
    box->setFocus(Qt::OtherFocusReason);
    // The focus filter selects only when the box gains the focus. If it had the focus all along no
    // such event comes, so the text is selected here.
    box->selectAll();
    return false;
}

void SigmaParamsForm::Browse(int index)
{
    // m_aw cannot be null when it is picked here, because the button with index BrowseAw is
    // created only together with that box.
    QLineEdit* box = index == BrowseBTilde ? m_bTilde : index == BrowseAw ? m_aw : m_aStar;
    const QString title = index == BrowseBTilde ? QStringLiteral("Select backscattering probability file")
                          : index == BrowseAw   ? QStringLiteral("Select pure-water absorption file")
                                              : QStringLiteral("Select chlorophyll-specific absorption file");
    const QString folder = GetFolder(box->text());
    // Starts in the folder of the file now in the box if that folder exists, else in the program's
    // own folder.
    const QString start = !folder.isEmpty() && DirExists(folder) ? folder : GetAppPath();
    const QString chosen = ChooseFileToOpen(
        title, start, box->text(),
        {QStringLiteral("Comma-separated Values File (*.csv)"), QStringLiteral("All Files (*)")}, this);
    // An empty name means that nothing was chosen, and the box keeps its text.
    if (chosen.isEmpty())
        return;
    box->setText(chosen);
    box->setCursorPosition(int(chosen.size()));
}

// Resets only the tab in front, and only its boxes: CurrentSigmaParams stays as it is until OK.
// The table names are entered without testing for the files, which happens when the boxes are
// validated.
void SigmaParamsForm::RestoreDefaults()
{
    if (m_tabs->currentIndex() == LumivaneTab) {
        m_ad400->setText(DoubleToText(0.01));
        m_aStar->setText(AddBackslash(GetAppPath()) + QStringLiteral("aStar.csv"));
        if (m_aw)
            m_aw->setText(AddBackslash(GetAppPath()) + QStringLiteral("aw.csv"));
        m_bTilde->setText(DoubleToText(0.015));
        m_c->setText(DoubleToText(0.1));
        m_gammad->setText(DoubleToText(0.011));
        m_gammaY->setText(DoubleToText(0.014));
    } else if (m_tabs->currentIndex() == CCorvoTab) {
        m_p->setText(DoubleToText(0.6));
        // Checking this option also enables m_p again, through the connection made in
        // BuildCCorvoTab.
        m_cOption[0]->setChecked(true);
    }
}

// RestoreDefaults has nothing to reset on the third tab, so the button is hidden there.
void SigmaParamsForm::OnTabChanged(int index)
{
    m_defaults->setVisible(index != ThirdTab);
}

// Runs at each edit, so it works on a copy and leaves out ValidateParams, which would bring up an
// error message while a number is only half typed.
void SigmaParamsForm::UpdateExample()
{
    SigmaParams scratch = CurrentSigmaParams;
    FormToSigmaParams(scratch);
    const double wavelength = TypedWavelength(m_wavelength->text());
    QString text = QStringLiteral("-----");
    // The typed value is tested before rounding: 350 gives dashes, 350.4 passes and is calculated
    // at 350, 1000 passes and 1000.4 does not.
    if (wavelength > 350 && wavelength <= 1000) {
        const float absorption = CalcSigmaAbsorption(scratch, WholeWavelength(wavelength), false);
        if (std::isfinite(absorption)) // a table that cannot be read has been reported
            text = ExampleText(absorption, 3);
    }
    m_exampleResult->setText(text);
}

// Being run on request, this may stop with a message about a bad box. The wavelength itself has no
// range test here, and the result has four decimals where the live example has three.
void SigmaParamsForm::CalculateExample()
{
    if (!ValidateParams())
        return;
    SigmaParams scratch = CurrentSigmaParams;
    FormToSigmaParams(scratch);
    const float absorption =
        CalcSigmaAbsorption(scratch, WholeWavelength(TypedWavelength(m_lambda->text())), true);
    m_calculated->setText(std::isfinite(absorption) ? ExampleText(absorption, 4) : QStringLiteral("-----"));
}

void SigmaParamsForm::Confirm()
{
    if (!ValidateParams())
        return;
    // The parameters must be stored before the loop, because UpdateWindowCalibration is told only
    // the window and the kind of update, not the values. When validation fails nothing has been
    // stored and the dialog stays open.
    FormToSigmaParams(CurrentSigmaParams);
    const SigmaCalUpdate update = m_old ? SigmaCalUpdate::SigmasOnly : SigmaCalUpdate::All;
    for (const MainWindowInfo& window : m_windows.WindowsInUse()) {
        // The calibration goes first, so that the recalculation of the same window uses the
        // updated one.
        m_windows.UpdateWindowCalibration(window.slot, update);
        m_windows.RecalculateWindow(window.slot);
    }
    accept();
}

// exec returns only after the dialog is closed, so the form can live on the stack, and the
// reference it keeps to windows stays valid for its whole life.
bool ShowSigmaParamsDialog(ParamsDialogWindows& windows, QWidget* owner)
{
    if (CurrentSigmaParams.includePurewater) {
        SigmaParamsFormOld dialog(windows, owner);
        return dialog.exec() == QDialog::Accepted;
    }
    SigmaParamsFormNew dialog(windows, owner);
    return dialog.exec() == QDialog::Accepted;
}
