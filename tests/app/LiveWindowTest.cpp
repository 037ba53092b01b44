// A main window with a sensor's live data: the legend panel laid out for the
// sensor with its latest values, the time panels, the Graph commands on the
// real window, the coordinate read-out, and the picture a person sees.

#include "MainWindowFixture.h"

#include "app/WindowTick.h"

#include "calibration/CalibrationDataClass.h"
#include "chart/ChartSetup.h"
#include "chart/LiveLines.h"
#include "chart/PlotAxes.h"
#include "chartcontrol/ChartControl.h"
#include "support/FormCheck.h"
#include "support/SimulatedSensorLines.h"
#include "support/TestProcessingParams.h"
#include "support/instrument/QueuedLines.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// Drives a main window offscreen with simulated sensor lines and checks what its controls and
// chart then hold. Each test starts with LiveWindow, which loads a calibration, sets up the chart,
// queues lines and ticks the window until they are plotted. The tests then read the same state
// from two sides: the form's controls and the chart behind Window(0). They address slot 0
// directly, so the window LiveWindow opens has to be the one in that slot.
class LiveWindowTest : public MainWindowFixture {
protected:
    void TearDown() override
    {
        // The base teardown runs first; the calibration that LiveWindow loaded is then cleared
        // through the slot's record, which is still reachable.
        MainWindowFixture::TearDown();
        EnsureCalibration(Window(0).Record).Clear();
    }

    // A Lumivane-6 window with its calibration and `lines` lines plotted.
    MainForm& LiveWindow(int lines)
    {
        // The device type and calibration go into the record before the chart is set up, and the
        // chart is ready before the first line is ticked in.
        const int slot = OpenWindow();
        InstrumentRecord& record = Window(slot).Record;
        record.Instrument.DeviceType = DeviceLumivane6;
        EnsureCalibration(record).SetSourceFile(QStringLiteral(KELDAVINE_TEST_DATA "/cal/lumivane6.cal"));
        record.CalLoaded = true;
        Window(slot).CurrentCalFile = EnsureCalibration(record).SourceFile();
        SetUpChartForInstrument(Window(slot));
        EnableGraphCommands(Window(slot), true);
        Form(slot).OpenChannelView();
        // Lines are stamped one second apart from i = 0, so point n on the chart (counted from 1)
        // lies n - 1 seconds after the first.
        for (int i = 0; i < lines; ++i)
            Window(slot).Queue.Add(
                LineOfNoLog(SensorLines::DataLine(DeviceLumivane6, i, 1'700'000'000'000 + 1000 * qint64(i))));
        // Ticks repeat until the queue is empty, so callers may count on every line having been
        // taken, however many one tick handles.
        while (Window(slot).Queue.size() > 0)
            RunWindowTick(slot);
        return Form(slot);
    }

    static QString Text(MainForm& form, const QString& name)
    {
        if (auto* box = qobject_cast<QLineEdit*>(form.Control(name)))
            return box->text();
        if (auto* label = qobject_cast<QLabel*>(form.Control(name)))
            return label->text();
        return QStringLiteral("<none>");
    }

private:
    // Built with the fixture and destroyed after TearDown, so it covers the whole test.
    ScopedTestProcessingParams m_params;
};

TEST_F(LiveWindowTest, TheLegendPanelShowsTheSensorsChannelsAndLatestValues)
{
    MainForm& form = LiveWindow(150);
    const CalibrationDataClass& calibration = EnsureCalibration(Window(0).Record);
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        auto* onOff =
            qobject_cast<QCheckBox*>(form.Control(QStringLiteral("ChannelOnOff_Check_%1").arg(row)));
        EXPECT_FALSE(onOff->isHidden());
        EXPECT_TRUE(onOff->isChecked());
        // Panel rows count from 0 but chart series from 1, hence row + 1.
        EXPECT_EQ(Window(0).Plot.Chart->Group(1).DisplayState(row + 1), ChartDisplay::Show);
        EXPECT_EQ(Text(form, QStringLiteral("Channel_Text_%1").arg(row)), calibration.name(row));
        const QString value = Text(form, QStringLiteral("DataBox_%1").arg(row));
        // The expected text is formatted from the last plotted point, number 150, so the box must
        // show the newest value.
        EXPECT_EQ(value, ValueBoxText(Window(0).Plot.Chart->Group(1).Y(row + 1, 150), 5));
    }
    EXPECT_TRUE(form.Control(QStringLiteral("ChannelOnOff_Check_8"))->isHidden());
    EXPECT_FALSE(form.Control(QStringLiteral("SigmaOption_0"))->isHidden());
    // The 150th line comes 149 seconds after the first; the division turns that into minutes.
    EXPECT_EQ(Text(form, QStringLiteral("StatusPanel_2")), ElapsedTimeText(149 / 60.0));
    EXPECT_FALSE(Text(form, QStringLiteral("StatusPanel_6")).isEmpty());
    EXPECT_EQ(Text(form, QStringLiteral("CalSourceBox")), "Cal: lumivane6.cal");
    // PointIndex is one past the last point plotted: 150 lines leave it at 151.
    EXPECT_EQ(Window(0).Plot.PointIndex, 151);
}

TEST_F(LiveWindowTest, TheGraphMenuSwitchesThePlotModeAndZooms)
{
    MainForm& form = LiveWindow(50);
    ChartControl& chart = *Window(0).Plot.Chart;
    // Kept to prove that going to time and back restores the very same depth, compared exactly.
    const double depth7 = chart.Group(1).X(1, 7);
    Choose(0, "Vs_Time_menu");
    EXPECT_TRUE(form.MenuItem("Vs_Time_menu")->isChecked());
    EXPECT_FALSE(form.MenuItem("Vs_Depth_menu")->isChecked());
    EXPECT_FALSE(chart.IsTurned());
    // Point 7 is line i = 6, six seconds in, and 6 / 60 = 0.1 minutes.
    EXPECT_NEAR(chart.Group(1).X(1, 7), 0.1, 1e-6) << "six seconds";
    Choose(0, "Vs_Time_menu");
    EXPECT_TRUE(form.MenuItem("Vs_Time_menu")->isChecked()) << "choosing it again keeps the mark";
    Choose(0, "Vs_Depth_menu");
    EXPECT_EQ(chart.Group(1).X(1, 7), depth7);
    EXPECT_TRUE(form.MenuItem("Vs_Depth_menu")->isChecked());

    // A known range makes the zoom predictable: 0 to 100 halves about its centre 50, giving 25 to
    // 75.
    SetAxisRange(chart, QStringLiteral("X"), 0, 100);
    Choose(0, "Zoom_In_menu");
    EXPECT_EQ(chart.Axis(ChartAxisId::X).Min().Value(), 25);
    EXPECT_EQ(chart.Axis(ChartAxisId::X).Max().Value(), 75);
    Choose(0, "Previous_menu");
    EXPECT_EQ(chart.Axis(ChartAxisId::X).Max().Value(), 100);
    Choose(0, "View_All_menu");
    EXPECT_LT(chart.Axis(ChartAxisId::X).Max().Value(), 100) << "fitted to the plotted depths";

    auto* noSigma = qobject_cast<QRadioButton*>(form.Control("SigmaOption_0"));
    noSigma->click();
    EXPECT_TRUE(Window(0).Plot.NoSigma);
}

TEST_F(LiveWindowTest, ThePointerReadsOutTheDataUnderIt)
{
    MainForm& form = LiveWindow(50);
    form.resize(1000, 700);
    // The plot area is read only after the resized window is exposed and its pending events are
    // handled, as the layout depends on both.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    ChartControl& chart = *Window(0).Plot.Chart;
    const QRectF area = chart.PlotArea();
    ASSERT_FALSE(area.isEmpty());
    chart.InputMouseMove(0, 0, area.center());
    auto* box = qobject_cast<QLabel*>(form.Control("CoordText"));
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(QStringLiteral(" m, "))) << box->text().toStdString();
    EXPECT_TRUE(box->text().endsWith(QStringLiteral(" /m"))) << box->text().toStdString();
    // The box must be at least as wide as its text, or the read-out would be cut off.
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->text()));
    // Thirty pixels beyond the bottom right corner is outside the plot area, where the read-out
    // has to disappear.
    chart.InputMouseMove(0, 0, area.bottomRight() + QPointF(30, 30));
    EXPECT_FALSE(box->isVisible());
}

TEST_F(LiveWindowTest, TheLiveWindowLaysOutCleanly)
{
    for (const double scale : {1.0, 1.5}) {
        const QString name = QStringLiteral("MainForm_live@%1x").arg(scale);
        SCOPED_TRACE(name.toStdString());
        // The font scale is set before the window is built, and outlives it, since the window is
        // discarded before this scope ends.
        ScopedFontScale font(scale);
        MainForm& form = LiveWindow(300);
        form.resize(1200, 750);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        AutoScaleCommand(Window(0));
        QApplication::processEvents();
        // Joining the faults makes a failure print each of them; a faultless layout gives an empty
        // string.
        EXPECT_EQ(LayoutFaults(&form).join(u'\n').toStdString(), "");
        EXPECT_FALSE(SaveFormPicture(&form, name).isEmpty());
        // Frees the slot, so the next scale's window is again the one Window(0) refers to.
        DiscardMainWindows();
    }
}

} // namespace
