/*
 * Computes where the header, legend and chart go on a page and draws the first two; the chart
 * rectangle is left to the caller. The device overload measures PrintFont on the device and hands
 * over to the overload that does the arithmetic. DrawPrintPage repeats no layout, so it must draw
 * with the same font on the same device, or centred lines and the legend's width no longer fit.
 */
#include "graphui/PrintLayout.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

QFont PrintFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(12);
    return font;
}

PrintPageLayout LayOutPrintPage(const QRectF& printable, const QFontMetricsF& metrics,
                                const QStringList& header, const std::vector<PrintLegendRow>& legend)
{
    PrintPageLayout page;
    const double h = std::nearbyint(metrics.height());
    page.lineUnit = h;

    // The header's bottom, from the top of the printable area: 0 without a
    // header, so the chart then starts at the top.
    double headerBottom = 0;
    // With a line height of 50, two header lines start at 100 and 150 and the header's bottom is
    // 200. The chart then begins 200 below the top and ends 200 above the bottom.
    double y = 2 * h;
    for (const QString& line : header) {
        const double x = printable.left() + (printable.width() - metrics.horizontalAdvance(line)) / 2;
        page.header.append({line, QPointF(x, printable.top() + y)});
        y += h;
        headerBottom = y;
    }

    double right = printable.right();
    if (!legend.empty()) {
        double widest = 0;
        for (const PrintLegendRow& row : legend)
            widest = std::max(widest, metrics.horizontalAdvance(row.caption));
        // Two line heights cover the square, the gap of a third and a margin. With a height of 60
        // and a widest caption of 300, the legend starts 420 from the right edge, captions start
        // at 340 and the widest ends 40 short of the edge.
        right = printable.right() - (2 * h + std::nearbyint(widest));
        double rowTop = printable.top() + printable.height() / 5;
        for (const PrintLegendRow& row : legend) {
            const QRectF square(right, rowTop, h, h);
            page.legend.append({square, row.color, {row.caption, QPointF(square.right() + h / 3, rowTop)}});
            // Rows are one and a half lines apart, which leaves half a line between the squares.
            rowTop += h + h / 2;
        }
    }

    const int left = int(std::nearbyint(printable.left()));
    const int top = int(std::nearbyint(printable.top() + headerBottom));
    const int chartRight = int(std::nearbyint(right));
    const int bottom = int(std::nearbyint(printable.bottom() - headerBottom));
    // A long header or wide caption can use up the page; the chart then gets size 0 instead of a
    // negative one.
    page.chart = QRect(left, top, std::max(0, chartRight - left), std::max(0, bottom - top));
    return page;
}

PrintPageLayout LayOutPrintPage(QPaintDevice& device, const QStringList& header,
                                const std::vector<PrintLegendRow>& legend)
{
    // Passing the device makes the metrics use its resolution; otherwise the 12 point font would
    // be measured for the screen.
    const QFontMetricsF metrics(PrintFont(), &device);
    return LayOutPrintPage(QRectF(0, 0, device.width(), device.height()), metrics, header, legend);
}

void DrawPrintPage(QPainter& painter, const PrintPageLayout& layout)
{
    painter.save();
    painter.setFont(PrintFont());
    const QFontMetricsF metrics(painter.font(), painter.device());
    painter.setPen(Qt::black);
    const auto draw = [&](const PrintTextItem& item) {
        // QPainter places text by its baseline, while the layout stores the top left corner, so
        // the ascent is added.
        painter.drawText(item.topLeft + QPointF(0, metrics.ascent()), item.text);
    };
    for (const PrintTextItem& line : layout.header)
        draw(line);
    for (const PrintLegendItem& row : layout.legend) {
        // A row without a valid colour still gets a visible square.
        painter.fillRect(row.square, row.color.isValid() ? row.color : QColor(Qt::black));
        draw(row.caption);
    }
    painter.restore();
}
