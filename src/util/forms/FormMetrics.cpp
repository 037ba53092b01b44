#include "util/forms/FormMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QWidget>
#include <cmath>

int CharWidths(const QWidget* widget, double count)
{
    return static_cast<int>(std::ceil(QFontMetricsF(widget->font()).averageCharWidth() * count));
}

int CaptionWidth(const QWidget* window)
{
    QFont bold = window->font();
    bold.setBold(true);
    const double caption = QFontMetricsF(bold).horizontalAdvance(window->windowTitle());
    return static_cast<int>(std::ceil(caption)) + CharWidths(window, 16);
}

int TextLines(const QWidget* widget, double count)
{
    return static_cast<int>(std::ceil(QFontMetricsF(widget->font()).lineSpacing() * count));
}
