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

void ShowCorvoTrace(ChartControl& chart, int row)
{
    ChartGroup& group1 = chart.Group(1);
    ChartGroup& group2 = chart.Group(2);
    if (row == 0) {
        // The bb trace takes its look back from the Y2 group's first style.
        const ChartStyle look = group2.Style(1);
        group1.SetSymbolSize(1, look.symbolSize);
        group1.SetLinePattern(1, look.linePattern);
        group1.SetLineWidth(1, look.lineWidth);
    } else if (row == 1 || row == 2) {
        group2.SetDisplayState(row + 1, ChartDisplay::Show);
    }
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
    const bool corvo = IsCorvo(window.Record.Instrument.DeviceType);
    ChartBatch batch(*chart);
    if (checked && corvo) {
        ShowCorvoTrace(*chart, row);
    } else if (!checked && corvo && row == 0) {
        // Hidden through its style: the series stays shown, so the other bb
        // trace and the scaling keep their places.
        chart->Group(1).SetSymbolSize(1, 0);
        chart->Group(1).SetLinePattern(1, ChartLinePattern::None);
    } else {
        const ChartDisplay state = checked ? ChartDisplay::Show : ChartDisplay::Exclude;
        chart->Group(1).SetDisplayState(row + 1, state);
        chart->Group(2).SetDisplayState(row + 1, state);
    }
}
