#include "util/forms/ColorSelectForm.h"

#include <QPushButton>
#include <algorithm>

namespace {

constexpr int Columns = 4;
constexpr int Cell = 28;
constexpr int Margin = 8;

const QVector<QColor>& SwatchColors()
{
    static const QVector<QColor> colors{
        Qt::black,  Qt::darkGray,   Qt::gray,    Qt::white,       Qt::red,  Qt::darkRed,
        Qt::yellow, Qt::darkYellow, Qt::green,   Qt::darkGreen,   Qt::cyan, Qt::darkCyan,
        Qt::blue,   Qt::darkBlue,   Qt::magenta, Qt::darkMagenta,
    };
    return colors;
}

void Paint(QPushButton* button, const QColor& color)
{
    button->setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name()));
}

} // namespace

ColorSelectForm::ColorSelectForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ColorSelectForm"));
    setWindowTitle(QStringLiteral("Color"));
    m_colors = SwatchColors();
    for (int i = 0; i < m_colors.size(); ++i) {
        auto* swatch = new QPushButton(this);
        swatch->setObjectName(QStringLiteral("ColorButton_%1").arg(i));
        swatch->setGeometry(Margin + (i % Columns) * Cell, Margin + (i / Columns) * Cell, Cell - 4, Cell - 4);
        swatch->setToolTip(m_colors[i].name());
        Paint(swatch, m_colors[i]);
        const QColor color = m_colors[i];
        connect(swatch, &QPushButton::clicked, this, [this, color] { Choose(color); });
        m_swatches << swatch;
    }
    const int rowsBottom = Margin + ((m_colors.size() + Columns - 1) / Columns) * Cell;
    const int width = Columns * Cell - 4;

    m_current = new QPushButton(this);
    m_current->setObjectName(QStringLiteral("CurrentColorButton"));
    m_current->setGeometry(Margin, rowsBottom, width, 24);
    m_current->hide();
    connect(m_current, &QPushButton::clicked, this, [this] { Choose(m_currentColor); });

    m_auto = new QPushButton(QStringLiteral("Auto"), this);
    m_auto->setObjectName(QStringLiteral("AutoButton"));
    m_auto->setGeometry(Margin, rowsBottom + 28, width, 24);
    m_auto->hide();
    connect(m_auto, &QPushButton::clicked, this, [this] { Choose(QColor()); });

    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setGeometry(Margin, rowsBottom + 56, width, 24);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        ButtonPressed = -1;
        reject();
    });
    setFixedSize(width + 2 * Margin, rowsBottom + 56 + 24 + Margin);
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
