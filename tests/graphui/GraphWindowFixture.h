#pragma once
// A main window's chart and legend without the window: slot 0 holds a chart
// model and its legend panel, laid out for a sensor model, with controls that
// pass the legend rows to the panel as the main window does, and settings of
// the test's own.

#include "calibration/CalibrationDataClass.h"
#include "chart/ChannelLegend.h"
#include "chart/ChartSetup.h"
#include "chart/PlotWindowControls.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "support/TestEnvironment.h"
#include "support/TestProcessingParams.h"
#include "support/instrument/SensorWindows.h"
#include "util/SettingsStore.h"

#include <gtest/gtest.h>
#include <memory>

class LegendPanelControls : public PlotWindowControls {
public:
    explicit LegendPanelControls(ChannelLegend& legend) : m_legend(legend) {}
    bool EnableLegendRow(int row, bool enabled) override
    {
        if (enabled && !m_legend.IsRowEnabled(row))
            m_legend.SetChecked(row, true);
        else if (!enabled)
            m_legend.SetChecked(row, false);
        m_legend.SetRowEnabled(row, enabled);
        return m_legend.IsChecked(row);
    }
    QString ChannelText(int row) const override { return m_legend.ChannelText(row); }
    void SetChannelText(int row, const QString& text) override { m_legend.SetChannelText(row, text); }
    void ShowChartExteriorColor(const QColor& color) override { exterior = color; }

    QColor exterior;

private:
    ChannelLegend& m_legend;
};

class GraphWindowFixture : public ::testing::Test {
protected:
    static constexpr int Slot = 0;

    void SetUp() override
    {
        ClearAllSettings();
        ResetWindow(Slot);
        Window(Slot).Plot.Chart = chart.get();
        Window(Slot).Plot.Legend = legend.get();
        Window(Slot).SetPlotControls(&controls);
        Window(Slot).SlotInfo.InUse = true;
    }
    void TearDown() override { ResetWindow(Slot); }

    // The window's sensor is of this model and its chart is laid out for it.
    void SetUpFor(DeviceType type)
    {
        Window(Slot).Record.Instrument.DeviceType = type;
        SetUpChartForInstrument(Window(Slot));
    }

    WindowContext& MainWindow() { return Window(Slot); }
    PlotState& Plot() { return Window(Slot).Plot; }

    std::unique_ptr<ChartControl> chart = std::make_unique<ChartControl>();
    std::unique_ptr<ChannelLegend> legend = std::make_unique<ChannelLegend>(chart.get());
    LegendPanelControls controls{*legend};

private:
    ScopedTestProcessingParams m_params;
};
