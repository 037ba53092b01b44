#pragma once
// The chart control on screen: draws a ChartControl with Qt Charts and passes
// the mouse and key input to it. The view follows the model's changes: it
// redraws at most once per pass of the event loop, only when something
// changed, and never while the model is batched. It draws a reduced copy of
// the points (ChartReduction), so a redraw costs about the same for 1,000 or
// 100,000 points per series.
//
// Output: the picture on the clipboard, drawn into a printer's painter, or
// written to a picture file. Windows metafiles cannot be written here: the
// two metafile types write a scalable SVG picture instead.

#include "chartcontrol/ChartControl.h"
#include "chartcontrol/ChartReduction.h"

#include <QChartView>
#include <QImage>
#include <array>
#include <vector>

class ChartPlotItem;
class QGraphicsRectItem;
class QLineSeries;
class QValueAxis;

// How DrawToPainter fits the chart into its rectangle.
namespace ChartDrawMode {
constexpr int KeepAspect = 4; // the chart as shown, scaled to fit, centred
constexpr int Fill = 5;       // the chart laid out anew to fill the rectangle
} // namespace ChartDrawMode

// Picture file types of WritePictureFile.
namespace ChartPictureFormat {
constexpr int Bitmap = 1;
constexpr int EnhancedMetafile = 3; // written as SVG
constexpr int Metafile = 4;         // written as SVG
} // namespace ChartPictureFormat

class ChartView : public QChartView {
    Q_OBJECT
public:
    // The model outlives the view.
    explicit ChartView(ChartControl& model, QWidget* parent = nullptr);
    ~ChartView() override;

    ChartControl& Model() const { return m_model; }

    // The chart as shown, at the view's size.
    QImage ToImage();
    void CopyToClipboard();
    // Draws the chart into target (device pixels of the painter's device).
    bool DrawToPainter(QPainter& painter, int drawMode, const QRect& target);
    // Picture files go through the one writer of files at a name the user
    // chose (UserFileWriter.h): a failure leaves an existing file replaced
    // whole as it was, and a name that is, or links to, no file as it is;
    // error (when given) is then the whole message.
    bool WritePictureFile(const QString& path, int format, QString* error = nullptr);
    // quality 0 .. 100
    bool WriteJpeg(const QString& path, int quality, QString* error = nullptr);

    // Brings the drawing up to date at once instead of at the next pass of
    // the event loop (does nothing while the model is batched).
    void SyncNow();
    // How often the drawing was brought up to date; and the reduced curves.
    int SyncCount() const { return m_syncCount; }
    const ChartReduction& Reduction(int group) const { return m_reductions[std::size_t(group - 1)]; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct LegendEntry {
        QString text;
        QColor color;
        int width = 1;
        int pattern = 2;
        bool operator==(const LegendEntry&) const = default;
    };

    void QueueSync();
    void Sync(bool force);
    void Relayout(const ChartChanges& changes, bool layoutChanged);
    void ApplyAppearance();
    void ApplyLegend();
    bool ApplyAxes();
    bool ApplyAxisRange(QValueAxis* axis, ChartAxisId id);
    void ApplyZoomBox();
    void UpdateCurves(const ChartChanges& changes, bool restartAll);
    QValueAxis* QtAxis(ChartAxisId id) const { return m_axes[std::size_t(id)]; }
    void RenderAt(QPainter& painter, const QSizeF& layoutSize, const QRectF& target);
    QByteArray SvgPicture();

    struct AppliedRange {
        bool valid = false;
        double min = 0;
        double max = 0;
    };

    ChartControl& m_model;
    QChart* m_chart;
    std::array<AppliedRange, 3> m_applied{};
    std::array<QValueAxis*, 3> m_axes{};
    std::array<Qt::Alignment, 3> m_alignments{};
    ChartPlotItem* m_plotItem;
    QGraphicsRectItem* m_zoomItem;
    std::array<ChartReduction, 2> m_reductions;
    std::vector<QLineSeries*> m_legendSeries;
    std::vector<LegendEntry> m_legend;
    bool m_syncQueued = false;
    bool m_inSync = false;
    bool m_geometryChanged = true;
    int m_syncCount = 0;
};
