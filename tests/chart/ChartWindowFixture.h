#pragma once
// One main window's chart and legend panel without the window: a chart
// model and its legend registered in a slot, a clean instrument record and
// plot, and settings of the test's own.

#include "calibration/CalibrationDataClass.h"
#include "chart/ChannelLegend.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "support/TestEnvironment.h"
#include "util/SettingsStore.h"

#include <gtest/gtest.h>
#include <memory>

class ChartWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAllSettings();
        for (int s : {0, 1})
            Open(s);
    }
    void TearDown() override
    {
        for (int s : {0, 1}) {
            Window(s).Plot.Chart = nullptr;
            Window(s).Plot.Legend = nullptr;
            Window(s).ResetPlot();
            Window(s).ResetForNewWindow();
            InstInfo(s).Calibration.reset();
        }
    }

    ChartControl& Chart(int s = 0) { return *charts[std::size_t(s)]; }
    ChannelLegend& Legend(int s = 0) { return *legends[std::size_t(s)]; }

    // Gives group 1 (and 2) series and the given capacity.
    void Layout(int series1, int series2, int points = 10, int s = 0)
    {
        Chart(s).Group(1).SetNumSeries(series1);
        Chart(s).Group(2).SetNumSeries(series2);
        for (int g : {1, 2}) {
            Chart(s).Group(g).SetNumPoints(1, points);
            for (int label = 0; label < 13; ++label)
                Chart(s).Group(g).AddLabel(QString());
        }
    }

    // A channel's name in the legend and its calibration wavelength.
    void SetChannel(int channel, const QString& name, int16_t lambda, int s = 0)
    {
        Legend(s).SetChannelText(channel, name);
        EnsureCalibration(InstInfo(s)).Setlambda(channel, lambda);
    }

    static void SetDeviceType(DeviceType type, int s = 0) { InstInfo(s).Instrument.DeviceType = type; }

    std::array<std::unique_ptr<ChartControl>, 2> charts;
    std::array<std::unique_ptr<ChannelLegend>, 2> legends;

private:
    void Open(int s)
    {
        Window(s).ResetForNewWindow();
        InstInfo(s).Calibration.reset();
        charts[std::size_t(s)] = std::make_unique<ChartControl>();
        legends[std::size_t(s)] = std::make_unique<ChannelLegend>(charts[std::size_t(s)].get());
        Window(s).ResetPlot();
        Window(s).Plot.Chart = charts[std::size_t(s)].get();
        Window(s).Plot.Legend = legends[std::size_t(s)].get();
    }
};
