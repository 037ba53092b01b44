// The spectrum window of a Lumivane-6 file's window, driven through its own
// controls and the main window's: opening it once, the slider with plain and
// Shift drags, captures with their labels, the Graph menu's commands (the
// graph properties, printing and export among them), the Window menus,
// closing it and its parent; live data followed with "Live Update"; and how
// it and the legend text dialog look.

#include "MainWindowFixture.h"

#include "app/WindowTick.h"
#include "calibration/CalibrationDataClass.h"
#include "chart/ChartSetup.h"
#include "chart/LiveLines.h"
#include "chartcontrol/ChartControl.h"
#include "chartcontrol/forms/ChartView.h"
#include "filecommands/FileLoaders.h"
#include "filecommands/LogFiles.h"
#include "graphui/SpectrumSlice.h"
#include "graphui/forms/GraphPropertiesForm.h"
#include "graphui/forms/LegendTextForm.h"
#include "graphui/forms/PrintGraph.h"
#include "graphui/forms/ProgramPrinter.h"
#include "graphui/forms/RangeSlider.h"
#include "graphui/forms/SpectrumGraphForm.h"
#include "mainwindows/WindowArrangement.h"
#include "mainwindows/WindowTitles.h"
#include "support/FormCheck.h"
#include "support/ModalDriver.h"
#include "support/SimulatedSensorLines.h"
#include "support/TestProcessingParams.h"
#include "support/instrument/QueuedLines.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>

namespace {

// Opens a spectrum window from a main window's menu and checks what it shows against values worked
// out from the parent's own chart. FileWindow and SensorWindow build the parent, from a raw file
// written on the spot or as a live window without data; OpenSpectrum then opens the companion, and
// Control, Trigger and Drag operate it. Shown reads the spectrum chart while ParentValues and
// ParentAverage give the expected slice, both counting points from 1. Window slots are shared by
// the tests, so TearDown and DiscardWindows empty them. Modal dialogs are answered by steps set up
// beforehand.
constexpr qint64 FirstSpectrumLineMs = 1'700'000'000'000;
constexpr int SpectrumFilePoints = 40;

class SpectrumWindowTest : public MainWindowFixture {
protected:
    // The order matters: the spectrum windows are deleted first, while their parents still exist,
    // then the base fixture takes the main windows down, and the events still pending are run.
    // Deleting is harmless for a slot without a spectrum window, since its pointer is null.
    void TearDown() override
    {
        // No spectrum window outlives its test.
        for (int slot = 0; slot < MainWindowSlotCount; ++slot)
            delete Window(slot).Companions.Spectrum.data();
        MainWindowFixture::TearDown();
        QApplication::processEvents(); // the spectrum windows closed with their parents go
        // The calibrations sit in the slots' records, so they are cleared by hand to keep one
        // test's sensor out of the next.
        for (int slot = 0; slot < MainWindowSlotCount; ++slot)
            EnsureCalibration(Window(slot).Record).Clear();
        // The print test selects the PDF printer for the whole program, so that choice is taken
        // back here.
        SetCurrentPrinterName(QString());
    }

    // The windows of a case go before the next case's.
    void DiscardWindows()
    {
        // Needed where one test runs several cases. Processing events does not by itself carry out
        // deferred deletions here, so those are sent explicitly; without that, windows of one case
        // could still exist in the next. Clearing the user's records lets the next case compare
        // the message list from empty.
        DiscardMainWindows();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        user.ClearRecords();
    }

    static QString Lines(DeviceType type, int first, int count)
    {
        QString lines;
        for (int i = first; i < first + count; ++i)
            lines += SensorLines::DataLine(type, i, FirstSpectrumLineMs + 1000 * qint64(i)) +
                     QStringLiteral("\r\n");
        return lines;
    }

    // The record gets its device type and calibration before the chart is set up, because the
    // layout is made from what the record holds at that moment. No lines are fed, so the chart has
    // its channels but no points.
    int SensorWindow(DeviceType type, const char* cal)
    {
        const int slot = OpenWindow();
        InstrumentRecord& record = Window(slot).Record;
        record.Instrument.DeviceType = type;
        EnsureCalibration(record).SetSourceFile(QStringLiteral(KELDAVINE_TEST_DATA "/cal/") +
                                                QLatin1String(cal));
        record.CalLoaded = true;
        SetUpChartForInstrument(Window(slot));
        return slot;
    }

    // A window that shows a raw file of the sensor's lines.
    int FileWindow(DeviceType type = DeviceLumivane6, const char* cal = "lumivane6.cal",
                   int lines = SpectrumFilePoints)
    {
        // The calibration is in place before the file is loaded, and the header names the same
        // device type as the window's record. The file is named after the slot, as in cast0.raw
        // for slot 0, and later tests build the expected titles and proposed file names from that.
        const int slot = SensorWindow(type, cal);
        const QString path = temp.filePath(QStringLiteral("cast%1.raw").arg(slot));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Header]\r\nFileType=raw\r\nDeviceType=%1\r\nSerial=S1\r\n[EndHeader]\r\n")
                       .arg(DeviceTypeName(type))
                       .toLatin1());
        file.write(Lines(type, 0, lines).toLatin1());
        file.close();
        LoadRawFileToGraph(path, false, Window(slot));
        // A load that complained would leave a chart unfit for comparison, so its messages are
        // printed here, where the cause is still plain.
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join(u'\n').toStdString();
        return slot;
    }

    // Gives null both when the slot has no spectrum window and when the companion is of another
    // class, so callers can use it to test for absence.
    static SpectrumGraphForm* Spectrum(int slot)
    {
        return qobject_cast<SpectrumGraphForm*>(Window(slot).Companions.Spectrum.data());
    }
    // Returning a reference leaves no way to report a missing window, and the fatal assertions
    // work only in functions that return nothing. The exception ends the test at once instead of
    // letting it go on with a null pointer.
    static SpectrumGraphForm& OpenSpectrum(int slot)
    {
        Choose(slot, "Vs_Channel_menu");
        SpectrumGraphForm* spectrum = Spectrum(slot);
        if (!spectrum)
            throw std::runtime_error("no spectrum window");
        EXPECT_TRUE(QTest::qWaitForWindowExposed(spectrum));
        return *spectrum;
    }
    // Looks the child up by object name and type together, so a right name with the wrong type
    // also throws. The exception's text is the name asked for.
    template <typename T = QWidget> static T* Control(SpectrumGraphForm& form, const char* name)
    {
        T* control = form.findChild<T*>(QString::fromLatin1(name));
        if (!control)
            throw std::runtime_error(name);
        return control;
    }
    // A disabled action would ignore the trigger silently, and the test would fail later for no
    // visible reason. The assertion leaves just this helper, though: the calling test carries on
    // after it.
    static void Trigger(SpectrumGraphForm& form, const char* item)
    {
        QAction* action = Control<QAction>(form, item);
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        QApplication::processEvents();
    }

    // The parent's bb of the six backscattering channels at a point, in the
    // order of their calibration's wavelengths.
    static std::vector<double> ParentValues(int slot, int point)
    {
        // Channels count from 0 in the calibration but from 1 as series of the parent's chart,
        // hence the added 1. If channel 3 had the shortest wavelength, the first value returned
        // would be that of series 4.
        std::vector<int> channels{0, 1, 2, 3, 4, 5};
        const CalibrationDataClass& calibration = EnsureCalibration(Window(slot).Record);
        std::sort(channels.begin(), channels.end(),
                  [&](int a, int b) { return calibration.lambda(a) < calibration.lambda(b); });
        std::vector<double> values;
        for (const int channel : channels)
            values.push_back(Window(slot).Plot.Chart->Group(1).Y(channel + 1, point));
        return values;
    }
    // Both ends belong to the range, so points 10 to 14 are five points and the sums are divided
    // by 14 - 10 + 1 = 5. The caller passes the lower point first; the other way round the loop
    // would add nothing.
    static std::vector<double> ParentAverage(int slot, int first, int last)
    {
        std::vector<double> sums(6, 0.0);
        for (int point = first; point <= last; ++point) {
            const std::vector<double> values = ParentValues(slot, point);
            for (std::size_t k = 0; k < 6; ++k)
                sums[k] += values[k];
        }
        // The additions run in ascending point order and the division comes last. The tests
        // compare the result with the chart for exact equality, so another order of summing could
        // differ in the last bits and fail.
        for (double& sum : sums)
            sum /= last - first + 1;
        return sums;
    }
    // The number of points is taken from series 1 whichever series is asked for, which suits
    // captures because they have a value at the same wavelengths. An empty chart gives an empty
    // vector.
    static std::vector<double> Shown(SpectrumGraphForm& form, int series = 1)
    {
        std::vector<double> values;
        const ChartGroup& group = form.Chart().Group(1);
        for (int p = 1; p <= group.NumPoints(1); ++p)
            values.push_back(group.Y(series, p));
        return values;
    }
    // Formats the parent's X value in the system's locale, so the comparison with label texts also
    // holds where the decimal sign is a comma.
    static QString X(int slot, int point, int decimals)
    {
        return QLocale::system().toString(Window(slot).Plot.Chart->Group(1).X(1, point), 'f', decimals);
    }

    // A drag of the slider's thumb from one value to another, the keys held
    // on pressing and on letting go.
    static void Drag(RangeSlider* slider, int from, int to, Qt::KeyboardModifiers keys)
    {
        // The thumb is put at the starting value before its rectangle is worked out, because the
        // press has to land on the handle for the slider to take it as a drag. The style is asked
        // for that rectangle, as its size and place differ between platforms.
        slider->setValue(from);
        QApplication::processEvents();
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        const QRect handle =
            slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        QTest::mousePress(slider, Qt::LeftButton, keys, handle.center());
        // The value is set between press and release in place of real mouse moves, so the result
        // does not depend on how many pixels one step takes. The release repeats the press
        // position and its keys.
        slider->setValue(to); // the thumb follows the mouse
        QTest::mouseRelease(slider, Qt::LeftButton, keys, handle.center());
        QApplication::processEvents();
    }

private:
    // As a member of the fixture it is in force before SetUp runs and until after TearDown, so the
    // windows are built and torn down under the test's processing parameters.
    ScopedTestProcessingParams m_params;
};

// Walks through the basic link between the two windows: one companion per parent, its six points,
// its axis titles, and the slider that picks a point of the parent by its number.
TEST_F(SpectrumWindowTest, PlotVsWavelengthOpensOneWindowThatShowsTheSliceUnderTheSlider)
{
    const int slot = FileWindow();
    SpectrumGraphForm& spectrum = OpenSpectrum(slot);
    EXPECT_EQ(spectrum.windowTitle(), Window(slot).SlotInfo.Caption);
    Choose(slot, "Vs_Channel_menu");
    EXPECT_EQ(Spectrum(slot), &spectrum) << "a second use shows the same window";

    // The reference stays bound to the spectrum's chart, so later checks through it see the
    // current state without fetching the group again.
    const ChartGroup& group = spectrum.Chart().Group(1);
    ASSERT_EQ(group.NumPoints(1), 6) << "the fluorescence channels are not shown";
    EXPECT_EQ(group.LastPoint(1), 6);
    for (int p = 1; p < 6; ++p)
        EXPECT_LT(group.X(1, p), group.X(1, p + 1)) << "by ascending wavelength";
    EXPECT_EQ(spectrum.Chart().Axis(ChartAxisId::X).Title(), "Wavelength (nm)");
    EXPECT_EQ(spectrum.Chart().Axis(ChartAxisId::Y).Title(),
              Window(slot).Plot.Chart->Axis(ChartAxisId::Y).Title());

    auto* slider = Control<RangeSlider>(spectrum, "Slider1");
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), SpectrumFilePoints);
    // The slider starts at point 1, so the first slice is there before anything moves. Exact
    // equality is meant: the spectrum takes over the parent's numbers and does not compute them
    // anew.
    EXPECT_EQ(Shown(spectrum), ParentValues(slot, 1));
    slider->setValue(17);
    EXPECT_EQ(Shown(spectrum), ParentValues(slot, 17));
    EXPECT_EQ(Control<QLabel>(spectrum, "PointLabel")->text(), X(slot, 17, 2));
    EXPECT_EQ(Control<QLabel>(spectrum, "XLabel")->text(), "Depth (m)");
    EXPECT_TRUE(Control<QCheckBox>(spectrum, "LiveUpdateCheck")->isHidden()) << "a file is shown";
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join(u'\n').toStdString();
}

// Runs four kinds of drag on one window in turn, so each also has to undo what the one before it
// left behind.
TEST_F(SpectrumWindowTest, ADragShowsSinglePointsAndAShiftDragAveragesARangeEitherWay)
{
    const int slot = FileWindow();
    SpectrumGraphForm& spectrum = OpenSpectrum(slot);
    auto* slider = Control<RangeSlider>(spectrum, "Slider1");
    auto* label = Control<QLabel>(spectrum, "PointLabel");

    // Shift from 10 to 14 selects a start of 10 and a length of 4, the distance between the ends,
    // yet five points are averaged.
    Drag(slider, 10, 14, Qt::ShiftModifier);
    EXPECT_EQ(slider->value(), 14);
    EXPECT_EQ(slider->SelStart(), 10);
    EXPECT_EQ(slider->SelLength(), 4);
    EXPECT_TRUE(slider->IsSelectionShown());
    EXPECT_EQ(Shown(spectrum), ParentAverage(slot, 10, 14)) << "rebuilt as the drag ends";
    // A range is labelled with one decimal at both ends, while a single point gets two.
    EXPECT_EQ(label->text(), X(slot, 10, 1) + " to " + X(slot, 14, 1));

    // Dragging downwards turns the ends round: from 20 to 12 the selection starts at 12 with
    // length 8, and nine points are averaged.
    Drag(slider, 20, 12, Qt::ShiftModifier);
    EXPECT_EQ(slider->value(), 12) << "the thumb stays where it was let go";
    EXPECT_EQ(slider->SelStart(), 12);
    EXPECT_EQ(slider->SelLength(), 8);
    EXPECT_EQ(Shown(spectrum), ParentAverage(slot, 12, 20));

    Drag(slider, 5, 9, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(slider->SelLength(), 0) << "Shift with Ctrl selects nothing";
    EXPECT_FALSE(slider->IsSelectionShown());
    EXPECT_EQ(Shown(spectrum), ParentValues(slot, 9));

    // This selection from 3 to 7 exists just to be ended by the plain drag that follows; without
    // it, the length of 0 would be left over from the drag with Ctrl and prove nothing.
    Drag(slider, 3, 7, Qt::ShiftModifier);
    Drag(slider, 30, 33, Qt::NoModifier);
    EXPECT_EQ(slider->SelLength(), 0) << "a plain drag ends the selection";
    EXPECT_EQ(Shown(spectrum), ParentValues(slot, 33));
    EXPECT_EQ(label->text(), X(slot, 33, 2));
}

// Covers a capture that is cancelled, one that is named, and the clearing, on the same chart, as
// the series and label counts build on one another.
TEST_F(SpectrumWindowTest, CaptureFreezesTheSliceUnderTheTypedLabelAndClearRemovesTheCaptures)
{
    const int slot = FileWindow();
    SpectrumGraphForm& spectrum = OpenSpectrum(slot);
    auto* slider = Control<RangeSlider>(spectrum, "Slider1");
    auto* capture = Control<QPushButton>(spectrum, "CaptureButton");
    const ChartGroup& group = spectrum.Chart().Group(1);

    slider->setValue(8);
    QString proposed;
    // The dialog runs inside the click on the capture button, so its answer has to be arranged
    // first. The proposed text is copied out because the dialog is finished by the time it is
    // checked.
    const ModalStep cancelCapture = OnNextModal([&proposed](QDialog* dialog) {
        proposed = dialog->findChild<QLineEdit*>("Text1")->text();
        dialog->findChild<QPushButton*>("CancelButton")->click();
    });
    capture->click();
    EXPECT_EQ(proposed, X(slot, 8, 2) + " m");
    EXPECT_EQ(group.NumSeries(), 1) << "a cancelled capture adds no trace";
    // The label "Selection" for the current slice is added even though the capture was cancelled,
    // so one label stands beside one series. The named capture then raises both counts to 2.
    EXPECT_EQ(group.LabelCount(), 1);
    EXPECT_EQ(group.Label(1), "Selection");

    const ModalStep nameCapture = OnNextModal([](QDialog* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>("Text1"), "near the surface");
        dialog->findChild<QPushButton*>("OKButton")->click();
    });
    capture->click();
    // The expected values are taken at point 8 before the slider moves to 25. A capture that still
    // followed the slider would then differ from them.
    const std::vector<double> captured = ParentValues(slot, 8);
    slider->setValue(25);
    EXPECT_EQ(group.NumSeries(), 2);
    EXPECT_EQ(group.LabelCount(), 2) << "\"Selection\" is added once";
    EXPECT_EQ(group.Label(2), "near the surface") << "the typed text replaces the selected proposal";
    EXPECT_EQ(Shown(spectrum, 2), captured) << "a captured trace keeps its values";
    EXPECT_EQ(Shown(spectrum, 1), ParentValues(slot, 25));

    Control<QPushButton>(spectrum, "ClearButton")->click();
    EXPECT_EQ(group.NumSeries(), 1);
    // Clearing takes the "Selection" label away along with the captures' labels, which returns the
    // legend to its state before the first capture.
    EXPECT_EQ(group.LabelCount(), 0);
}

// Compares the spectrum's Y range with the parent's at three moments: on opening, after
// autoscaling and after copying the scale back.
TEST_F(SpectrumWindowTest, TheGraphMenuCopiesTheParentsScaleAndAutoscales)
{
    const int slot = FileWindow();
    SpectrumGraphForm& spectrum = OpenSpectrum(slot);
    const ChartAxis& y = spectrum.Chart().Axis(ChartAxisId::Y);
    const ChartAxis& parentY = Window(slot).Plot.Chart->Axis(ChartAxisId::Y);
    EXPECT_EQ(y.Min().Value(), parentY.Min().Value()) << "taken when the window opened";
    EXPECT_EQ(y.Max().Value(), parentY.Max().Value());

    Trigger(spectrum, "AutoScaleItem");
    EXPECT_EQ(Control<QAction>(spectrum, "AutoScaleItem")->shortcut(), QKeySequence("Ctrl+A"));
    const std::vector<double> shown = Shown(spectrum);
    const auto [low, high] = std::minmax_element(shown.begin(), shown.end());
    // The fitted range may be wider than the data, so the checks ask just that it encloses the
    // lowest and highest value shown.
    EXPECT_LE(y.Min().Value(), *low);
    EXPECT_GE(y.Max().Value(), *high);
    EXPECT_FALSE(y.Max().IsAutomatic());
    // This also gives the copy below its meaning: had autoscaling ended at the parent's maximum,
    // equal values afterwards would not show that anything was copied.
    EXPECT_NE(y.Max().Value(), parentY.Max().Value()) << "fitted to the spectrum, not to the parent's range";

    Trigger(spectrum, "CopyScalesItem");
    EXPECT_EQ(y.Min().Value(), parentY.Min().Value());
    EXPECT_EQ(y.Max().Value(), parentY.Max().Value());
}

// Opens the properties twice, by menu and by double-click, and watches the parent's axis for side
// effects.
TEST_F(SpectrumWindowTest, PropertiesOpenForTheSpectrumChartAndApplyToItAlone)
{
    const int slot = FileWindow();
    SpectrumGraphForm& spectrum = OpenSpectrum(slot);
    const ChartAxis& parentY = Window(slot).Plot.Chart->Axis(ChartAxisId::Y);
    // The limits are copied as plain numbers, since the axis reference would show a changed value
    // on both sides of the later comparison.
    const double parentMin = parentY.Min().Value();
    const double parentMax = parentY.Max().Value();
    bool opened = false;
    // A failed assertion in here leaves the step and not the test, so the flag records that the
    // right dialog came up and the test stops on it afterwards.
    const ModalStep setRange = OnNextModal([&](QDialog* dialog) {
        auto* form = qobject_cast<GraphPropertiesForm*>(dialog);
        ASSERT_NE(form, nullptr);
        opened = true;
        EXPECT_FALSE(form->ParentIsMainForm()) << "a spectrum chart";
        EXPECT_TRUE(form->findChild<QPushButton*>("ApplyButton_0")->isEnabled()) << "loaded from the chart";
        // A spectrum's range goes in as typed, even upside down.
        form->findChild<QLineEdit*>("DataMin")->setText("10");
        form->findChild<QLineEdit*>("DataMax")->setText("1");
        form->findChild<QPushButton*>("OKButton")->click();
    });
    Trigger(spectrum, "PropertiesItem");
    ASSERT_TRUE(opened);
    const ChartAxis& y = spectrum.Chart().Axis(ChartAxisId::Y);
    EXPECT_EQ(y.Min().Value(), 10);
    EXPECT_EQ(y.Max().Value(), 1);
    EXPECT_EQ(parentY.Min().Value(), parentMin) << "the parent's chart stays";
    EXPECT_EQ(parentY.Max().Value(), parentMax);

    // The flag is still true from the first dialog and has to be lowered, or the double-click
    // would seem to work even if it opened nothing.
    opened = false;
    const ModalStep closeProperties = OnNextModal([&](QDialog* dialog) {
        opened = qobject_cast<GraphPropertiesForm*>(dialog) != nullptr;
        dialog->reject();
    });
    spectrum.Chart().InputDblClick();
    EXPECT_TRUE(opened) << "a double-click on the chart opens them too";
}

// Prints through the dialog to a real file first, then draws the same page into a picture with the
// legend option switched on.
TEST_F(SpectrumWindowTest, PrintPutsTheSpectrumOnAPdfPageWithoutAChannelLegend)
{
    const int slot = FileWindow();
    SpectrumGraphForm& spectrum = OpenSpectrum(slot);
    EXPECT_EQ(Control<QAction>(spectrum, "PrintMenu")->shortcut(), QKeySequence("Ctrl+P"));
    Trigger(spectrum, "AutoScaleItem"); // the parent's range lies below the spectrum's values
    SetCurrentPrinterName(PdfPrinterName);
    const QString pdf = temp.filePath("spectrum.pdf");
    // The file name is queued before the print command, which asks for it while it runs.
    user.QueueFilesToSave({pdf});
    // It starts as true so that a dialog that does not appear fails the check below instead of
    // passing it.
    bool legendOffered = true;
    QString title;
    const ModalStep modal = OnNextModal([&](QDialog* dialog) {
        legendOffered = dialog->findChild<QCheckBox*>("ShowLegendCheck")->isEnabled();
        title = dialog->windowTitle();
        dialog->findChild<QPushButton*>("OKButton")->click();
    });
    Trigger(spectrum, "PrintMenu");
    EXPECT_FALSE(legendOffered);
    EXPECT_EQ(title, "Print " + Window(slot).SlotInfo.Caption);
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join(u'\n').toStdString();
    ASSERT_EQ(user.saveRequests().size(), 1u);
    EXPECT_EQ(user.saveRequests()[0].proposedName,
              QStringLiteral("cast%1.pdf").arg(slot)); // the parent's file
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's first five bytes mark it as a PDF, and the size limit catches a document that was
    // begun but holds next to nothing.
    EXPECT_EQ(file.read(5), "%PDF-");
    EXPECT_GT(file.size(), 1000);

    // The same page in a picture of an A4 sheet at 100 dpi, to look at: a
    // legend asked for stays off a spectrum's page.
    QImage page = A4PagePicture();
    PrintOptions options;
    options.legend = options.instrument = options.dataFile = options.date = true;
    ASSERT_TRUE(PrintChartPage(page, *Control<ChartView>(spectrum, "Chart"), Window(slot), options, true));
    EXPECT_TRUE(page.save(ScreenshotPath(QStringLiteral("PrintedPage_Spectrum.png"))));
}

// The legend's state is read before the export and compared afterwards, so a change made for the
// picture and not undone would be noticed.
TEST_F(SpectrumWindowTest, ExportWritesTheSpectrumChartUnderTheParentsName)
{
    const int slot = FileWindow();
    SpectrumGraphForm& spectrum = OpenSpectrum(slot);
    const bool legendShown = spectrum.Chart().IsLegendShown();
    const QString bmp = temp.filePath("spectrum.bmp");
    user.QueueFileToSave(bmp, 1);
    Trigger(spectrum, "ExportGraphmenu");
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join(u'\n').toStdString();
    ASSERT_EQ(user.saveRequests().size(), 1u);
    // The name proposed here has no extension, as in cast0 for slot 0, whereas printing to PDF
    // proposes cast0.pdf.
    EXPECT_EQ(user.saveRequests()[0].proposedName, QStringLiteral("cast%1").arg(slot));
    const QImage picture(bmp);
    // The picture has to match the chart view's size in pixels. A file that was not written loads
    // as a null image of size 0 by 0 and fails here as well.
    EXPECT_EQ(picture.size(), Control<ChartView>(spectrum, "Chart")->size());
    EXPECT_EQ(spectrum.Chart().IsLegendShown(), legendShown) << "written as it is shown";
}

// A second main window is opened first, because the entry has to be listed and usable in the menus
// of windows other than the parent.
TEST_F(SpectrumWindowTest, TheWindowMenusListItWhileItLivesAndItGoesWithItsParent)
{
    const int other = OpenWindow();
    const int slot = FileWindow();
    SpectrumGraphForm& spectrum = OpenSpectrum(slot);
    // Collects the visible texts by counting the item numbers up until one does not exist. Hidden
    // items are passed over but do not end the search.
    auto entries = [](int in) {
        QStringList texts;
        for (int i = 0;; ++i) {
            QAction* action = Form(in).MenuItem(QStringLiteral("AddWindows_menu_%1").arg(i));
            if (!action)
                break;
            if (action->isVisible())
                texts << action->text();
        }
        return texts;
    };
    EXPECT_TRUE(entries(other).contains("   Spectrum"));
    spectrum.showMinimized();
    QApplication::processEvents();
    // The position among visible texts is used as an item number, which holds as long as no hidden
    // item comes before the entry. With item 1 hidden, the text at position 1 would belong to item
    // 2.
    const int index = int(entries(other).indexOf("   Spectrum"));
    Choose(other, QStringLiteral("AddWindows_menu_%1").arg(index).toLatin1().constData());
    EXPECT_FALSE(spectrum.isMinimized()) << "the entry brings it forward";

    Trigger(spectrum, "CloseMenu");
    QApplication::processEvents();
    EXPECT_FALSE(Window(slot).HasSpectrumWindow());
    EXPECT_FALSE(entries(other).contains("   Spectrum"));

    // The window may be destroyed together with its parent, so it is held by a pointer that turns
    // null on deletion. The check after closing accepts either a deleted window or one that is
    // merely hidden.
    QPointer<SpectrumGraphForm> again = &OpenSpectrum(slot);
    EXPECT_TRUE(entries(other).contains("   Spectrum"));
    ASSERT_TRUE(Form(slot).close());
    QApplication::processEvents();
    EXPECT_TRUE(again.isNull() || !again->isVisible()) << "the parent closes it";
    QApplication::processEvents();
    EXPECT_FALSE(entries(other).contains("   Spectrum"));
}

// The spectrum's parent is opened before the other window, and the spectrum is expected between
// the two, although it is not a main window itself.
TEST_F(SpectrumWindowTest, ArrangingTheWindowsGivesTheSpectrumThePlaceAfterItsParent)
{
    const int slot = FileWindow();
    SpectrumGraphForm& spectrum = OpenSpectrum(slot);
    const int other = OpenWindow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Choose(other, QStringLiteral("Arrange_menu_%1").arg(ArrangeGrid).toLatin1().constData());
    // Three windows are to be placed, the spectrum counted in. The same function is asked for two
    // places fewer or more at no point, so the index order is parent, spectrum, other.
    const std::vector<QRect> places = ArrangementPlaces(ArrangeGrid, 3, screen);
    EXPECT_EQ(Form(slot).frameGeometry(), places[0]);
    EXPECT_EQ(spectrum.frameGeometry(), places[1]);
    EXPECT_EQ(Form(other).frameGeometry(), places[2]);
}

// Feeds the same window twice, before and after the box is ticked, so the difference in the slider
// comes from the box alone.
TEST_F(SpectrumWindowTest, WithLiveUpdateTheSpectrumFollowsTheNewestPoint)
{
    const int slot = SensorWindow(DeviceLumivane6, "lumivane6.cal");
    Form(slot).EnableGraphCommands(true); // as when its logging starts
    SpectrumGraphForm& spectrum = OpenSpectrum(slot);
    auto* live = Control<QCheckBox>(spectrum, "LiveUpdateCheck");
    EXPECT_FALSE(live->isHidden()) << "the window shows live data";
    EXPECT_FALSE(live->isChecked());

    // Lines are queued first and then handled in one run, after which the events give the spectrum
    // its chance to redraw. Empty parts are skipped because the text ends in a line break and
    // would otherwise add an empty line to the queue.
    auto feed = [&](int first, int count) {
        for (const QString& line : Lines(DeviceLumivane6, first, count).split("\r\n", Qt::SkipEmptyParts))
            Window(slot).Queue.Add(LineOfNoLog(line));
        RunLiveLines(Window(slot));
        QApplication::processEvents();
    };
    feed(0, 5);
    auto* slider = Control<RangeSlider>(spectrum, "Slider1");
    EXPECT_EQ(slider->value(), 1) << "unticked: the slider stays";

    live->click();
    feed(5, 7);
    const int last = Window(slot).Plot.Chart->Group(1).LastPoint(1);
    EXPECT_EQ(last, 12);
    EXPECT_EQ(slider->maximum(), 12);
    EXPECT_EQ(slider->value(), 12);
    EXPECT_EQ(Shown(spectrum), ParentValues(slot, 12));
}

// Here the companion exists before the parent has a calibration or a point, so it has to take up a
// layout that is made after it was opened.
TEST_F(SpectrumWindowTest, OpenedBeforeStartItFillsAsPointsArrive)
{
    const int slot = OpenWindow();
    Window(slot).Record.Instrument.DeviceType = DeviceLumivane6;
    SetUpChartForInstrument(Window(slot)); // connected, no calibration read yet
    Form(slot).EnableGraphCommands(true);
    SpectrumGraphForm& spectrum = OpenSpectrum(slot);
    auto* live = Control<QCheckBox>(spectrum, "LiveUpdateCheck");
    // Ticked while the chart is still empty; the setting must survive the parent being laid out
    // again below.
    live->click();
    ASSERT_TRUE(live->isChecked());

    // Start: the calibration is in, the chart laid out afresh, lines come.
    InstrumentRecord& record = Window(slot).Record;
    EnsureCalibration(record).SetSourceFile(QStringLiteral(KELDAVINE_TEST_DATA "/cal/lumivane6.cal"));
    record.CalLoaded = true;
    // This second setup replaces the layout made without a calibration. It comes before the lines
    // are handled, so that their values have calibrated channels to go to.
    SetUpChartForInstrument(Window(slot));
    for (const QString& line : Lines(DeviceLumivane6, 0, 6).split("\r\n", Qt::SkipEmptyParts))
        Window(slot).Queue.Add(LineOfNoLog(line));
    RunLiveLines(Window(slot));
    QApplication::processEvents();
    // Six lines make six points, and the slider has to reach the sixth even though it was created
    // when there were none.
    EXPECT_EQ(Control<RangeSlider>(spectrum, "Slider1")->value(), 6);
    EXPECT_EQ(Shown(spectrum), ParentValues(slot, 6));
}

// A sensor connecting in the parent, whose spectrum window shows a slice and
// a capture: another sensor takes the parent over (its file goes, its chart
// is emptied: EarlierSensorDataClosed), or a sensor connects in a window
// without another sensor's data; then the connection lays the parent out for
// the sensor. The spectrum window ends as one opened in the parent then
// would be: refused for a sensor without spectral data, without the earlier
// sensor's channels, slice, captures and scale for another Lumivane; the
// same sensor connecting again leaves it as it was.
TEST_F(SpectrumWindowTest, ASensorConnectingInTheParentLeavesTheSpectrumAsItWouldOpenForIt)
{
    // The graph defaults a new window's Y axis starts with: no file's range.
    SaveSetting("GraphDefaults", "DataMin", "0.5");
    SaveSetting("GraphDefaults", "DataMax", "40");
    // The three outcomes for an open spectrum window: closed for a sensor without spectral data,
    // still open but emptied for another sensor with it, or kept as it was.
    enum class Then { Closed, Empty, Kept };
    struct Case {
        const char* what;
        bool showsFile; // the parent shows a Lumivane-6 file, else it is a Lumivane-6's without data
        DeviceType sensor;
        const char* serial;
        const char* cal; // the calibration the parent is laid out with for the sensor
        Then then;
    };
    // The serial matters in the last case: S1 is what FileWindow writes into the header, so type
    // and serial both match the file's sensor. The third case covers a parent without a file,
    // where the earlier data does not have to be closed.
    const Case cases[] = {
        {"another Lumivane takes the parent over", true, DeviceLumivane4, "L4030117", "lumivane4.cal",
         Then::Empty},
        {"a Nerio-4 takes the parent over", true, DeviceNerio4, "N40108", "nerio4.cal", Then::Closed},
        {"a Nerio-4 connects in a window without data", false, DeviceNerio4, "N40108", "nerio4.cal",
         Then::Closed},
        {"the file's sensor connects", true, DeviceLumivane6, "S1", "lumivane6.cal", Then::Kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The live parent has no file to load, so its graph commands are enabled by hand;
        // otherwise the menu item that opens the spectrum could not be chosen.
        const int slot = c.showsFile ? FileWindow() : SensorWindow(DeviceLumivane6, "lumivane6.cal");
        if (!c.showsFile)
            Form(slot).EnableGraphCommands(true); // as when its logging starts
        // The Lumivane-6's values moved the Y axis, which the spectrum takes.
        SetAxisRange(*Window(slot).Plot.Chart, "Y", 0, 3);
        // The range 0 to 3 set just before is picked up as the spectrum opens. It differs from the
        // defaults 0.5 and 40, so the later checks can tell which of the two ranges is in use.
        QPointer<SpectrumGraphForm> spectrum = &OpenSpectrum(slot);
        auto* slider = Control<RangeSlider>(*spectrum, "Slider1");
        slider->setValue(8);
        const ModalStep nameCapture = OnNextModal([](QDialog* dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit*>("Text1"), "earlier");
            dialog->findChild<QPushButton*>("OKButton")->click();
        });
        Control<QPushButton>(*spectrum, "CaptureButton")->click();
        const ChartGroup& group = spectrum->Chart().Group(1);
        ASSERT_EQ(group.NumSeries(), 2);
        // Taken as numbers now, since the chart may be emptied or laid out again before the
        // comparison.
        const std::vector<double> slice = Shown(*spectrum);
        // This reference and the group above belong to the spectrum's chart, so they are used
        // again only after the check that the window still exists.
        const ChartAxis& y = spectrum->Chart().Axis(ChartAxisId::Y);

        WindowContext& window = Window(slot);
        InstrumentRecord& record = window.Record;
        const InstrumentIdentity earlier = record.Files.LoadedInstrument;
        record.Instrument.DeviceType = c.sensor; // identified
        record.Instrument.Serial = QString::fromLatin1(c.serial);
        // Only a parent that shows a file from a sensor of another type gives its earlier data up.
        // For the file's own sensor this step is left out, which is what lets the slice and the
        // capture remain.
        if (c.showsFile && c.sensor != DeviceLumivane6) {
            EXPECT_EQ(CloseEarlierSensorData(window), 1);
            // The deferred deletion is carried out at once so that the pointer tells whether the
            // window closed in this step.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(spectrum.isNull(), c.then == Then::Closed) << "whether the connection goes on or not";
        }
        // The connection ends: the companions are told, then the parent is
        // laid out for the sensor and titled.
        if (spectrum)
            emit window.SensorIdentified(record.Instrument);
        EnsureCalibration(record).SetSourceFile(QStringLiteral(KELDAVINE_TEST_DATA "/cal/") +
                                                QLatin1String(c.cal));
        SetUpChartForInstrument(window);
        UpdateWindowTitles(window);
        QApplication::processEvents();
        // The window may have been told to close just now, in the case without a file, and its
        // pointer turns null only once the deferred deletion has been carried out.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(Window(slot).HasSpectrumWindow(), c.then != Then::Closed);
        EXPECT_EQ(spectrum.isNull(), c.then == Then::Closed);
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join(u'\n').toStdString();
        // The messages were empty until here, so the list has to hold exactly the one refusal that
        // comes from choosing the command again. The case ends here because there is no spectrum
        // left to examine.
        if (c.then == Then::Closed) {
            Choose(slot, "Vs_Channel_menu");
            EXPECT_EQ(user.messages(), QStringList{"No spectral data available to display."})
                << "as a window of the sensor refuses one";
            EXPECT_FALSE(Window(slot).HasSpectrumWindow());
            DiscardWindows();
            continue;
        }
        ASSERT_TRUE(spectrum);
        const ChartAxis& parentY = window.Plot.Chart->Axis(ChartAxisId::Y);
        // Series, slice, slider position and the range 0 to 3 must be those from before the
        // connection, although the parent's chart was set up once more in between.
        if (c.then == Then::Kept) {
            EXPECT_EQ(group.NumSeries(), 2) << "the capture stays";
            EXPECT_EQ(Shown(*spectrum), slice);
            EXPECT_EQ(slider->value(), 8);
            EXPECT_EQ(std::pair(y.Min().Value(), y.Max().Value()), std::pair(0.0, 3.0));
            EXPECT_EQ(spectrum->windowTitle(), QStringLiteral("cast%1.raw - Keldavine").arg(slot))
                << "the parent's title";
        } else {
            EXPECT_EQ(group.NumSeries(), 1);
            EXPECT_EQ(group.LabelCount(), 0);
            EXPECT_EQ(Shown(*spectrum), std::vector<double>{}) << "no channel of the Lumivane-6 is laid out";
            // An empty spectrum's slider spans 1 to 2 and not a single value, and it goes back
            // from 8 to 1.
            EXPECT_EQ(std::pair(slider->minimum(), slider->maximum()), std::pair(1, 2));
            EXPECT_EQ(slider->value(), 1);
            EXPECT_EQ(slider->SelLength(), 0);
            EXPECT_FALSE(slider->IsSelectionShown());
            EXPECT_EQ(Control<QLabel>(*spectrum, "PointLabel")->text(), "");
            EXPECT_EQ(spectrum->windowTitle(), "No connection - Keldavine") << "the parent's title";
            EXPECT_EQ(std::pair(parentY.Min().Value(), parentY.Max().Value()), std::pair(0.5, 40.0))
                << "the Lumivane-6's range went with its data";
            EXPECT_EQ(std::pair(y.Min().Value(), y.Max().Value()), std::pair(0.5, 40.0)) << "the parent's";

            // A spectrum window opened now shows the same.
            spectrum->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The earlier window was closed and deleted first, since the command would otherwise
            // just show it again and the comparison with a new one would be void.
            SpectrumGraphForm& fresh = OpenSpectrum(slot);
            EXPECT_EQ(Shown(fresh), std::vector<double>{});
            const ChartAxis& freshY = fresh.Chart().Axis(ChartAxisId::Y);
            EXPECT_EQ(std::pair(freshY.Min().Value(), freshY.Max().Value()), std::pair(0.5, 40.0));
            EXPECT_EQ(fresh.windowTitle(), "No connection - Keldavine");
        }
        DiscardWindows();
    }
}

// The sensor has a calibration and a chart, so the refusal comes from its family and not from a
// window that was not set up.
TEST_F(SpectrumWindowTest, AWindowOfAnotherFamilyGetsTheMessage)
{
    const int slot = SensorWindow(DeviceCCorvo, "ccorvo.cal");
    Choose(slot, "Vs_Channel_menu");
    EXPECT_EQ(user.messages(), QStringList{"No spectral data available to display."});
    EXPECT_FALSE(Window(slot).HasSpectrumWindow());
}

TEST_F(SpectrumWindowTest, TheWindowAndTheLegendDialogLayOutCleanly)
{
    for (const double scale : {1.0, 1.5}) {
        const QString suffix = QStringLiteral("@%1x").arg(scale);
        SCOPED_TRACE(suffix.toStdString());
        // The font scale is set before the windows are built, so they are laid out with it from
        // the start. It is declared first and so ends last, after the windows of this pass have
        // been discarded.
        ScopedFontScale font(scale);
        const int slot = FileWindow();
        SpectrumGraphForm& spectrum = OpenSpectrum(slot);
        auto* slider = Control<RangeSlider>(spectrum, "Slider1");
        // A capture at point 6 and a selected range from 15 to 30 fill the legend and the longer
        // range label, which makes the layout check harder to pass than an untouched window would.
        slider->setValue(6);
        const ModalStep modal =
            OnNextModal([](QDialog* dialog) { dialog->findChild<QPushButton*>("OKButton")->click(); });
        Control<QPushButton>(spectrum, "CaptureButton")->click();
        Drag(slider, 15, 30, Qt::ShiftModifier);
        Trigger(spectrum, "AutoScaleItem"); // the parent's range lies below the spectrum's values
        QApplication::processEvents();
        EXPECT_EQ(LayoutFaults(&spectrum).join(u'\n').toStdString(), "");
        EXPECT_FALSE(SaveFormPicture(&spectrum, "SpectrumGraphForm" + suffix).isEmpty());

        {
            // Gone before its parent closes with the main window.
            LegendTextForm legend("12.50 to 17.25 m", &spectrum);
            legend.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&legend));
            EXPECT_EQ(LayoutFaults(&legend).join(u'\n').toStdString(), "");
            EXPECT_FALSE(SaveFormPicture(&legend, "LegendTextForm" + suffix).isEmpty());
            legend.close();
        }
        // The windows go at the end of the pass, so the next scale starts with new ones rather
        // than with windows built under the earlier font.
        DiscardMainWindows();
        QApplication::processEvents();
    }
}

} // namespace
