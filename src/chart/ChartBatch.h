#pragma once
// Bulk chart changes run with the chart's batched updates on, so it redraws
// once at the end. ChartBatch turns them on and puts back the state it found;
// a user command's bulk change usually shows the busy pointer too.

#include "chartcontrol/ChartControl.h"
#include "util/BusyPointer.h"

class ChartBatch {
public:
    explicit ChartBatch(ChartControl& chart) : m_chart(chart), m_was(chart.IsBatched())
    {
        chart.SetIsBatched(true);
    }
    ~ChartBatch() { m_chart.SetIsBatched(m_was); }
    ChartBatch(const ChartBatch&) = delete;
    ChartBatch& operator=(const ChartBatch&) = delete;

private:
    ChartControl& m_chart;
    bool m_was;
};
