/*
 * Gives each test its own ChartControl and recording controls, wired into window slot 0, so that
 * code working on that window draws into objects the test can read. SetUp resets the window before
 * wiring them in; TearDown unhooks them, because the window outlives the test and they do not.
 * SetUpFor then gives the window an instrument and lays out the chart, after which Plot, Group and
 * Axis reach the results.
 */
#pragma once
// A window slot with a chart model, controls that record what the plot code
// shows, and a calibration of the tests' data loaded when asked.

#include "calibration/CalibrationDataClass.h"
#include "chart/ChartSetup.h"
#include "chart/MaxGraphPoints.h"
#include "chart/PlotWindowControls.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "optics/ProcessingParams.h"
#include "optics/TuroSettings.h"
#include "support/TestProcessingParams.h"

#include <array>
#include <gtest/gtest.h>

class RecordingControls : public PlotWindowControls {
public:
    // A row is ticked when it goes from hidden to shown and loses its tick when hidden. Enabling a
    // row that is already shown leaves the tick alone, so a cleared one stays cleared. A row
    // outside 0 to 7 makes at() throw.
    bool EnableLegendRow(int row, bool enabled) override
    {
        Row& r = rows.at(size_t(row));
        if (enabled && !r.shown)
            r.ticked = true;
        if (!enabled)
            r.ticked = false;
        r.shown = enabled;
        return r.ticked;
    }
    QString ChannelText(int row) const override { return rows.at(size_t(row)).name; }
    void SetChannelText(int row, const QString& text) override { rows.at(size_t(row)).name = text; }
    void SetDataBox(int row, const QString& text) override { rows.at(size_t(row)).value = text; }
    void ShowSigmaOptions(bool shown) override { sigmaShown = shown; }
    void ShowTuroParamsButton(bool shown) override { turoButtonShown = shown; }
    // Counted rather than flagged, so a test can set it to zero and see whether a later command
    // calls it.
    void ShowPlotMode() override { ++plotModeShown; }
    bool IsVsTimeEnabled() const override { return vsTimeEnabled; }
    void SetElapsedTime(const QString& text) override { elapsed = text; }
    void SetStartTime(const QString& text) override { start = text; }
    void EnableGraphCommands(bool enabled) override { graphCommands = enabled; }

    int ShownRows() const
    {
        int count = 0;
        for (const Row& row : rows)
            count += row.shown ? 1 : 0;
        return count;
    }

    struct Row {
        bool shown = false;
        bool ticked = false;
        QString name;
        QString value;
    };
    std::array<Row, 8> rows{};
    bool sigmaShown = true;
    bool turoButtonShown = false;
    int plotModeShown = 0;
    bool vsTimeEnabled = true;
    QString elapsed = QStringLiteral("-");
    QString start = QStringLiteral("-");
    bool graphCommands = false;
};

class PlotFixture : public ::testing::Test {
protected:
    static constexpr int Slot = 0;

    void SetUp() override
    {
        Window(Slot).ResetForNewWindow();
        EnsureCalibration(Window(Slot).Record).Clear();
        Window(Slot).ResetPlot();
        // Attached after the resets, so nothing they do to the plot state can touch these
        // pointers.
        Window(Slot).Plot.Chart = &chart;
        Window(Slot).SetPlotControls(&controls);
        // These two are globals; TearDown puts the saved values back, so a test may change them.
        m_maxGraphPoints = MaxGraphPoints;
        m_turoEnabled = TuroEnabled;
    }
    void TearDown() override
    {
        MaxGraphPoints = m_maxGraphPoints;
        TuroEnabled = m_turoEnabled;
        // The chart and the controls are members of this fixture, so the window must drop both
        // pointers before they are destroyed.
        Window(Slot).SetPlotControls(nullptr);
        Window(Slot).Plot.Chart = nullptr;
        Window(Slot).ResetForNewWindow();
        EnsureCalibration(Window(Slot).Record).Clear();
    }

    static QString CalPath(const char* name)
    {
        return QStringLiteral(KELDAVINE_TEST_DATA "/cal/") + QLatin1String(name);
    }

    // The window's sensor is of the type, with the calibration file loaded
    // (when one is named), and its chart is laid out for it.
    void SetUpFor(DeviceType type, const char* calFile = nullptr)
    {
        InstrumentRecord& record = Window(Slot).Record;
        record.Instrument.DeviceType = type;
        if (calFile) {
            CalibrationDataClass& calibration = EnsureCalibration(record);
            calibration.SetSourceFile(CalPath(calFile));
            // A failed assertion returns from this helper only: the layout below is skipped, but
            // the calling test carries on.
            ASSERT_EQ(calibration.SourceFile(), CalPath(calFile));
            record.CalLoaded = true;
        }
        SetUpChartForInstrument(Window(Slot));
    }

    PlotState& Plot() { return Window(Slot).Plot; }
    ChartGroup& Group(int number) { return chart.Group(number); }
    ChartAxis& Axis(ChartAxisId id) { return chart.Axis(id); }

    ChartControl chart;
    RecordingControls controls;

private:
    int32_t m_maxGraphPoints = 0;
    bool m_turoEnabled = false;
    // Parameters with which every channel's bb and sigma-corrected bb can be
    // computed.
    ScopedTestProcessingParams m_params;
};
