/*
 * Steps a number up or down by one within an inclusive range, from two auto-repeating arrow
 * buttons. A click goes through Step, which clamps and stores the value before it emits
 * ValueChanged, while SetRange and SetValue change the same value silently. The range starts as 0
 * to 0, so the arrows do nothing until SetRange widens it.
 */
#include "calview/forms/ChannelSpinner.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QToolButton* NewArrow(Qt::ArrowType arrow, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return button;
}

} // namespace

ChannelSpinner::ChannelSpinner(QWidget* parent) : QWidget(parent)
{
    m_up = NewArrow(Qt::UpArrow, QStringLiteral("UpButton"), this);
    m_down = NewArrow(Qt::DownArrow, QStringLiteral("DownButton"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void ChannelSpinner::SetRange(int lowest, int highest)
{
    m_lowest = std::min(lowest, highest);
    m_highest = std::max(lowest, highest);
    m_value = std::clamp(m_value, m_lowest, m_highest);
}

void ChannelSpinner::SetValue(int value)
{
    m_value = std::clamp(value, m_lowest, m_highest);
}

void ChannelSpinner::Step(int step)
{
    const int value = std::clamp(m_value + step, m_lowest, m_highest);
    // At either end nothing is emitted: with a range of 0 to 7, a step up from 7 clamps back to 7.
    if (value == m_value)
        return;
    m_value = value;
    emit ValueChanged(value);
}
