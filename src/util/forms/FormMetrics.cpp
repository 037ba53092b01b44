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
    // An icon and three buttons (minimise, maximise, close) with their
    // spacing: eight lines' height, more than common title bars take.
    return static_cast<int>(std::ceil(caption)) + TextLines(window, 8);
}

int TextLines(const QWidget* widget, double count)
{
    return static_cast<int>(std::ceil(QFontMetricsF(widget->font()).lineSpacing() * count));
}
