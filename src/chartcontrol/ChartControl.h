#pragma once
// The chart of a main window or a spectrum window, without its drawing: two
// chart groups (group 1 drawn against the axis Y, group 2 against Y2, both
// against X), the axes, the chart-wide look, the batched-update flag, the
// mouse action map with its zoom box, pixel-to-data conversion, and the mouse
// events raised to the owner. ChartView (forms/) draws it with Qt Charts and
// feeds it the mouse and key input; tests drive it without a window.
//
// Batched updates: while IsBatched is set the chart does not redraw; clearing
// it redraws once if anything changed. Without batching every change is
// drawn, at most once per pass of the event loop.
//
// The zoom gestures come from the action map, which is empty until the owner
// fills it (the program adds the five entries of StandardZoomActions):
// - ZoomStart (left button down in the plot area) opens a zoom box,
// - ZoomUpdate (mouse move with the left button held) drags its far corner,
//   kept within the plot area,
// - ZoomEnd (left button up) zooms X, Y and Y2 to the box when it is at least
//   4 pixels wide and high, fixing the six bounds; a smaller box is dropped,
// - Cancel (Escape while the left button is held) drops the box,
// - Reset (right button down with Ctrl) puts back the bounds from before the
//   first box zoom since the last reset.
// The owner's events are raised after the action: DblClick(), and
// MouseDown / MouseMove / MouseUp (button, shift, x, y) with x and y in pixels
// of the chart.

#include "chartcontrol/ChartAxis.h"
#include "chartcontrol/ChartCodes.h"
#include "chartcontrol/ChartGroup.h"
#include "chartcontrol/ChartMapping.h"

#include <QColor>
#include <QObject>
#include <QRectF>
#include <array>
#include <climits>
#include <memory>
#include <optional>
#include <vector>

// What changed since the view last drew the chart.
struct ChartGroupChanges {
    bool any = false;
    // Something other than new points (a series count, a display state, a
    // lowered last point): the group's curves must be drawn from the start.
    bool restart = false;
    bool series = false;       // series count or display states (the legend lists the shown series)
    int lowestPoint = INT_MAX; // lowest point written, from 1
};

struct ChartChanges {
    bool appearance = false; // styles, labels, colours, legend, titles, grids, axis visibility
    bool axes = false;       // bounds, reversal, orientation
    bool zoomBox = false;
    std::array<ChartGroupChanges, 2> groups;

    bool Any() const { return appearance || axes || zoomBox || groups[0].any || groups[1].any; }
};

struct ChartActionEntry {
    int message = 0;
    int modifier = 0;
    int key = 0;
    int action = 0;
};

class ChartControl : public QObject {
    Q_OBJECT
public:
    explicit ChartControl(QObject* parent = nullptr);
    ~ChartControl() override;

    bool IsBatched() const { return m_batched; }
    void SetIsBatched(bool batched);

    int GroupCount() const { return 2; }
    // Group 1 or 2; any other number is a programming error (std::out_of_range).
    ChartGroup& Group(int number);
    const ChartGroup& Group(int number) const;

    ChartAxis& Axis(ChartAxisId id) { return *m_axes[std::size_t(id)]; }
    const ChartAxis& Axis(ChartAxisId id) const { return *m_axes[std::size_t(id)]; }
    // "X", "Y", "Y2"; nullptr for any other name.
    ChartAxis* AxisByName(const QString& name);
    // 1 X, 2 Y (3 Y2); nullptr for any other index.
    ChartAxis* AxisByIndex(int index);

    // Turned: the X axis runs vertically (upwards, downwards when reversed),
    // Y along the bottom and Y2 along the top.
    bool IsTurned() const { return m_turned; }
    void SetTurned(bool turned);

    QColor BackgroundColor() const { return m_background; } // the whole chart
    void SetBackgroundColor(const QColor& color);
    QColor PlotAreaColor() const { return m_plotArea; }
    void SetPlotAreaColor(const QColor& color);
    // The chart's own legend: the labels of the shown series of both groups.
    bool IsLegendShown() const { return m_legendShown; }
    void SetLegendShown(bool shown);

    // The mouse action map.
    void ClearActions();
    void AddAction(int message, int modifier, int key, int action);
    static std::vector<ChartActionEntry> StandardZoomActions();

    // The plot area in pixels of the chart; the view keeps it current.
    QRectF PlotArea() const { return m_plotRect; }
    void SetPlotArea(const QRectF& area);
    // Where the data of group 1 or 2 land in the plot area (group 2 against Y2).
    ChartMapping Mapping(int group) const;
    // The X and Y (group 1) or Y2 (group 2) values at a pixel of the chart.
    QPointF PixelToData(const QPointF& pixel, int group = 1) const;
    QPointF DataToPixel(const QPointF& data, int group = 1) const;

    // Input from the view (or a test): pixels of the chart, button and shift
    // codes of ChartButton and ChartShift, key codes as in the action map.
    void InputMouseDown(int button, int shift, const QPointF& pos);
    void InputMouseMove(int buttons, int shift, const QPointF& pos);
    void InputMouseUp(int button, int shift, const QPointF& pos);
    void InputKeyDown(int key, int shift);
    void InputDblClick();

    bool IsZoomBoxShown() const { return m_zoomBox.has_value(); }
    QRectF ZoomBox() const; // normalised, in pixels of the chart

    // For the view: what changed since the last call (and clears it).
    ChartChanges TakeChanges();
    // Changes with every change of data, bounds and flags; the axes cache
    // their computed bounds against it.
    quint64 Revision() const { return m_revision; }
    // The data limits of an axis as defined in ChartAxis.h.
    ChartRange DataExtent(ChartAxisId id) const;
    std::size_t BytesHeld() const;

    // Called by the groups and axes.
    void DataChanged(int group, int lowestPoint, bool restart, bool series = false);
    void AxesChanged();
    void AppearanceChanged();

signals:
    // Something changed that is to be drawn (never while batched).
    void Changed();
    void DblClick();
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

private:
    int ActionFor(int message, int modifier, int key) const;
    void RunAction(int action, const QPointF& pos);
    void ZoomToBox();
    void ResetZoom();
    void Notify();

    bool m_batched = false;
    bool m_notified = false;
    ChartChanges m_changes;
    quint64 m_revision = 0;     // data, bounds and flags
    quint64 m_dataRevision = 0; // data only
    ChartGroup m_group1{*this, 1};
    ChartGroup m_group2{*this, 2};
    std::array<std::unique_ptr<ChartAxis>, 3> m_axes;
    bool m_turned = false;
    QColor m_background = Qt::white;
    QColor m_plotArea = Qt::white;
    bool m_legendShown = true;
    std::vector<ChartActionEntry> m_actions;
    QRectF m_plotRect{60, 20, 560, 420};

    int m_buttonsHeld = 0;           // ChartModifier bits of the mouse buttons
    std::optional<QRectF> m_zoomBox; // origin and far corner, not normalised
    std::optional<std::array<double, 6>> m_beforeZoom;

    mutable std::array<quint64, 3> m_extentRevision{~quint64(0), ~quint64(0), ~quint64(0)};
    mutable std::array<ChartRange, 3> m_extent;
};
