// The views of a main window's data driven through its own controls: the
// visibility profile of an a-Corvo file from the Graph menu and back, the
// sigma choice of the legend panel and its menu items on a Corvo file, a
// Lumivane file and live data, and "Plot vs Wavelength".

#include "MainWindowFixture.h"

#include "calibration/CalibrationDataClass.h"
#include "chart/ChartSetup.h"
#include "chartcontrol/ChartControl.h"
#include "filecommands/FileLoaders.h"
#include "graphui/forms/SpectrumGraphForm.h"
#include "optics/TuroSettings.h"
#include "processing/LineDecoder.h"
#include "processing/SampleCalibration.h"
#include "support/FormCheck.h"
#include "support/ModalDriver.h"
#include "support/SimulatedSensorLines.h"
#include "support/TestProcessingParams.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

namespace {

constexpr qint64 FirstLineMs = 1'700'000'000'000;

// Builds windows in two stages: SensorWindow gives a calibrated window without data, and
// FileWindow adds a raw file of simulated lines. Series reads what the chart shows and Sample
// computes what it should show from the same lines, so that the tests compare two separate ways to
// one value.
class PlotViewWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // These settings are shared by the whole program: they are kept before the change and put
        // back in TearDown, or the next test would run with them.
        m_turoEnabled = TuroEnabled;
        TuroEnabled = true;
        m_turo = CurrentTuroSettings;
        // The program and the expected values both read these settings, so the visibility does not
        // hang on the defaults.
        CurrentTuroSettings.X = 2.7f;
        CurrentTuroSettings.CThreshold = 0.02f;
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        // Goes through all slots, used or not, so that no calibration set by SensorWindow is left
        // for a later test.
        for (int slot = 0; slot < MainWindowSlotCount; ++slot)
            EnsureCalibration(Window(slot).Record).Clear();
        TuroEnabled = m_turoEnabled;
        CurrentTuroSettings = m_turo;
    }

    static QString Lines(DeviceType type, int count)
    {
        QString lines;
        for (int i = 0; i < count; ++i)
            lines += SensorLines::DataLine(type, i, FirstLineMs + 1000 * qint64(i)) + QStringLiteral("\r\n");
        return lines;
    }

    // A window of the sensor type with its calibration, laid out for it.
    int SensorWindow(DeviceType type, const char* cal)
    {
        const int slot = OpenWindow();
        InstrumentRecord& record = Window(slot).Record;
        record.Instrument.DeviceType = type;
        EnsureCalibration(record).SetSourceFile(QStringLiteral(KELDAVINE_TEST_DATA "/cal/") +
                                                QLatin1String(cal));
        // Set by hand, since the calibration was put straight into the record and not through a
        // load command.
        record.CalLoaded = true;
        // Comes after the type and the calibration are in the record, because the layout is made
        // for that instrument.
        SetUpChartForInstrument(Window(slot));
        return slot;
    }

    // The window shows a raw file of `lines` lines of the sensor.
    int FileWindow(DeviceType type, const char* cal, int lines)
    {
        const int slot = SensorWindow(type, cal);
        // The slot in the name keeps two windows of one test from writing to the same file.
        const QString path = temp.filePath(QStringLiteral("cast%1.raw").arg(slot));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Header]\r\nFileType=raw\r\nDeviceType=%1\r\nSerial=S1\r\n[EndHeader]\r\n")
                       .arg(DeviceTypeName(type))
                       .toLatin1());
        file.write(Lines(type, lines).toLatin1());
        // Closed before the load, so that no line is still in the buffer when the file is read.
        file.close();
        LoadRawFileToGraph(path, false, Window(slot));
        // EXPECT and not ASSERT, because ASSERT may only be used in a function that returns void.
        EXPECT_EQ(Window(slot).Record.Files.LoadedRawFile, path);
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join(u'\n').toStdString();
        return slot;
    }

    // Series of group 1 of the window's chart, the first `count` points.
    static std::vector<double> Series(int slot, int series, int count)
    {
        std::vector<double> values;
        for (int p = 1; p <= count; ++p)
            values.push_back(Window(slot).Plot.Chart->Group(1).Y(series, p));
        return values;
    }

    // The calibrated sample of the sensor's line i, computed apart.
    static CalibratedSample Sample(int slot, int i)
    {
        const InstrumentRecord& record = Window(slot).Record;
        // Takes the way of decoding and calibrating without the chart, with the calibration the
        // slot holds at the moment of the call.
        RawSample raw{};
        CalibratedSample sample{};
        EXPECT_TRUE(DecodeDataLine(
            SensorLines::DataLine(record.Instrument.DeviceType, i, FirstLineMs + 1000 * qint64(i)),
            record.Instrument.DeviceType, raw));
        EXPECT_TRUE(CalibrateSample(raw, EnsureCalibration(Window(slot).Record), sample));
        return sample;
    }

    static QRadioButton* Option(int slot, int index)
    {
        // Option 0 is "No Sigma" and option 1 the corrected data.
        return Form(slot).findChild<QRadioButton*>(QStringLiteral("SigmaOption_%1").arg(index));
    }
    static QString Label(int slot)
    {
        return Form(slot).findChild<QLineEdit*>(QStringLiteral("Channel_Text_0"))->text();
    }
    static bool Checked(int slot, const char* item) { return Form(slot).MenuItem(item)->isChecked(); }

private:
    bool m_turoEnabled = false;
    TuroSettings m_turo;
    // A member, so that the test parameters hold from before SetUp until after TearDown.
    ScopedTestProcessingParams m_params;
};

constexpr int FilePoints = 120;

TEST_F(PlotViewWindowTest, TheVisibilityViewComesFromTheGraphMenuAndGoesWithEitherMode)
{
    // The view can be entered from either mode and must lead back to the one chosen, so each pass
    // starts in one of them with a window of its own.
    for (const char* start : {"Vs_Depth_menu", "Vs_Time_menu"}) {
        SCOPED_TRACE(start);
        const int slot = FileWindow(DeviceACorvo, "acorvo.cal", FilePoints);
        QAction* turo = Form(slot).MenuItem(QStringLiteral("Turo_menu"));
        ASSERT_TRUE(turo->isVisible()) << "offered for an a-Corvo";
        Choose(slot, start);
        // In the ordinary view series 1 carries the backscattering and series 3 the visibility,
        // ready for the exchange below.
        const std::vector<double> bb = Series(slot, 1, FilePoints);
        const std::vector<double> visibility = Series(slot, 3, FilePoints);
        EXPECT_DOUBLE_EQ(visibility[4], ComputeTuroVisibility(Sample(slot, 4).K, CurrentTuroSettings));
        const QString label = Label(slot);

        Choose(slot, "Turo_menu");
        EXPECT_TRUE(Checked(slot, "Turo_menu"));
        EXPECT_FALSE(Checked(slot, "Vs_Depth_menu"));
        EXPECT_FALSE(Checked(slot, "Vs_Time_menu"));
        // The two series have changed places. They are compared exactly, since the values are
        // expected to be moved and not computed again.
        EXPECT_EQ(Series(slot, 1, FilePoints), visibility);
        EXPECT_EQ(Series(slot, 3, FilePoints), bb);
        EXPECT_DOUBLE_EQ(Window(slot).Plot.Chart->Group(1).X(1, 5), double(Sample(slot, 4).Depth))
            << "against depth";
        EXPECT_FALSE(Form(slot).Control("TuroParamsButton")->isHidden());
        EXPECT_TRUE(Option(slot, 0)->isHidden());
        EXPECT_TRUE(Option(slot, 1)->isHidden());
        // The view puts its own name and 30 spaces before the label that was there.
        EXPECT_EQ(Label(slot), QStringLiteral("Turo") + QString(30, u' ') + label);
        EXPECT_EQ(Window(slot).Plot.Chart->Axis(ChartAxisId::Y).Title(), "Visibility Distance (m)");

        Choose(slot, "Turo_menu");
        EXPECT_TRUE(Checked(slot, "Turo_menu")) << "a second choice changes nothing";
        // An exchange run a second time would have brought the backscattering back to series 1.
        EXPECT_EQ(Series(slot, 1, FilePoints), visibility);

        Choose(slot, start);
        EXPECT_FALSE(Checked(slot, "Turo_menu"));
        EXPECT_TRUE(Checked(slot, start));
        EXPECT_EQ(Series(slot, 1, FilePoints), bb);
        EXPECT_EQ(Series(slot, 3, FilePoints), visibility);
        EXPECT_TRUE(Form(slot).Control("TuroParamsButton")->isHidden());
        EXPECT_FALSE(Option(slot, 0)->isHidden());
        // On the way back the name and the padding are gone, and so are any blanks around the old
        // label.
        EXPECT_EQ(Label(slot), label.trimmed());
        EXPECT_EQ(Window(slot).Plot.Chart->Axis(ChartAxisId::Y).Title(), "Backscattering Coefficient (/m)");
        // Closes this pass's window, so that the next pass starts without it.
        DiscardMainWindows();
    }
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(PlotViewWindowTest, TheSettingsButtonOfTheViewOpensTheVisibilityDialogModally)
{
    const int slot = FileWindow(DeviceACorvo, "acorvo.cal", 20);
    Choose(slot, "Turo_menu");
    QString shown;
    // Must be set up before the click: a modal dialog holds up the click until it is closed, and
    // this step is what closes it. If no dialog came, the name would stay empty and the check
    // below would fail.
    const ModalStep modal = OnNextModal([&shown](QDialog* dialog) {
        shown = dialog->objectName();
        dialog->reject();
    });
    auto* button = qobject_cast<QAbstractButton*>(Form(slot).Control("TuroParamsButton"));
    ASSERT_TRUE(button);
    button->click();
    EXPECT_EQ(shown, "TuroParamsForm");
}

TEST_F(PlotViewWindowTest, TheViewRefusesDataThatAreNotFromAnACorvo)
{
    const int slot = FileWindow(DeviceCCorvo, "ccorvo.cal", 20);
    QAction* turo = Form(slot).MenuItem(QStringLiteral("Turo_menu"));
    EXPECT_FALSE(turo->isVisible());
    // Kept to show that a refusal leaves the traces as they were.
    const std::vector<double> before = Series(slot, 1, 20);
    turo->trigger(); // the item is hidden; the command still answers
    EXPECT_EQ(user.messages(),
              QStringList{"Turo option is only available with data from a-Corvo instruments."});
    // Triggering a checkable item checks it, so the refusal has to take the mark back and leave it
    // on the mode in use.
    EXPECT_FALSE(turo->isChecked());
    EXPECT_TRUE(Checked(slot, "Vs_Depth_menu"));
    EXPECT_EQ(Series(slot, 1, 20), before);
    EXPECT_TRUE(Form(slot).Control("TuroParamsButton")->isHidden());
}

TEST_F(PlotViewWindowTest, TheVisibilityViewLaysOutCleanly)
{
    for (const double scale : {1.0, 1.5}) {
        const QString name = QStringLiteral("MainForm_turo@%1x").arg(scale);
        SCOPED_TRACE(name.toStdString());
        // Made before the window, so that the window is built with the scaled font; it ends with
        // the pass, after the window has been discarded.
        ScopedFontScale font(scale);
        const int slot = FileWindow(DeviceACorvo, "acorvo.cal", 300);
        MainForm& form = Form(slot);
        form.OpenChannelView();
        form.resize(1200, 750);
        // Positions and sizes are settled only once the window is on the screen, so the layout is
        // not judged earlier.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        Choose(slot, "Turo_menu");
        QApplication::processEvents();
        // The faults are joined into one text, so that a failure prints them all and no fault is
        // the empty text.
        EXPECT_EQ(LayoutFaults(&form).join(u'\n').toStdString(), "");
        EXPECT_FALSE(SaveFormPicture(&form, name).isEmpty());
        DiscardMainWindows();
    }
}

TEST_F(PlotViewWindowTest, ASigmaClickExchangesACorvoFilesTracesWithoutReloading)
{
    const int slot = FileWindow(DeviceACorvo, "acorvo.cal", FilePoints);
    ASSERT_TRUE(Option(slot, 0)->isChecked()) << "a new window starts on \"No Sigma\"";
    const std::vector<double> uncorrected = Series(slot, 1, FilePoints);
    // A Corvo file fills both traces when it is loaded, the corrected one in series 2, so the
    // choice needs only an exchange.
    const std::vector<double> corrected = Series(slot, 2, FilePoints);
    EXPECT_DOUBLE_EQ(uncorrected[3], Sample(slot, 3).bb[0]);
    EXPECT_DOUBLE_EQ(corrected[3], Sample(slot, 3).bbSigma[0]);
    // With the file gone, traces that still come out right can only be those already in the chart.
    ASSERT_TRUE(QFile::remove(Window(slot).Record.Files.LoadedRawFile)) << "a reload would fail";

    Option(slot, 1)->click();
    EXPECT_EQ(Series(slot, 1, FilePoints), corrected);
    EXPECT_EQ(Series(slot, 2, FilePoints), uncorrected);
    EXPECT_FALSE(Checked(slot, "SigmaOffItem"));
    EXPECT_TRUE(Checked(slot, "SigmaOnItem"));

    Option(slot, 1)->click(); // the selected option: nothing runs
    // A second exchange would show here as the uncorrected trace.
    EXPECT_EQ(Series(slot, 1, FilePoints), corrected);

    // The menu item takes the same way as the option button: the button, the marks and the traces
    // all follow it.
    Choose(slot, "SigmaOffItem");
    EXPECT_TRUE(Option(slot, 0)->isChecked());
    EXPECT_EQ(Series(slot, 1, FilePoints), uncorrected);
    EXPECT_TRUE(Checked(slot, "SigmaOffItem"));
    EXPECT_FALSE(Checked(slot, "SigmaOnItem"));
    Choose(slot, "SigmaOffItem"); // chosen again: the mark stays, the traces too
    EXPECT_TRUE(Checked(slot, "SigmaOffItem"));
    EXPECT_EQ(Series(slot, 1, FilePoints), uncorrected);
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join(u'\n').toStdString();
}

TEST_F(PlotViewWindowTest, ASigmaClickReloadsALumivaneFile)
{
    const int slot = FileWindow(DeviceLumivane6, "lumivane6.cal", FilePoints);
    const CalibratedSample sample = Sample(slot, 7);
    EXPECT_DOUBLE_EQ(Window(slot).Plot.Chart->Group(1).Y(3, 8), sample.bb[2]);
    Choose(slot, "SigmaOnItem");
    EXPECT_TRUE(Option(slot, 1)->isChecked());
    EXPECT_TRUE(Checked(slot, "SigmaOnItem"));
    // The same place in the chart now holds the corrected value, though series 3 was another
    // channel's plain value and no second trace was exchanged for it.
    EXPECT_DOUBLE_EQ(Window(slot).Plot.Chart->Group(1).Y(3, 8), sample.bbSigma[2]);
    // The reload replaces the points: had it added them, the last would be 240 and not 120.
    EXPECT_EQ(Window(slot).Plot.Chart->Group(1).LastPoint(1), FilePoints);
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join(u'\n').toStdString();
}

TEST_F(PlotViewWindowTest, ASigmaClickOnLiveDataOnlyMovesTheChecks)
{
    const int slot = SensorWindow(DeviceLumivane6, "lumivane6.cal");
    // One point put in by hand, in a window with no file, stands for data that came from the
    // sensor.
    Window(slot).Plot.Chart->Group(1).SetY(1, 1, 0.25);
    Option(slot, 1)->click();
    EXPECT_FALSE(Window(slot).Plot.NoSigma) << "the points to come";
    // Points already drawn keep their value; there is no file to read them from again.
    EXPECT_EQ(Window(slot).Plot.Chart->Group(1).Y(1, 1), 0.25);
    EXPECT_FALSE(Checked(slot, "SigmaOffItem"));
    EXPECT_TRUE(Checked(slot, "SigmaOnItem"));

    // While a Lumivane logs, the choice is locked, its menu items too.
    Form(slot).ShowFileControls(true, true);
    EXPECT_FALSE(Option(slot, 0)->isEnabled());
    EXPECT_FALSE(Form(slot).MenuItem("SigmaOffItem")->isEnabled());
    // The lock goes when logging ends, and the choice made before it can be changed again.
    Form(slot).ShowFileControls(false, false);
    EXPECT_TRUE(Form(slot).MenuItem("SigmaOffItem")->isEnabled());
}

TEST_F(PlotViewWindowTest, PlotVsWavelengthOpensOneSpectrumWindowForALumivane)
{
    const int corvo = SensorWindow(DeviceACorvo, "acorvo.cal");
    const int lumivane = SensorWindow(DeviceLumivane6, "lumivane6.cal");

    Choose(corvo, "Vs_Channel_menu");
    EXPECT_EQ(user.messages(), QStringList{"No spectral data available to display."});
    // The refusal leaves no spectrum window behind, not even a hidden one.
    EXPECT_FALSE(Window(corvo).HasSpectrumWindow());

    Choose(lumivane, "Vs_Channel_menu");
    // A QPointer turns null when its object is deleted, so the comparison below also shows that
    // the first window was kept and not replaced by a new one.
    const QPointer<QObject> spectrum = Window(lumivane).Companions.Spectrum;
    ASSERT_TRUE(spectrum);
    auto* shown = qobject_cast<QWidget*>(spectrum.data());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    // Hidden and not closed, so that the object stays and the second choice has something to show
    // again.
    shown->hide();
    Choose(lumivane, "Vs_Channel_menu");
    EXPECT_EQ(Window(lumivane).Companions.Spectrum, spectrum) << "the window's one spectrum window";
    EXPECT_TRUE(shown->isVisible()) << "shown again";
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Counts all top-level windows, since an extra spectrum window that the main window does not
    // know of would escape the check on the pointer.
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](QWidget* w) { return qobject_cast<SpectrumGraphForm*>(w) != nullptr; }),
              1);
    // Still the one message from the Corvo window: the Lumivane's two choices added none.
    EXPECT_EQ(user.messages().size(), 1);
    // Removed here, so that it is not among the top-level windows a later test goes through.
    delete shown;
}

} // namespace
