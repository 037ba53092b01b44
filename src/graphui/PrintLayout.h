#pragma once
// Where everything goes on a printed page, in the printer's own units (its
// device pixels, measured from the top left of its printable area): the
// header lines centred from two lines below the top, the legend at the right
// from a fifth of the height down, and the chart in the rest. The chart keeps
// as much room below it as the header takes above it, inside the printable
// area.

#include "graphui/PrintHeader.h"

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>

class QFontMetricsF;
class QPainter;
class QPaintDevice;

struct PrintTextItem {
    QString text;
    QPointF topLeft;
};

struct PrintLegendItem {
    QRectF square;
    QColor color;
    PrintTextItem caption;
};

struct PrintPageLayout {
    double lineUnit = 0; // the height of a line of the print font
    QList<PrintTextItem> header;
    QList<PrintLegendItem> legend;
    QRect chart;
};

// The print font: the system's at 12 points.
QFont PrintFont();

// legend: the channels to list beside the chart; none prints no legend and
// gives the chart the whole width.
PrintPageLayout LayOutPrintPage(const QRectF& printable, const QFontMetricsF& metrics,
                                const QStringList& header, const std::vector<PrintLegendRow>& legend);
// The same for a device, whose printable area starts at its origin.
PrintPageLayout LayOutPrintPage(QPaintDevice& device, const QStringList& header,
                                const std::vector<PrintLegendRow>& legend);

// Draws the header and the legend (not the chart) in the print font.
void DrawPrintPage(QPainter& painter, const PrintPageLayout& layout);
