#include "util/forms/FormMetrics.h"

#include <QFontMetricsF>
#include <QWidget>
#include <cmath>

int CharWidths(const QWidget* widget, double count)
{
    return static_cast<int>(std::ceil(QFontMetricsF(widget->font()).averageCharWidth() * count));
}

int TextLines(const QWidget* widget, double count)
{
    return static_cast<int>(std::ceil(QFontMetricsF(widget->font()).lineSpacing() * count));
}
