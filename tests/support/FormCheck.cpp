/*
 * Checks how forms fit their contents, and makes the pictures and font sizes that such checks use.
 * LayoutFaults walks the widget tree through CheckChildren, which tests each child's place against
 * its parent and siblings, then its content, then its own children. CutTableCells measures table
 * texts against their columns. Both return one readable line per fault, so an empty list means
 * nothing was found. They look at visible widgets only, so the form must be shown first.
 */
#include "support/FormCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QWidget>
#include <cmath>

// Multiplies the point size, so 10 points with a factor of 1.5 become 15. The application font
// must be sized in points, as pointSizeF gives -1 for one sized in pixels.
ScopedFontScale::ScopedFontScale(double factor) : m_previousPointSize(QApplication::font().pointSizeF())
{
    QFont font = QApplication::font();
    font.setPointSizeF(m_previousPointSize * factor);
    QApplication::setFont(font);
}

ScopedFontScale::~ScopedFontScale()
{
    // Starts from the current font and resets only its size, so another change made to the font
    // meanwhile survives.
    QFont font = QApplication::font();
    font.setPointSizeF(m_previousPointSize);
    QApplication::setFont(font);
}

QString ScreenshotPath(const QString& fileName)
{
    // The environment variable wins over the folder built in by the macro of the same name. An
    // empty result means the folder could not be made.
    const QString chosen = qEnvironmentVariable("KELDAVINE_SCREENSHOT_DIR");
    const QDir folder(chosen.isEmpty() ? QStringLiteral(KELDAVINE_SCREENSHOT_DIR) : chosen);
    if (!folder.mkpath(QStringLiteral(".")))
        return QString();
    return folder.filePath(fileName);
}

QString SaveFormPicture(QWidget* form, const QString& name)
{
    const QString path = ScreenshotPath(name + QStringLiteral(".png"));
    // Saving is tried only with a usable path, and a failed save also gives an empty string, so a
    // returned path names a written picture.
    return !path.isEmpty() && form->grab().save(path) ? path : QString();
}

namespace {

QString Describe(const QWidget* widget)
{
    const QString name = widget->objectName();
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()),
             name.isEmpty() ? QStringLiteral("(unnamed)") : name);
}

QString Rect(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The controls a person sees: shown, in this window, not Qt's own inner parts.
QList<QWidget*> VisibleChildren(const QWidget* parent)
{
    QList<QWidget*> children;
    // Only direct children, because CheckChildren descends by itself. A child left out here takes
    // everything below it out of the check too.
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->isVisible() &&
            !child->objectName().startsWith(QStringLiteral("qt_")))
            children << child;
    }
    return children;
}

void CheckContent(const QWidget* widget, QStringList& faults)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            return; // a label that takes whatever room it is given, by design
        // A wrapped label's height depends on its width, so it is asked how high it must be at the
        // width it has now; its sizeHint would assume a different width. Other labels must fit
        // their full sizeHint.
        const QSize needed =
            label->wordWrap() && !label->text().isEmpty()
                ? QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()))
                : label->sizeHint();
        if (needed.width() > label->width() || needed.height() > label->height())
            faults << QStringLiteral("%1 needs %2x%3 but has %4x%5")
                          .arg(Describe(label))
                          .arg(needed.width())
                          .arg(needed.height())
                          .arg(label->width())
                          .arg(label->height());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->text().isEmpty())
            return; // a swatch: its size is its own
        const QSize needed = button->minimumSizeHint();
        if (needed.width() > button->width() || needed.height() > button->height())
            faults << QStringLiteral("%1 needs %2x%3 for \"%4\" but has %5x%6")
                          .arg(Describe(button))
                          .arg(needed.width())
                          .arg(needed.height())
                          .arg(button->text())
                          .arg(button->width())
                          .arg(button->height());
    }
}

void CheckChildren(const QWidget* parent, QStringList& faults)
{
    const QList<QWidget*> children = VisibleChildren(parent);
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QWidget* child = children[i];
        // A child's geometry is in its parent's coordinates, as is the parent's rect, so the two
        // compare directly.
        if (!parent->rect().contains(child->geometry()))
            faults << QStringLiteral("%1 at %2 reaches outside %3 (%4)")
                          .arg(Describe(child), Rect(child->geometry()), Describe(parent),
                               Rect(parent->rect()));
        // Starting after i reports each pair once and never compares a child with itself. Touching
        // is no overlap: a control 100 wide at x 0 and a neighbour at x 100 share no pixel, but
        // one at x 99 does.
        for (qsizetype j = i + 1; j < children.size(); ++j) {
            if (child->geometry().intersects(children[j]->geometry()))
                faults << QStringLiteral("%1 at %2 overlaps %3 at %4")
                              .arg(Describe(child), Rect(child->geometry()), Describe(children[j]),
                                   Rect(children[j]->geometry()));
        }
        CheckContent(child, faults);
        CheckChildren(child, faults);
    }
}

} // namespace

QStringList LayoutFaults(QWidget* form)
{
    QStringList faults;
    CheckChildren(form, faults);
    return faults;
}

QStringList CutTableCells(QWidget* form)
{
    QStringList faults;
    for (const QTableWidget* grid : form->findChildren<QTableWidget*>()) {
        if (!grid->isVisible())
            continue;
        int columnsWidth = 0;
        for (int column = 0; column < grid->columnCount(); ++column)
            columnsWidth += grid->columnWidth(column);
        // Columns wider than the view count as a fault only when the scroll bar is always off,
        // since otherwise the user can scroll to them.
        if (grid->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
            columnsWidth > grid->viewport()->width())
            faults << QStringLiteral("%1: columns %2 wide in %3")
                          .arg(Describe(grid))
                          .arg(columnsWidth)
                          .arg(grid->viewport()->width());
        // The margins a cell keeps on either side of its text, and the grid
        // line its column gives up.
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        const int line = grid->showGrid() ? 1 : 0;
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                const QTableWidgetItem* item = grid->item(row, column);
                if (!item || item->text().isEmpty())
                    continue;
                // A cell that spans columns may use all of them: columns of 60 and 40 give it a
                // room of 100. An ordinary cell has a span of 1.
                int room = 0;
                for (int spanned = 0; spanned < grid->columnSpan(row, column); ++spanned)
                    room += grid->columnWidth(column + spanned);
                // Without a font of its own, an item's font() gives a default font rather than the
                // table's, which would measure the wrong width.
                const QFont font = item->data(Qt::FontRole).isValid() ? item->font() : grid->font();
                // Rounded up so that a fraction of a pixel counts: a text 50.2 wide with a margin
                // of 3 and a grid line needs 51 + 6 + 1 = 58.
                const int needed =
                    int(std::ceil(QFontMetricsF(font).horizontalAdvance(item->text()))) + 2 * margin + line;
                if (needed > room)
                    faults << QStringLiteral("%1: cell %2,%3 \"%4\" needs %5, has %6")
                                  .arg(Describe(grid))
                                  .arg(row)
                                  .arg(column)
                                  .arg(item->text())
                                  .arg(needed)
                                  .arg(room);
            }
        }
    }
    return faults;
}

QImage A4PagePicture()
{
    // 100 dots per inch divided by 0.0254 metres per inch is 3937 when rounded. At that density
    // A4, 210 by 297 mm or about 8.27 by 11.69 inches, is 827 by 1169 pixels.
    constexpr int DotsPerMeterAt100Dpi = 3937;
    QImage page(827, 1169, QImage::Format_RGB32);
    page.setDotsPerMeterX(DotsPerMeterAt100Dpi);
    page.setDotsPerMeterY(DotsPerMeterAt100Dpi);
    // A new QImage has undefined pixels, so the page must be filled before use.
    page.fill(Qt::white);
    return page;
}
