// The live road end to end: a simulated sensor on a pseudo-terminal streams
// its data lines, the window's ticks read them off the serial link, and the
// chart receives one point per line with the values the calibration gives
// those same lines.

#include "app/WindowTick.h"
#include "calibration/CalibrationDataClass.h"
#include "chart/ChartSetup.h"
#include "chart/LiveLines.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "processing/SampleCalibration.h"
#include "support/DeviceTypePrinting.h"
#include "support/SimulatedSensor.h"
#include "support/TestProcessingParams.h"
#include "support/instrument/SensorWindows.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// One sensor to simulate and the name of its calibration file, which the test looks up in the test
// data's "cal" folder. Each case listed at the end becomes a test of its own.
struct SensorCase {
    DeviceType type;
    const char* cal;
};

class LivePlotSensorTest : public ::testing::TestWithParam<SensorCase> {
protected:
    void SetUp() override
    {
        QObject::connect(&Window(0), &WindowContext::LineDecoded, &m_receiver,
                         [this](LineType, const RawSample& sample) { samples.push_back(sample); });
        ResetWindow(0);
        // Set after the reset, so that the reset cannot undo it.
        Window(0).Plot.Chart = &chart;
    }
    // Runs before the fixture's members are destroyed, so the chart still exists while the window
    // is reset.
    void TearDown() override { ResetWindow(0); }

    ChartControl chart;
    std::vector<RawSample> samples;

private:
    // Context object of the LineDecoded connection. Window(0) outlives the fixture, and destroying
    // this object ends the connection; declared after samples, it goes first, so the lambda never
    // writes to a destroyed vector.
    QObject m_receiver;
    ScopedTestProcessingParams m_params;
};

TEST_P(LivePlotSensorTest, EveryLineOfTheSensorBecomesItsCalibratedPoint)
{
    const DeviceType type = GetParam().type;
    SimulatedSensor sensor(type);
    ASSERT_TRUE(sensor.Start()) << sensor.ErrorText().toStdString();
    // Maps port 1 to the pseudo-terminal. It must match the number given to SetCommPort and be in
    // place before the port is opened.
    ScopedPortTable ports({{1, sensor.DevicePath()}});
    WindowContext& window = Window(0);
    InstrumentRecord& record = window.Record;
    record.Instrument.DeviceType = type;
    CalibrationDataClass& calibration = EnsureCalibration(record);
    const QString cal = QStringLiteral(KELDAVINE_TEST_DATA "/cal/") + QLatin1String(GetParam().cal);
    calibration.SetSourceFile(cal);
    ASSERT_EQ(calibration.SourceFile(), cal);
    record.CalLoaded = true;
    SetUpChartForInstrument(Window(0));
    window.Link().SetCommPort(1);
    window.Link().SetSettings(QStringLiteral("19200,N,8,1"));
    window.Link().SetPortOpen(true);
    window.OnPort.SensorBecameOwn(window.Record.Instrument); // the window's sensor is on the port
    sensor.SetDataInterval(5ms);
    sensor.SetSampling(true);

    const PlotState& plot = Window(0).Plot;
    QElapsedTimer clock;
    clock.start();
    // PointIndex is the index of the next point, so the loop ends at 41, with 40 points plotted,
    // or after 10 seconds. Lines come every 5 ms and ticks at least 10 ms apart, so one tick may
    // read several lines and the count may pass 40.
    while (plot.PointIndex <= 40 && clock.elapsed() < 10000) {
        RunWindowTick(0);
        std::this_thread::sleep_for(10ms);
    }
    // With the sensor stopped, the port closed and no more ticks run, the points and samples stay
    // fixed while they are compared.
    sensor.SetSampling(false);
    window.Link().SetPortOpen(false);

    const int points = plot.PointIndex - 1;
    ASSERT_GE(points, 40);
    // Equal counts are what allow the loop to pair point p with samples[p - 1], point 1 with
    // samples[0].
    ASSERT_EQ(int(samples.size()), points) << "every decoded line was plotted";
    EXPECT_EQ(chart.Group(1).LastPoint(1), points);
    ChartGroup& group1 = chart.Group(1);
    ChartGroup& group2 = chart.Group(2);
    for (int p = 1; p <= points; ++p) {
        SCOPED_TRACE(p);
        CalibratedSample s;
        RawSample raw = samples[size_t(p - 1)];
        ASSERT_TRUE(CalibrateSample(raw, calibration, s));
        EXPECT_DOUBLE_EQ(group1.X(1, p), double(s.Depth));
        // Chart series count from 1 and the calibrated arrays from 0, so channel 0 is looked for
        // in series 1.
        if (IsLumivane(type)) {
            for (int c = 0; c < NumChannels(type); ++c)
                EXPECT_DOUBLE_EQ(group1.Y(c + 1, p), s.bbSigma[size_t(c)]) << "channel " << c;
        } else if (IsFathraOrNerio(type)) {
            for (int c = 0; c < NumNerioChannels(type); ++c)
                EXPECT_DOUBLE_EQ(group1.Y(c + 1, p), double(s.Attenuation[size_t(c)])) << "channel " << c;
        } else {
            // The remaining family spreads its values over both groups, so group 2 is checked in
            // this branch alone.
            EXPECT_DOUBLE_EQ(group1.Y(1, p), s.bbSigma[0]);
            EXPECT_DOUBLE_EQ(group2.Y(2, p), double(s.Attenuation[13]));
            EXPECT_DOUBLE_EQ(group2.Y(3, p), double(s.K));
        }
    }
    // A batch left open by a tick would show here.
    EXPECT_FALSE(chart.IsBatched());
    EXPECT_GE(chart.Axis(ChartAxisId::Y).Max().Value(), group1.Y(1, points)) << "the axis took the values in";
}

INSTANTIATE_TEST_SUITE_P(Sensors, LivePlotSensorTest,
                         ::testing::Values(SensorCase{DeviceLumivane6, "lumivane6.cal"},
                                           SensorCase{DeviceACorvo, "acorvo.cal"},
                                           SensorCase{DeviceNerio4, "nerio4.cal"}),
                         [](const auto& info) {
                             // Test names may not contain hyphens, so a name like "Lumivane-4" has
                             // to lose its own.
                             return DeviceTypeName(info.param.type).remove(u'-').toStdString();
                         });

} // namespace
