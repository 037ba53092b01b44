#pragma once
// A window of the registry with a test calibration, as the calibration
// dialog finds it, and the scripted user; everything is given back after the
// test.

#include "calibration/CalibrationDataClass.h"
#include "chart/ChannelLegend.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "support/instrument/SensorWindows.h"

#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class CalDialogTestWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAllSettings();
        ResetWindow(window().Slot());
        window().Plot.Chart = &chart;
        window().Plot.Legend = &legend;
    }
    void TearDown() override
    {
        ResetWindow(window().Slot());
        ClearAllSettings();
    }

    static WindowContext& window() { return Window(0); }

    // Loads the calibration file of tests/data/cal into the window, whose
    // model it becomes.
    CalibrationDataClass& LoadWindowCalibration(const QString& name)
    {
        CalibrationDataClass& calibration = EnsureCalibration(window().Record);
        const OperationResult loaded = calibration.SetSourceFile(TestDataPath(QStringLiteral("cal/") + name));
        EXPECT_TRUE(loaded.ok) << loaded.message.toStdString();
        window().Record.Instrument.DeviceType = calibration.DeviceType;
        window().Record.CalLoaded = true;
        return calibration;
    }

    FakeUserServices user;
    ChartControl chart;
    ChannelLegend legend{&chart};
};
