/*
 * Brings a Qt Charts chart in line with the model and hands mouse and Escape input back to it. A
 * change in the model or a moved plot area queues one pass through Sync, which applies looks and
 * axes first, then settles the layout, gives the resulting plot area to the model, and reduces the
 * curves against it. That order matters, because axis labels and the legend decide how much room
 * the curves get. Pictures for the clipboard, files and printers bring the drawing up to date
 * first and then share one rendering path, which may resize the chart for a moment and puts it
 * back.
 */
#include "chartcontrol/forms/ChartView.h"

#include "chartcontrol/forms/ChartPlotItem.h"
#include "util/UserFileWriter.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QTimer>
#include <QValueAxis>
#include <cmath>
#include <functional>

namespace {

const QColor AxisLineColor(0x50, 0x50, 0x50);
const QColor AxisTextColor(0x20, 0x20, 0x20);
const QColor ZoomBoxColor(0x1f, 0x77, 0xb4);
// Above the grid and axes, below the legend (the order Qt Charts gives its
// own series).
constexpr double CurvesZ = 4;
constexpr double ZoomBoxZ = 100;

// Turning the chart swaps the sides of X and Y; Y2 stays opposite Y in both cases, at the right
// when upright and at the top when turned.
Qt::Alignment AxisAlignment(ChartAxisId id, bool turned)
{
    switch (id) {
    case ChartAxisId::X:
        return turned ? Qt::AlignLeft : Qt::AlignBottom;
    case ChartAxisId::Y:
        return turned ? Qt::AlignBottom : Qt::AlignLeft;
    case ChartAxisId::Y2:
        return turned ? Qt::AlignTop : Qt::AlignRight;
    }
    return Qt::AlignBottom;
}

// Enough decimals to tell the numbers apart, in exponent form for very large
// or very small numbers.
QString LabelFormat(const ChartRange& range, const ChartStep& step)
{
    const double magnitude = std::max(std::abs(range.min), std::abs(range.max));
    if (magnitude >= 1e9 || (magnitude > 0 && magnitude < 1e-4)) {
        // The digits reach from the leading digit of the largest number down to the step's digit.
        // A magnitude of 2.5e9 with a step exponent of 8 gives 9 - 8 = 1, so "%.1e". The test
        // above keeps zero away from the logarithm.
        const int digits = std::clamp(int(std::floor(std::log10(magnitude))) - step.exponent, 0, 15);
        return QStringLiteral("%.%1e").arg(digits);
    }
    // A step exponent of -2 gives "%.2f"; zero or a positive exponent gives "%.0f".
    return QStringLiteral("%.%1f").arg(std::max(0, -step.exponent));
}

// Takes the one button that caused a press or release; buttons other than these three become 0.
int ButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return ChartButton::Left;
    case Qt::RightButton:
        return ChartButton::Right;
    case Qt::MiddleButton:
        return ChartButton::Middle;
    default:
        return 0;
    }
}

// Combines the buttons held during a move into one mask, which is 0 when the mouse moves with none
// pressed.
int ButtonsCode(Qt::MouseButtons buttons)
{
    return ((buttons & Qt::LeftButton) ? ChartButton::Left : 0) |
           ((buttons & Qt::RightButton) ? ChartButton::Right : 0) |
           ((buttons & Qt::MiddleButton) ? ChartButton::Middle : 0);
}

int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    return ((modifiers & Qt::ShiftModifier) ? ChartShift::Shift : 0) |
           ((modifiers & Qt::ControlModifier) ? ChartShift::Control : 0) |
           ((modifiers & Qt::AltModifier) ? ChartShift::Alt : 0);
}

// QSvgGenerator gives the picture's size in millimetres, which readers turn
// back into a pixel size that is off by one; the chart's own pixels are exact.
QByteArray WithPixelSize(QByteArray svg, const QSize& size)
{
    const int start = svg.indexOf("<svg");
    const int end = start < 0 ? -1 : svg.indexOf('>', start);
    if (end < 0)
        return svg;
    // Restricts the replacements to the opening svg tag, so width and height attributes of shapes
    // in the drawing stay as they are.
    QString head = QString::fromUtf8(svg.mid(start, end - start));
    head.replace(QRegularExpression(QStringLiteral("\\bwidth=\"[^\"]*\"")),
                 QStringLiteral("width=\"%1\"").arg(size.width()));
    head.replace(QRegularExpression(QStringLiteral("\\bheight=\"[^\"]*\"")),
                 QStringLiteral("height=\"%1\"").arg(size.height()));
    // The tail begins at the closing bracket itself, which was left out of head.
    return svg.left(start) + head.toUtf8() + svg.mid(end);
}

} // namespace

ChartView::ChartView(ChartControl& model, QWidget* parent)
    : QChartView(parent), m_model(model), m_chart(new QChart)
{
    setChart(m_chart);
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Qt would deliver moves only while a button is held, and the model would
    // miss the others.
    setMouseTracking(true);
    m_chart->setBackgroundRoundness(0);
    m_chart->setBackgroundPen(Qt::NoPen);
    m_chart->setMargins(QMargins(6, 6, 6, 6));
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->setPlotAreaBackgroundVisible(true);
    m_chart->setPlotAreaBackgroundPen(Qt::NoPen);
    m_chart->setLocalizeNumbers(true);
    m_chart->setLocale(QLocale::system());
    m_chart->legend()->setAlignment(Qt::AlignRight);
    m_chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    m_chart->legend()->setLabelColor(AxisTextColor);

    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y, ChartAxisId::Y2}) {
        auto* axis = new QValueAxis(m_chart);
        // Dynamic ticks follow the anchor and interval that ApplyAxisRange sets, instead of a
        // fixed number of ticks spread over the range.
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setLinePen(QPen(AxisLineColor, 1));
        axis->setLabelsColor(AxisTextColor);
        axis->setTitleBrush(AxisTextColor);
        axis->setMinorGridLineVisible(false);
        axis->setShadesVisible(false);
        const Qt::Alignment alignment = AxisAlignment(id, false);
        m_chart->addAxis(axis, alignment);
        m_axes[std::size_t(id)] = axis;
        // Remembered so that ApplyAxes can tell when an axis has to change sides.
        m_alignments[std::size_t(id)] = alignment;
    }

    m_plotItem = new ChartPlotItem(m_model, m_reductions, m_chart);
    m_plotItem->setZValue(CurvesZ);
    m_zoomItem = new QGraphicsRectItem(m_chart);
    m_zoomItem->setZValue(ZoomBoxZ);
    m_zoomItem->setPen(QPen(ZoomBoxColor, 1, Qt::DashLine));
    // The box is filled with its border colour at alpha 40 of 255, so the curves stay visible
    // through it.
    QColor fill = ZoomBoxColor;
    fill.setAlpha(40);
    m_zoomItem->setBrush(fill);
    m_zoomItem->hide();

    connect(&m_model, &ChartControl::Changed, this, &ChartView::QueueSync);
    // Sync and RenderAt move the plot area themselves. Their own signals are ignored here,
    // otherwise a pass would queue the next one.
    connect(m_chart, &QChart::plotAreaChanged, this, [this] {
        if (m_inSync)
            return;
        m_geometryChanged = true;
        QueueSync();
    });
    // The first drawing does not depend on the model raising Changed.
    QueueSync();
}

ChartView::~ChartView() = default;

void ChartView::SyncNow()
{
    Sync(false);
}

// Folds a burst of changes into one pass: a hundred signals before the event loop runs again start
// a single timer. With this as the context object, the timer does nothing once the view is gone.
void ChartView::QueueSync()
{
    if (m_syncQueued)
        return;
    m_syncQueued = true;
    QTimer::singleShot(0, this, [this] { Sync(false); });
}

void ChartView::Sync(bool force)
{
    // Cleared before the batch test, so that the Changed raised at the end of the batch can queue
    // a pass again.
    m_syncQueued = false;
    if (m_model.IsBatched())
        return; // the model raises Changed again when the batch ends
    const bool first = m_syncCount == 0;
    // Taken only after the batch test; a pass that stops there leaves the record with the model
    // for a later one.
    const ChartChanges changes = m_model.TakeChanges();
    if (!force && !first && !changes.Any() && !m_geometryChanged)
        return;
    m_inSync = true;
    bool layoutChanged = first || m_geometryChanged;
    // Series changes count as appearance because labels, colours and line styles feed the legend,
    // whose size affects the plot area.
    if (first || changes.appearance || changes.groups[0].series || changes.groups[1].series) {
        ApplyAppearance();
        layoutChanged = true;
    }
    // The call stands left of the || so that the axes are applied even when the layout is already
    // known to have changed.
    layoutChanged = ApplyAxes() || layoutChanged;
    Relayout(changes, layoutChanged);
    ApplyZoomBox();
    m_geometryChanged = false;
    m_inSync = false;
    ++m_syncCount;
}

void ChartView::Relayout(const ChartChanges& changes, bool layoutChanged)
{
    // Qt Charts places its axes and grid over a few posted layout passes;
    // a picture taken right after a change must not show them half-way. New
    // points alone change no layout, and the passes cost more than the
    // points do.
    // The scene's own pass over changed items paints the window at once;
    // with updates off it leaves that to the event loop, which paints the
    // chart once, with the new curves, rather than twice.
    const bool updatesWereEnabled = viewport()->updatesEnabled();
    if (layoutChanged)
        viewport()->setUpdatesEnabled(false);
    for (int pass = 0; layoutChanged && pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(scene());
        QCoreApplication::sendPostedEvents(m_chart, QEvent::LayoutRequest);
        m_chart->layout()->activate();
    }
    // Updates that were already off before the call stay off.
    if (layoutChanged && updatesWereEnabled)
        viewport()->setUpdatesEnabled(true);
    // The area is read only after the layout passes, and the model gets it before UpdateCurves
    // asks the model for its mappings.
    const QRectF area = m_chart->plotArea();
    m_model.SetPlotArea(area);
    m_plotItem->SetPlotArea(area);
    UpdateCurves(changes, false);
    m_plotItem->update();
}

void ChartView::UpdateCurves(const ChartChanges& changes, bool restartAll)
{
    for (int g = 1; g <= 2; ++g) {
        const ChartGroupChanges& groupChanges = changes.groups[std::size_t(g - 1)];
        ChartReduction& reduction = m_reductions[std::size_t(g - 1)];
        // New points at the end can be added to the reduction, but a change at or below the points
        // already taken needs a restart. With 500 points taken, a lowest changed point of 500
        // restarts and 501 does not.
        const bool restart =
            restartAll || groupChanges.restart || groupChanges.lowestPoint <= reduction.PointsTaken();
        reduction.Update(m_model.Group(g), m_model.Mapping(g), restart);
    }
}

void ChartView::ApplyAppearance()
{
    setBackgroundBrush(m_model.BackgroundColor());
    m_chart->setBackgroundBrush(m_model.BackgroundColor());
    m_chart->setPlotAreaBackgroundBrush(m_model.PlotAreaColor());
    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y, ChartAxisId::Y2}) {
        const ChartAxis& axis = m_model.Axis(id);
        QValueAxis* qtAxis = QtAxis(id);
        qtAxis->setTitleText(axis.Title());
        qtAxis->setVisible(axis.IsShowing());
        qtAxis->setGridLineVisible(axis.GridPattern() != ChartLinePattern::None);
        qtAxis->setGridLinePen(QPen(axis.GridColor(), 1, ChartPenStyle(axis.GridPattern())));
    }
    ApplyLegend();
}

// Qt Charts builds its legend from series, so each entry gets a QLineSeries without points that
// carries just a name and a pen; ChartPlotItem draws the real curves.
void ChartView::ApplyLegend()
{
    std::vector<LegendEntry> entries;
    for (int g = 1; g <= 2; ++g) {
        const ChartGroup& group = m_model.Group(g);
        for (int s = 1; s <= group.NumSeries(); ++s) {
            if (!group.IsShown(s) || group.Label(s).isEmpty())
                continue;
            const ChartStyle style = group.Style(s);
            // A series drawn without a line is shown by its symbol colour and size instead, at
            // least 2 wide and solid: a symbol size of 1 gives a width of 2.
            const bool line = style.linePattern != ChartLinePattern::None && style.lineWidth > 0;
            entries.push_back({group.Label(s), line ? style.lineColor : style.symbolColor,
                               line ? style.lineWidth : std::max(2, style.symbolSize),
                               line ? int(style.linePattern) : int(ChartLinePattern::Solid)});
        }
    }
    // Set before the comparison, since the legend can be switched on or off while its entries stay
    // the same.
    m_chart->legend()->setVisible(m_model.IsLegendShown() && !entries.empty());
    if (entries == m_legend)
        return;
    for (QLineSeries* series : m_legendSeries) {
        // removeSeries hands ownership back to the caller, so the series must be deleted here.
        m_chart->removeSeries(series);
        delete series;
    }
    m_legendSeries.clear();
    for (const LegendEntry& entry : entries) {
        auto* series = new QLineSeries;
        series->setName(entry.text);
        series->setPen(QPen(entry.color, entry.width, ChartPenStyle(ChartLinePattern(entry.pattern))));
        m_chart->addSeries(series);
        m_legendSeries.push_back(series);
    }
    m_legend = entries;
    m_chart->legend()->setVisible(m_model.IsLegendShown() && !entries.empty());
}

// Returns whether something changed that needs new layout passes: a side, a direction or a range.
bool ChartView::ApplyAxes()
{
    bool changed = false;
    const bool turned = m_model.IsTurned();
    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y, ChartAxisId::Y2}) {
        QValueAxis* axis = QtAxis(id);
        const Qt::Alignment alignment = AxisAlignment(id, turned);
        if (m_alignments[std::size_t(id)] != alignment) {
            // Qt Charts fixes an axis's side when it is added, so changing sides means removing
            // and adding it again. The axis object survives: ownership passes to the caller and
            // back to the chart.
            m_chart->removeAxis(axis);
            m_chart->addAxis(axis, alignment);
            axis->setVisible(m_model.Axis(id).IsShowing());
            m_alignments[std::size_t(id)] = alignment;
            changed = true;
        }
        if (axis->isReverse() != m_model.Axis(id).IsReversed()) {
            axis->setReverse(m_model.Axis(id).IsReversed());
            changed = true;
        }
        changed = ApplyAxisRange(axis, id) || changed;
    }
    return changed;
}

bool ChartView::ApplyAxisRange(QValueAxis* axis, ChartAxisId id)
{
    const ChartRange range = m_model.Axis(id).DrawingRange();
    AppliedRange& applied = m_applied[std::size_t(id)];
    if (applied.valid && applied.min == range.min && applied.max == range.max)
        return false; // Qt Charts lays out its labels anew on every call
    const ChartStep step = AxisStep(range.min, range.max);
    const double interval = step.Value();
    const QString format = LabelFormat(range, step);
    if (format != axis->labelFormat())
        axis->setLabelFormat(format);
    axis->setTickAnchor(step.Ceil(range.min));
    // Never let the axis see the new range with the old interval or the
    // reverse when that would mean millions of ticks: widen the interval
    // first, narrow it last.
    if (interval > axis->tickInterval()) {
        // From 0..10 with interval 1 to 0..1,000,000 with interval 100,000, setting the range
        // first would ask for a million ticks.
        axis->setTickInterval(interval);
        axis->setRange(range.min, range.max);
    } else {
        // The way back from 0..1,000,000 to 0..10 needs the range first, as interval 1 over the
        // old range would again mean a million ticks.
        axis->setRange(range.min, range.max);
        axis->setTickInterval(interval);
    }
    applied = {true, range.min, range.max};
    return true;
}

void ChartView::ApplyZoomBox()
{
    m_zoomItem->setVisible(m_model.IsZoomBoxShown());
    m_zoomItem->setRect(m_model.ZoomBox());
}

void ChartView::mousePressEvent(QMouseEvent* event)
{
    // Takes the keyboard focus so that a later Escape reaches keyPressEvent.
    setFocus(Qt::MouseFocusReason);
    m_model.InputMouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()), event->position());
    event->accept();
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    m_model.InputMouseMove(ButtonsCode(event->buttons()), ShiftCode(event->modifiers()), event->position());
    event->accept();
}

void ChartView::mouseReleaseEvent(QMouseEvent* event)
{
    m_model.InputMouseUp(ButtonCode(event->button()), ShiftCode(event->modifiers()), event->position());
    event->accept();
}

// Qt sends this event in place of the second press, so the model gets no second InputMouseDown,
// though the release still follows.
void ChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_model.InputDblClick();
    event->accept();
}

void ChartView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        // Calls QWidget directly, passing over the scrolling keys of QGraphicsView, so that other
        // keys can go on to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    m_model.InputKeyDown(ChartKeyEscape, ShiftCode(event->modifiers()));
    event->accept();
}

QImage ChartView::ToImage()
{
    SyncNow();
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be filled before drawing.
    image.fill(m_model.BackgroundColor());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    RenderAt(painter, size(), QRectF(QPointF(0, 0), size()));
    painter.end();
    return image;
}

void ChartView::CopyToClipboard()
{
    QGuiApplication::clipboard()->setImage(ToImage());
}

bool ChartView::DrawToPainter(QPainter& painter, int drawMode, const QRect& target)
{
    // Empty sizes are refused here, which also keeps the scale below from dividing by zero.
    if (!painter.isActive() || target.isEmpty() || size().isEmpty())
        return false;
    SyncNow();
    switch (drawMode) {
    case ChartDrawMode::KeepAspect:
        RenderAt(painter, size(), target);
        return true;
    case ChartDrawMode::Fill: {
        // Lay the chart out in the target's proportions at about the size it
        // has on screen, so that the text keeps its size relative to the chart.
        const double scale =
            std::sqrt(double(width()) * height() / (double(target.width()) * target.height()));
        // For a view of 800 x 600 and a target of 2400 x 800 the scale is sqrt(480,000 /
        // 1,920,000) = 0.5. The chart is laid out at 1200 x 400, the same area as on screen, and
        // drawn twice as large.
        RenderAt(painter, QSizeF(target.width() * scale, target.height() * scale), target);
        return true;
    }
    }
    return false;
}

namespace {

// Writes through the one writer of files at a name the user chose: beside
// the target, which it replaces once complete (or in place, where a new file
// could not take its place unchanged); a name that is no file is refused
// before anything is written. error gets the whole message.
bool SaveBeside(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error)
{
    UserFileWriter file(path);
    if (file.Open()) {
        // A picture that could not be made is no failure of the file's.
        if (!write(file.Device()) && !file.Failed()) {
            file.Discard();
            if (error)
                *error = NotWrittenText(path, NotDone::Written, QStringLiteral("the picture was not made"));
            return false;
        }
        // A write that failed because of the file also arrives here; if the commit does not
        // succeed, the file's own failure text is reported below.
        if (file.Commit())
            return true;
    }
    if (error)
        *error = file.FailureText(path, NotDone::Written);
    return false;
}

} // namespace

bool ChartView::WritePictureFile(const QString& path, int format, QString* error)
{
    switch (format) {
    case ChartPictureFormat::Bitmap: {
        // The picture is made before the file is opened, and converted to a format without an
        // alpha channel.
        const QImage image = ToImage().convertToFormat(QImage::Format_RGB32);
        return SaveBeside(
            path, [&](QIODevice& file) { return image.save(&file, "BMP"); }, error);
    }
    case ChartPictureFormat::EnhancedMetafile:
    case ChartPictureFormat::Metafile: {
        const QByteArray svg = SvgPicture();
        // An empty picture or a short write counts as failure.
        return SaveBeside(
            path, [&](QIODevice& file) { return !svg.isEmpty() && file.write(svg) == svg.size(); }, error);
    }
    }
    if (error)
        *error = NotWrittenText(path, NotDone::Written, QStringLiteral("the picture type is unknown"));
    return false;
}

bool ChartView::WriteJpeg(const QString& path, int quality, QString* error)
{
    const QImage image = ToImage().convertToFormat(QImage::Format_RGB32);
    // Clamping also keeps -1 from reaching Qt, where it would select the default quality; here it
    // becomes 0.
    return SaveBeside(
        path, [&](QIODevice& file) { return image.save(&file, "JPEG", std::clamp(quality, 0, 100)); }, error);
}

// Lays the chart out at layoutSize, draws it centred in target with its proportions kept, and then
// restores the layout on screen.
void ChartView::RenderAt(QPainter& painter, const QSizeF& layoutSize, const QRectF& target)
{
    const QSizeF shown = m_chart->size();
    const bool relayout = layoutSize != shown;
    // The previous value is kept and put back at the end; in between, plot area signals from the
    // temporary layout queue no pass.
    const bool wasInSync = std::exchange(m_inSync, true);
    if (relayout)
        m_chart->resize(layoutSize);
    Relayout(ChartChanges{}, true);
    QSizeF fitted = layoutSize;
    fitted.scale(target.size(), Qt::KeepAspectRatio);
    // A layout of 800 x 600 in a target of 1000 x 600 at the origin keeps its size and starts at x
    // = 100.
    const QRectF centred(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    scene()->render(&painter, centred, QRectF(QPointF(0, 0), layoutSize), Qt::IgnoreAspectRatio);
    // The second Relayout also gives the model the plot area on screen again; otherwise mouse
    // positions would be judged against the picture's layout.
    if (relayout) {
        m_chart->resize(shown);
        Relayout(ChartChanges{}, true);
    }
    m_inSync = wasInSync;
}

QByteArray ChartView::SvgPicture()
{
    SyncNow();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size());
    generator.setViewBox(QRect(QPoint(0, 0), size()));
    generator.setTitle(QStringLiteral("Chart"));
    QPainter painter;
    // The empty result makes WritePictureFile report that no picture was made.
    if (!painter.begin(&generator))
        return {};
    RenderAt(painter, size(), QRectF(QPointF(0, 0), size()));
    // The generator completes the document when painting ends, so the buffer is read only
    // afterwards.
    painter.end();
    return WithPixelSize(buffer.data(), size());
}
