#include "util/forms/ColorSelectForm.h"

#include "util/forms/FormMetrics.h"

#include <QGridLayout>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int Columns = 4;
// A swatch is a square about one and a half lines of text high.
constexpr double SwatchLines = 1.5;

const QVector<QColor>& SwatchColors()
{
    static const QVector<QColor> colors{
        Qt::black,  Qt::darkGray,   Qt::gray,    Qt::white,       Qt::red,  Qt::darkRed,
        Qt::yellow, Qt::darkYellow, Qt::green,   Qt::darkGreen,   Qt::cyan, Qt::darkCyan,
        Qt::blue,   Qt::darkBlue,   Qt::magenta, Qt::darkMagenta,
    };
    return colors;
}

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

ColorSelectForm::ColorSelectForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ColorSelectForm"));
    setWindowTitle(QStringLiteral("Color"));
    auto* layout = new QGridLayout(this);
    const int side = TextLines(this, SwatchLines);
    m_colors = SwatchColors();
    for (int i = 0; i < m_colors.size(); ++i) {
        auto* swatch = new QPushButton(this);
        swatch->setObjectName(QStringLiteral("ColorButton_%1").arg(i));
        swatch->setFixedSize(side, side);
        swatch->setToolTip(m_colors[i].name());
        Paint(swatch, m_colors[i]);
        const QColor color = m_colors[i];
        connect(swatch, &QPushButton::clicked, this, [this, color] { Choose(color); });
        layout->addWidget(swatch, i / Columns, i % Columns);
        m_swatches << swatch;
    }
    int row = static_cast<int>((m_colors.size() + Columns - 1) / Columns);

    // Below the swatches, each as wide as their rows.
    m_current = new QPushButton(this);
    m_current->setObjectName(QStringLiteral("CurrentColorButton"));
    m_current->hide();
    connect(m_current, &QPushButton::clicked, this, [this] { Choose(m_currentColor); });
    layout->addWidget(m_current, row++, 0, 1, Columns);

    m_auto = new QPushButton(QStringLiteral("Auto"), this);
    m_auto->setObjectName(QStringLiteral("AutoButton"));
    m_auto->hide();
    connect(m_auto, &QPushButton::clicked, this, [this] { Choose(QColor()); });
    layout->addWidget(m_auto, row++, 0, 1, Columns);

    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        ButtonPressed = -1;
        reject();
    });
    layout->addWidget(m_cancel, row, 0, 1, Columns);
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
    QPushButton* focus = m_cancel;
    if (!ColorSelected.isValid() && m_auto->isVisible()) {
        focus = m_auto;
    } else {
        const auto match = std::find(m_colors.begin(), m_colors.end(), ColorSelected);
        if (match != m_colors.end())
            focus = m_swatches[match - m_colors.begin()];
        else if (m_current->isVisible())
            focus = m_current;
    }
    focus->setFocus(Qt::OtherFocusReason);
}

void ColorSelectForm::Choose(const QColor& color)
{
    ColorSelected = color;
    ButtonPressed = 1;
    accept();
}
