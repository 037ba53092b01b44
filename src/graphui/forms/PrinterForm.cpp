/*
 * Builds the print dialog and turns its boxes into PrintOptions. The constructor sets defaults
 * from the current printer, lays the stored settings over them and then brings the program's
 * printer in line with the list. After that the dialog is run again and again: the caller sets the
 * legend's state, runs exec() and reads Options(). The printer is not among the options; it
 * travels through SetCurrentPrinterName.
 */
#include "graphui/forms/PrinterForm.h"

#include "graphui/forms/ProgramPrinter.h"
#include "util/ElementName.h"
#include "util/forms/CentreOverOwner.h"
#include "util/forms/FormMetrics.h"
#include "util/forms/FormPersistence.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

template <typename T> T* PrinterNamed(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

QPixmap OrientationPicture(int orientation, int lineHeight)
{
    // A sheet of A-series proportions, the long side three lines.
    const double longSide = 3.0 * lineHeight;
    const QSizeF sheet =
        orientation == 0 ? QSizeF(longSide / 1.414, longSide) : QSizeF(longSide, longSide / 1.414);
    // The picture is a square of the long side with a pixel to spare on each side for the outline,
    // so both orientations take the same room. A line height of 16 gives a long side of 48, a
    // short side of about 33.9 and a picture of 50 by 50.
    QPixmap picture(QSize(int(longSide) + 2, int(longSide) + 2));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the sheet in the square: a landscape sheet of 48 by 33.9 starts at x = 1 and y =
    // 14.1 / 2 + 1, about 8.
    const QRectF page(QPointF((longSide - sheet.width()) / 2 + 1, (longSide - sheet.height()) / 2 + 1),
                      sheet);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(page);
    // A header line and a small chart with a rising curve.
    const double m = sheet.width() / 8;
    painter.drawLine(QPointF(page.left() + 2 * m, page.top() + m),
                     QPointF(page.right() - 2 * m, page.top() + m));
    // The margin m is an eighth of the sheet's width. A landscape sheet 48 wide has m = 6: the
    // chart keeps 6 from the left, right and bottom edges and 12 from the top, where the header
    // line lies at 6.
    const QRectF chart = page.adjusted(m, 2 * m, -m, -m);
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawRect(chart);
    painter.setPen(QPen(Qt::blue, 1.5));
    // y grows downwards, so the curve starts m / 2 inside the lower left corner of the chart and
    // ends m / 2 from its right side and m below its top.
    painter.drawLine(chart.bottomLeft() + QPointF(m / 2, -m / 2), chart.topRight() + QPointF(-m / 2, m));
    return picture;
}

PrinterForm::PrinterForm(bool legendTicked, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("PrinterForm"));
    setWindowTitle(QStringLiteral("Print"));
    auto* layout = new QVBoxLayout(this);

    auto* printerRow = new QHBoxLayout;
    auto* printerLabel = PrinterNamed(new QLabel(QStringLiteral("Printer:")), "Label1");
    m_printers = PrinterNamed(new QComboBox, "PrinterCombo");
    m_printers->setMinimumContentsLength(24);
    printerRow->addWidget(printerLabel);
    printerRow->addWidget(m_printers, 1);
    layout->addLayout(printerRow);

    auto* middle = new QHBoxLayout;
    auto* orientation = new QGroupBox(QStringLiteral("Orientation"));
    auto* orientationLayout = new QGridLayout(orientation);
    const char* const captions[] = {"Portrait", "Landscape"};
    for (int i = 0; i < 2; ++i) {
        m_orientation[std::size_t(i)] =
            PrinterNamed(new QRadioButton(QString::fromLatin1(captions[i])), "OrientationOption");
        m_orientation[std::size_t(i)]->setObjectName(ElementName("OrientationOption", i));
        orientationLayout->addWidget(m_orientation[std::size_t(i)], i, 0);
        m_pictures[std::size_t(i)] = PrinterNamed(new QLabel, "OrientationImage");
        m_pictures[std::size_t(i)]->setObjectName(ElementName("OrientationImage", i));
        m_pictures[std::size_t(i)]->setPixmap(OrientationPicture(i, TextLines(this, 1)));
        // Both pictures lie in the same cells, rows 0 and 1 of column 1; ShowOrientation leaves
        // just the one of the ticked button visible.
        orientationLayout->addWidget(m_pictures[std::size_t(i)], 0, 1, 2, 1, Qt::AlignCenter);
        // The two buttons share a parent and so exclude each other: one click toggles both and
        // runs ShowOrientation twice. It reads the buttons afresh and can be repeated freely.
        connect(m_orientation[std::size_t(i)], &QRadioButton::toggled, this, &PrinterForm::ShowOrientation);
    }
    m_aspect = PrinterNamed(new QCheckBox(QStringLiteral("Keep aspect ratio")), "AspectCheck");
    orientationLayout->addWidget(m_aspect, 2, 0, 1, 2);
    middle->addWidget(orientation);

    auto* added = new QGroupBox(QStringLiteral("Added Information"));
    auto* addedLayout = new QGridLayout(added);
    m_title = PrinterNamed(new QCheckBox(QStringLiteral("Title")), "ShowTitleCheck");
    m_titleText = PrinterNamed(new QPlainTextEdit, "TitleText");
    m_titleText->setFixedHeight(TextLines(this, 2.6));
    m_titleText->setMinimumWidth(CharWidths(this, 24));
    // Tab moves on to the next box instead of entering a tab character in the title.
    m_titleText->setTabChangesFocus(true);
    m_legend = PrinterNamed(new QCheckBox(QStringLiteral("Legend")), "ShowLegendCheck");
    m_date = PrinterNamed(new QCheckBox(QStringLiteral("Date")), "ShowDateCheck");
    m_time = PrinterNamed(new QCheckBox(QStringLiteral("Time")), "ShowTimeCheck");
    m_instrument = PrinterNamed(new QCheckBox(QStringLiteral("Instrument Identification")), "ShowInstCheck");
    m_dataFile = PrinterNamed(new QCheckBox(QStringLiteral("Name of Data File")), "ShowDataFileCheck");
    m_calFile = PrinterNamed(new QCheckBox(QStringLiteral("Name of Calibration File")), "ShowCalFileCheck");
    addedLayout->addWidget(m_title, 0, 0, Qt::AlignTop);
    addedLayout->addWidget(m_titleText, 0, 1, 1, 2);
    addedLayout->addWidget(m_legend, 1, 0);
    addedLayout->addWidget(m_date, 2, 0);
    addedLayout->addWidget(m_time, 2, 1);
    addedLayout->addWidget(m_instrument, 3, 0, 1, 3);
    addedLayout->addWidget(m_dataFile, 4, 0, 1, 3);
    addedLayout->addWidget(m_calFile, 5, 0, 1, 3);
    middle->addWidget(added, 1);
    layout->addLayout(middle);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* print = PrinterNamed(new QPushButton(QStringLiteral("Print")), "OKButton");
    auto* cancel = PrinterNamed(new QPushButton(QStringLiteral("Cancel")), "Cancel_Button");
    print->setDefault(true);
    buttons->addWidget(print);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // The time is printed only together with the date. Its box is disabled without the date but
    // keeps its tick, which counts again once the date is ticked.
    connect(m_date, &QCheckBox::toggled, m_time, &QWidget::setEnabled);
    // Each edit sets the tick by whether there is text. A tick changed by hand holds until the
    // next edit, so a title can be left out without erasing its text.
    connect(m_titleText, &QPlainTextEdit::textChanged, this,
            [this] { m_title->setChecked(!m_titleText->toPlainText().isEmpty()); });
    // activated comes from the user's choice only, not from filling the list or setting its index
    // in code, so LoadPrinters leaves the program's printer alone. A choice takes effect at once
    // and stands even if the dialog is then cancelled.
    connect(m_printers, &QComboBox::activated, this,
            [this](int index) { SetCurrentPrinterName(m_printers->itemText(index)); });
    connect(print, &QPushButton::clicked, this, [this] {
        // Cancel stores nothing, yet the kept dialog still shows the changed boxes at the next
        // print of this run.
        SaveFormSettings(this);
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The defaults come before RestoreFormSettings, so that stored choices win over them, and the
    // list must be filled before a stored printer can be selected in it. The orientation is that
    // of the printer current before the stored one is taken over.
    LoadPrinters();
    m_orientation[PrinterDefaultsToPortrait() ? 0 : 1]->setChecked(true);
    m_legend->setChecked(legendTicked);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    CentreOverOwner(this, parentWidget());
    RestoreFormSettings(this);
    // A stored printer that is still installed is the program's printer;
    // otherwise the list shows the current one.
    const int stored = m_printers->currentIndex();
    // The name is set only when it differs. If the list merely shows the system's default printer,
    // no choice is recorded, and the program goes on following that default.
    if (stored >= 0 && m_printers->currentText() != CurrentPrinterName())
        SetCurrentPrinterName(m_printers->currentText());
    // The toggled signals come only on a change, so the states that depend on other boxes are set
    // once here, for boxes the restoring left as they were.
    m_time->setEnabled(m_date->isChecked());
    ShowOrientation();
}

void PrinterForm::LoadPrinters()
{
    m_printers->clear();
    m_printers->addItems(PrinterChoices());
    const int current = m_printers->findText(CurrentPrinterName());
    // A current printer that is not in the list gives way to the last entry, PDF output: with two
    // printers installed count() is 3 and the index 2. PrinterChoices adds that entry in every
    // case, so the list is not empty.
    m_printers->setCurrentIndex(current >= 0 ? current : m_printers->count() - 1);
}

void PrinterForm::ShowOrientation()
{
    for (int i = 0; i < 2; ++i)
        m_pictures[std::size_t(i)]->setVisible(m_orientation[std::size_t(i)]->isChecked());
}

void PrinterForm::showEvent(QShowEvent* event)
{
    m_time->setEnabled(m_date->isChecked());
    QDialog::showEvent(event);
}

void PrinterForm::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    // The base class takes the close box as a rejection, which ends exec(). The deletion waits for
    // the event loop, so the caller of exec() can still return through the dialog; the pointer
    // kept in TheDialog turns null afterwards.
    deleteLater();
}

void PrinterForm::SetLegendEnabled(bool enabled)
{
    // The tick itself stays, so a spectrum printed in between does not lose the choice made for
    // main windows; Options() ignores it while the box is disabled.
    m_legend->setEnabled(enabled);
}

PrintOptions PrinterForm::Options() const
{
    PrintOptions options;
    options.title = m_title->isChecked();
    options.titleText = m_titleText->toPlainText();
    options.legend = m_legend->isEnabled() && m_legend->isChecked();
    options.date = m_date->isChecked();
    options.time = options.date && m_time->isChecked();
    options.instrument = m_instrument->isChecked();
    options.dataFile = m_dataFile->isChecked();
    options.calFile = m_calFile->isChecked();
    options.keepAspect = m_aspect->isChecked();
    // One button is ticked from the constructor on and the two exclude each other, so the first
    // alone tells the orientation.
    options.portrait = m_orientation[0]->isChecked();
    return options;
}
