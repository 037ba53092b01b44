/*
 * Builds a checkable button that shows one of two padlocks drawn in code. NewLockToggle files the
 * closed picture under the icon's On state and the open one under Off, so Qt swaps them as the
 * button is toggled. Size and colour are read once, when the button is made.
 */
#include "calview/forms/LockToggle.h"

#include "util/forms/FormMetrics.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace {

// A padlock drawn in the button's text colour: the body below, the shackle
// above it, lifted and turned aside when open.
QPixmap Padlock(int side, const QColor& colour, bool closed)
{
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 16 by 16 grid and scaled: with side = 32, unit is 2 and the
    // body starts at (5, 15), 22 wide and 16 high.
    const double unit = side / 16.0;
    painter.setPen(QPen(colour, 1.6 * unit));
    painter.setBrush(Qt::NoBrush);
    const QRectF shackle = closed ? QRectF(4.5 * unit, 1.5 * unit, 7 * unit, 9 * unit)
                                  : QRectF(8.5 * unit, 0.5 * unit, 7 * unit, 8 * unit);
    QPainterPath arc;
    arc.moveTo(shackle.left(), shackle.bottom());
    arc.lineTo(shackle.left(), shackle.top() + shackle.width() / 2);
    arc.arcTo(QRectF(shackle.left(), shackle.top(), shackle.width(), shackle.width()), 180, -180);
    // The closed shackle ends at 10.5 units, behind the body that starts at 7.5 and is painted
    // later; the open one stops at 5, clear of it.
    arc.lineTo(shackle.right(), closed ? shackle.bottom() : shackle.top() + shackle.width() / 2 + unit);
    painter.drawPath(arc);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(2.5 * unit, 7.5 * unit, 11 * unit, 8 * unit), unit, unit);
    return picture;
}

} // namespace

QToolButton* NewLockToggle(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("EditCheck"));
    button->setCheckable(true);
    button->setChecked(true);
    button->setAccessibleName(QStringLiteral("Lock"));
    const int side = TextLines(button, 1.2);
    const QColor colour = button->palette().color(QPalette::ButtonText);
    QIcon icon;
    icon.addPixmap(Padlock(side, colour, true), QIcon::Normal, QIcon::On);
    icon.addPixmap(Padlock(side, colour, false), QIcon::Normal, QIcon::Off);
    button->setIcon(icon);
    button->setIconSize(QSize(side, side));
    return button;
}
