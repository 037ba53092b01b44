/*
 * Keeps the legend's rows and carries a row's on/off box over to the chart. Each setter stores a
 * change and then emits RowChanged, so a listener already reads the new value; the box reaches the
 * chart only through ApplyChannelOnOff. The bb trace of a Corvo is hidden by its style, with
 * BbHiddenByStyle as the shared record that DrawnGroup1Style and KeepBbTraceHidden go by.
 */
#include "chart/ChannelLegend.h"

#include "chart/ChartBatch.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "util/InstUtils.h"

#include <stdexcept>

ChannelLegend::ChannelLegend(ChartControl* chart, QObject* parent) : QObject(parent), m_chart(chart)
{
    m_rows[0].enabled = true;
}

const ChannelLegend::Row& ChannelLegend::At(int row) const
{
    if (row < 0 || row >= LegendRowCount)
        throw std::out_of_range("legend row outside 0..11");
    return m_rows[std::size_t(row)];
}

ChannelLegend::Row& ChannelLegend::At(int row)
{
    return const_cast<Row&>(std::as_const(*this).At(row));
}

void ChannelLegend::Changed(int row)
{
    emit RowChanged(row);
}

void ChannelLegend::SetRowEnabled(int row, bool enabled)
{
    Row& r = At(row);
    // Setting the same value again emits nothing, which also stops a listener that writes the
    // value back from looping.
    if (r.enabled == enabled)
        return;
    r.enabled = enabled;
    Changed(row);
}

void ChannelLegend::SetChecked(int row, bool checked)
{
    Row& r = At(row);
    if (r.checked == checked)
        return;
    r.checked = checked;
    Changed(row);
}

void ChannelLegend::SetChannelText(int row, const QString& text)
{
    Row& r = At(row);
    if (r.name == text)
        return;
    r.name = text;
    // m_chart is a QPointer and turns null once the chart is destroyed, so the legend may outlive
    // it.
    if (m_chart) {
        m_chart->Group(1).SetLabel(row + 1, text);
        m_chart->Group(2).SetLabel(row + 1, text);
    }
    Changed(row);
}

void ChannelLegend::SetDataBoxText(int row, const QString& text)
{
    Row& r = At(row);
    if (r.value == text)
        return;
    r.value = text;
    Changed(row);
}

void ChannelLegend::SetButtonColor(int row, const QColor& color)
{
    Row& r = At(row);
    if (r.buttonColor == color)
        return;
    r.buttonColor = color;
    Changed(row);
}

namespace {

void HideBbTrace(ChartControl& chart)
{
    chart.Group(1).SetSymbolSize(1, 0);
    chart.Group(1).SetLinePattern(1, ChartLinePattern::None);
}

// The bb trace takes its look back from the Y2 group's first style.
void ShowBbTrace(ChartControl& chart)
{
    // The graph defaults write the same size, pattern and width to style 1 of both groups, and
    // hiding touches group 1 alone, so the look survives here.
    const ChartStyle look = chart.Group(2).Style(1);
    ChartGroup& group1 = chart.Group(1);
    group1.SetSymbolSize(1, look.symbolSize);
    group1.SetLinePattern(1, look.linePattern);
    group1.SetLineWidth(1, look.lineWidth);
}

} // namespace

void ChannelOnOffCommand(WindowContext& window, int row)
{
    if (ChannelLegend* legend = window.Plot.Legend)
        ApplyChannelOnOff(window, row, legend->IsChecked(row));
}

void ApplyChannelOnOff(WindowContext& window, int row, bool checked)
{
    ChartControl* chart = window.Plot.Chart;
    if (!chart)
        return;
    PlotState& plot = window.Plot;
    const bool corvo = IsCorvo(window.Record.Instrument.DeviceType);
    ChartBatch batch(*chart);
    if (row == 0 && corvo && !checked) {
        // Hidden through its style: the series stays shown, so the other bb
        // trace and the scaling keep their places.
        HideBbTrace(*chart);
        plot.BbHiddenByStyle = true;
        return;
    }
    // The flag alone is enough: a trace hidden on a Corvo gets its look back even when the window
    // has since moved to another model, whose series is then shown or excluded below.
    if (row == 0 && (corvo || plot.BbHiddenByStyle)) {
        ShowBbTrace(*chart);
        plot.BbHiddenByStyle = false;
    }
    // A ticked Corvo row 0 is done once its style is back. Ticking row 1 shows series 2 of group 2
    // only; clearing it excludes series 2 in both groups.
    if (checked && corvo) {
        if (row == 1 || row == 2)
            chart->Group(2).SetDisplayState(row + 1, ChartDisplay::Show);
    } else if (!corvo || row != 0) {
        const ChartDisplay state = checked ? ChartDisplay::Show : ChartDisplay::Exclude;
        chart->Group(1).SetDisplayState(row + 1, state);
        chart->Group(2).SetDisplayState(row + 1, state);
    }
}

ChartStyle DrawnGroup1Style(const WindowContext& window, int style)
{
    const ChartControl& chart = *window.Plot.Chart;
    ChartStyle drawn = chart.Group(1).Style(style);
    if (style == 1 && window.Plot.BbHiddenByStyle) {
        const ChartStyle look = chart.Group(2).Style(1);
        drawn.symbolSize = look.symbolSize;
        drawn.linePattern = look.linePattern;
        drawn.lineWidth = look.lineWidth;
    }
    return drawn;
}

void KeepBbTraceHidden(WindowContext& window)
{
    if (window.Plot.Chart && window.Plot.BbHiddenByStyle)
        HideBbTrace(*window.Plot.Chart);
}
