/*
 * Renders one SVG resource into seven square pixmaps, from 16 to 256 pixels a side, and makes the
 * resulting icon the application's.
 */
#include "app/forms/ProgramIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon ProgramIcon()
{
    QSvgRenderer picture(QStringLiteral(":/icons/keldavine.svg"));
    if (!picture.isValid())
        return {};
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.render(&painter);
        // Painting is finished before the icon takes the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void SetProgramIcon()
{
    QApplication::setWindowIcon(ProgramIcon());
}
