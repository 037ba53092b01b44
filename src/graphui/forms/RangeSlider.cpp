/*
 * Adds a painted range to an ordinary slider. The base class keeps the value and draws groove and
 * thumb; the range is held apart from the value, and its setters only store it and ask for a
 * repaint, in which paintEvent lays the band over the base's picture. The slider does not change
 * the range itself: an owner does so in answer to the press and release signals.
 */
#include "graphui/forms/RangeSlider.h"

#include "chartcontrol/ChartCodes.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

RangeSlider::RangeSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void RangeSlider::SetSelection(int start, int length)
{
    if (start == m_selStart && length == m_selLength)
        return;
    m_selStart = start;
    m_selLength = length;
    update();
}

void RangeSlider::SetSelectionShown(bool shown)
{
    if (shown == m_selectionShown)
        return;
    m_selectionShown = shown;
    update();
}

void RangeSlider::mousePressEvent(QMouseEvent* event)
{
    emit Pressed(ShiftBits(event->modifiers()));
    QSlider::mousePressEvent(event);
}

void RangeSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    emit Released(ShiftBits(event->modifiers()));
}

void RangeSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    if (!m_selectionShown || m_selLength <= 0)
        return;
    // The range as a band under the groove, from its first to its last value.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The thumb's centre travels over the groove's width less one thumb, starting half a thumb in.
    // With a groove of 210 from x = 0, a thumb of 10 and values 1 to 101, the value 51 lies at 5 +
    // 100 = 105.
    const int span = groove.width() - handle.width();
    auto at = [&](int value) {
        // The setters take any range, so one that reaches past the slider's present limits is
        // drawn up to the edge.
        value = std::clamp(value, minimum(), maximum());
        return groove.left() + handle.width() / 2 +
               QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, option.upsideDown);
    };
    const int from = at(m_selStart);
    const int to = at(m_selStart + m_selLength);
    // The band lies just below the thumb, or on the widget's bottom edge when there is too little
    // room: at a height of 24 and a thumb ending at 22, min(23, 20) gives 20.
    const int top = std::min(handle.bottom() + 1, height() - BandHeight);
    QPainter painter(this);
    // The ends are put in order because an upside-down slider places the larger value further
    // left; the added pixel makes the last value's position part of the band.
    painter.fillRect(QRect(std::min(from, to), top, std::abs(to - from) + 1, BandHeight),
                     palette().color(QPalette::Highlight));
}

QSize RangeSlider::sizeHint() const
{
    return QSlider::sizeHint() + QSize(0, BandHeight + 1);
}

QSize RangeSlider::minimumSizeHint() const
{
    return QSlider::minimumSizeHint() + QSize(0, BandHeight + 1);
}

int ShiftBits(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= ChartShift::Shift;
    if (modifiers & Qt::ControlModifier)
        bits |= ChartShift::Control;
    if (modifiers & Qt::AltModifier)
        bits |= ChartShift::Alt;
    return bits;
}
