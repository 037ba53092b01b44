#pragma once
// Bulk chart changes run with the chart's batched updates on, so it redraws
// once at the end. ChartBatch turns them on and puts back the state it found;
// BusyPointer shows the busy mouse pointer for a user command's duration.

#include "chartcontrol/ChartControl.h"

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

class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool m_set = false;
};
