#include "util/forms/ColorSelectForm.h"

#include "util/forms/FormMetrics.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace {

constexpr int Rows = 4;
constexpr int Columns = 7;

// The swatch numbers as they lie in the window: greys, blues, greens and
// yellows run down the first four columns, oranges and reds down the next
// two, purples up the last one.
constexpr int SwatchAt[Rows][Columns] = {
    {0, 1, 2, 3, 16, 17, 27},
    {4, 5, 6, 7, 18, 19, 26},
    {8, 9, 10, 11, 20, 21, 25},
    {12, 13, 14, 15, 22, 23, 24},
};

// The swatch colours as red + 256 x green + 65536 x blue, the form in which
// the program stores colours.
constexpr unsigned SwatchValues[ColorSelectForm::SwatchCount] = {
    0xFFFFFF, 0xFFFFD0, 0xE0FFE0, 0xD0FFFF, 0xC0C0C0, 0xFFC0C0, 0x80FF80, 0x80FFFF, 0x808080, 0xFF0000,
    0x00C000, 0x00FFFF, 0x000000, 0x800000, 0x008000, 0x00C0C0, 0xC0E0FF, 0xE0E0FF, 0x80C0FF, 0x8080FF,
    0x0080FF, 0x0000FF, 0x0040C0, 0x000080, 0x800080, 0xE000E0, 0xFF80FF, 0xFFE0FF,
};

// A swatch is a square two lines of text high.
constexpr double SwatchLines = 2.0;

// Drawn flat, so the swatch shows the colour itself rather than the style's
// shading of it; the focused swatch has a thick frame in the highlight colour.
void Paint(QPushButton* button, const QColor& color)
{
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid palette(dark); }"
                       "QPushButton:focus { border: 3px solid palette(highlight); }")
            .arg(color.name()));
}

} // namespace

QColor ColorSelectForm::SwatchColor(int swatch)
{
    const unsigned value = SwatchValues[swatch];
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

ColorSelectForm::ColorSelectForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ColorSelectForm"));
    setWindowTitle(QStringLiteral("Select Color"));
    auto* layout = new QGridLayout(this);
    const int side = TextLines(this, SwatchLines);
    // Made row by row, so Tab walks the swatches as they are seen.
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const int swatch = SwatchAt[row][column];
            const QColor color = SwatchColor(swatch);
            auto* button = new QPushButton(this);
            button->setObjectName(QStringLiteral("ColorSwatch_%1").arg(swatch));
            button->setFixedSize(side, side);
            button->setAccessibleName(color.name());
            Paint(button, color);
            connect(button, &QPushButton::clicked, this, [this, color] { Choose(color); });
            layout->addWidget(button, row, column);
            m_swatches[std::size_t(swatch)] = button;
        }
    }

    // Below the swatches, after a little air: the current colour under the
    // first column, "Auto" and Cancel under the fourth and sixth.
    constexpr int ButtonRow = Rows + 1;
    layout->setRowMinimumHeight(Rows, TextLines(this, 0.25));
    m_current = new QPushButton(this);
    m_current->setObjectName(QStringLiteral("CurrentColorButton"));
    m_current->setToolTip(QStringLiteral("Current color setting"));
    m_current->setFixedSize(side, side);
    m_current->hide();
    connect(m_current, &QPushButton::clicked, this, [this] { Choose(m_currentColor); });
    layout->addWidget(m_current, ButtonRow, 0);

    m_auto = new QPushButton(QStringLiteral("Auto"), this);
    m_auto->setObjectName(QStringLiteral("AutoButton"));
    m_auto->setToolTip(QStringLiteral("Selects color automatically, based on sensor wavelength"));
    m_auto->hide();
    connect(m_auto, &QPushButton::clicked, this, [this] { Choose(QColor()); });
    layout->addWidget(m_auto, ButtonRow, 3, 1, 2);

    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("ColorCancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        ButtonPressed = -1;
        reject();
    });
    layout->addWidget(m_cancel, ButtonRow, 5, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ColorSelectForm::ShowCurrentColorButton(const QColor& color)
{
    Paint(m_current, color);
    m_currentColor = color;
    m_current->show();
}

void ColorSelectForm::ShowAutoButton()
{
    m_auto->show();
}

void ColorSelectForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    StartingFocus()->setFocus(Qt::OtherFocusReason);
}

QPushButton* ColorSelectForm::StartingFocus() const
{
    if (!ColorSelected.isValid() && !m_auto->isHidden())
        return m_auto;
    for (int swatch = 0; ColorSelected.isValid() && swatch < SwatchCount; ++swatch) {
        if (SwatchColor(swatch).rgb() == ColorSelected.rgb())
            return m_swatches[std::size_t(swatch)];
    }
    // No swatch is the current colour: none of them may look chosen.
    return m_current->isHidden() ? m_cancel : m_current;
}

void ColorSelectForm::keyPressEvent(QKeyEvent* event)
{
    // Esc is Cancel; the dialog's own Esc handling would only reject.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ColorSelectForm::Choose(const QColor& color)
{
    ColorSelected = color;
    ButtonPressed = 1;
    accept();
}
