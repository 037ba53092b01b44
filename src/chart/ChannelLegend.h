#pragma once
// The channel legend panel beside a main window's chart, as the plot code
// sees it: one row per channel with its on/off box, its colour button, its
// name (which is also the label of the channel's series in both chart groups)
// and a box with its latest value. The window shows the rows and hands the
// user's clicks back (app/forms); the chart set-up, the loaders and the tick
// change the rows here, and the window follows RowChanged.
//
// Row r belongs to series r + 1 of both chart groups. Rows 0 to 7 carry the
// channels; a window has twelve, of which row 0 is enabled when it is made.

#include "chartcontrol/ChartStyle.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

class ChartControl;
class WindowContext;

constexpr int LegendRowCount = 12;
// The channels that have a colour of their own (rows 0 to 7).
constexpr int LegendChannelCount = 8;

class ChannelLegend : public QObject {
    Q_OBJECT
public:
    // The legend labels the series of this chart (may be nullptr).
    explicit ChannelLegend(ChartControl* chart, QObject* parent = nullptr);

    // Rows count from 0; a row outside 0..11 throws std::out_of_range.

    // An enabled row shows its box, button, name and value, and the rule
    // below it.
    bool IsRowEnabled(int row) const { return At(row).enabled; }
    void SetRowEnabled(int row, bool enabled);
    // The on/off box: ticked shows the channel's trace.
    bool IsChecked(int row) const { return At(row).checked; }
    void SetChecked(int row, bool checked);
    // The channel's name; a change relabels series row + 1 of both groups.
    QString ChannelText(int row) const { return At(row).name; }
    void SetChannelText(int row, const QString& text);
    QString DataBoxText(int row) const { return At(row).value; }
    void SetDataBoxText(int row, const QString& text);
    // The colour button's colour; invalid (the button face) until coloured.
    QColor ButtonColor(int row) const { return At(row).buttonColor; }
    void SetButtonColor(int row, const QColor& color);

signals:
    void RowChanged(int row);

private:
    struct Row {
        bool enabled = false;
        bool checked = true;
        QString name;
        QString value;
        QColor buttonColor;
    };
    const Row& At(int row) const;
    Row& At(int row);
    void Changed(int row);

    QPointer<ChartControl> m_chart;
    std::array<Row, LegendRowCount> m_rows;
};

// Applies the on/off box of a row of the window in a slot to its chart:
// a ticked box shows series row + 1 in both groups, a cleared one excludes it
// (neither drawn nor scaled). On a Corvo window row 0 is the bb trace, which
// is hidden through its style (no symbols, no line) while its series stays
// shown, and ticked again takes its look back from series 1 of group 2; rows
// 1 and 2 show the Y2 traces of group 2. A bb trace hidden that way gets its
// look back whenever row 0 is applied otherwise, on any window: the hidden
// style never outlives the Corvo or the box that hid it. The chart's batched
// flag is kept.
void ChannelOnOffCommand(WindowContext& window, int row);
// The same for a box ticked or not (the chart set-up applies each row's box
// as the plot controls hold it); nothing without a chart.
void ApplyChannelOnOff(WindowContext& window, int row, bool ticked);

// The style series `style` of group 1 of the window's chart is drawn with
// when shown: its own, but for the bb trace the window hides through its
// style, the look kept in group 2's first style. The window has a chart.
ChartStyle DrawnGroup1Style(const WindowContext& window, int style);
// After the channels' styles were set all at once (graph defaults, a copy of
// another window's look): the bb trace the window hides stays hidden.
void KeepBbTraceHidden(WindowContext& window);
