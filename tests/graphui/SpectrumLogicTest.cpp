// The spectrum window's logic without the window: which channels make the
// spectrum and in which order, the slice or range average read from a parent
// chart, the point label, the slider's range selection, and the captured
// traces and scale commands on the spectrum's chart.

#include "calibration/CalibrationDataClass.h"
#include "chart/ChannelLegend.h"
#include "chart/ChartSetup.h"
#include "chartcontrol/ChartControl.h"
#include "graphui/SpectrumChannels.h"
#include "graphui/SpectrumChart.h"
#include "graphui/SpectrumSelection.h"
#include "graphui/SpectrumSlice.h"
#include "instrument/WindowContext.h"
#include "support/instrument/SensorWindows.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Runs the spectrum's steps on plain chart controls, with no window shown. Data pass from a parent
// to the spectrum in three steps: SpectrumPoints picks the channels and orders them,
// TakeSpectrumSlice reads one point or averages a range for those channels, and ShowSpectrumSlice
// writes the values into series 1 of the spectrum's chart. LayOutSpectrumPoints comes before the
// showing, as it sets the X positions, and it needs the same list of points as the slice, because
// values are matched to places by position and not by channel. Captures then add further series
// beside series 1.
constexpr int Slot = 0;

// Window(Slot) outlives the fixture and holds bare pointers to its chart and legend. SetUp
// connects them, and TearDown resets the window while both still exist, since gtest calls it
// before the fixture is destroyed.
class SpectrumParentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWindow(Slot);
        Window(Slot).Plot.Chart = &chart;
        Window(Slot).Plot.Legend = &legend;
    }
    void TearDown() override { ResetWindow(Slot); }

    // A parent of the type with channel names and calibration wavelengths.
    void Parent(DeviceType type, const std::vector<QString>& names, const std::vector<int16_t>& lambdas)
    {
        Window(Slot).Record.Instrument.DeviceType = type;
        // All eight texts are written, blank where the case names none, because the legend object
        // stays the same from case to case and would keep an earlier case's names.
        for (std::size_t c = 0; c < 8; ++c)
            legend.SetChannelText(int(c), c < names.size() ? names[c] : QString());
        for (std::size_t c = 0; c < lambdas.size(); ++c)
            EnsureCalibration(Window(Slot).Record).Setlambda(int(c), lambdas[c]);
    }

    ChartControl chart;
    ChannelLegend legend{&chart};
};

std::vector<int> Channels(const std::vector<SpectrumPoint>& points)
{
    std::vector<int> channels;
    for (const SpectrumPoint& point : points)
        channels.push_back(point.channel);
    return channels;
}

std::vector<float> Wavelengths(const std::vector<SpectrumPoint>& points)
{
    std::vector<float> wavelengths;
    for (const SpectrumPoint& point : points)
        wavelengths.push_back(point.wavelength);
    return wavelengths;
}

TEST_F(SpectrumParentTest, TheSpectrumTakesTheBackscatteringChannelsByAscendingWavelength)
{
    struct Case {
        const char* what;
        DeviceType type;
        std::vector<QString> names;
        std::vector<int16_t> lambdas;
        std::vector<int> channels;
        std::vector<float> wavelengths;
    };
    // Channels count from 0 and are listed by wavelength. For the Lumivane-4, 532, 470, 650 and
    // 412 nm on channels 0 to 3 give 412 from channel 3, then 470 from 1, 532 from 0 and 650 from
    // 2. With names, "880 bb" replaces 532 on channel 0 and moves it to the end, while "300 nm"
    // and "x" leave 650 and 412 in force.
    const std::vector<Case> cases{
        {"Lumivane-6: its two fluorescence channels are not shown",
         DeviceLumivane6,
         {},
         {700, 412, 532, 470, 595, 650, 440, 695},
         {1, 3, 2, 4, 5, 0},
         {412, 470, 532, 595, 650, 700}},
        {"Lumivane-4", DeviceLumivane4, {}, {532, 470, 650, 412}, {3, 1, 0, 2}, {412, 470, 532, 650}},
        {"Lumivane-2: its fluorescence channel is not shown",
         DeviceLumivane2,
         {},
         {700, 470, 300},
         {1, 0},
         {470, 700}},
        {"a wavelength leading a channel's name wins; below 301 the calibration's counts",
         DeviceLumivane4,
         {"880 bb", "", "300 nm", "x"},
         {532, 470, 650, 412},
         {3, 1, 2, 0},
         {412, 470, 650, 880}},
        {"two channels at one wavelength: the lower-numbered one is shown, once",
         DeviceLumivane4,
         {},
         {532, 470, 470, 412},
         {3, 1, 0},
         {412, 470, 532}},
        {"a channel without a wavelength is not shown", DeviceLumivane2, {}, {0, 470}, {1}, {470}},
        {"no model: empty", DeviceUnknown, {}, {470, 532}, {}, {}},
        {"a Corvo: empty", DeviceACorvo, {}, {470}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest calls SetUp and TearDown once around the whole test, so the loop calls them itself
        // to start each case from a reset window. Both must therefore stand being called again
        // within one test.
        SetUp();
        Parent(c.type, c.names, c.lambdas);
        const std::vector<SpectrumPoint> points = SpectrumPoints(Window(Slot));
        EXPECT_EQ(Channels(points), c.channels);
        EXPECT_EQ(Wavelengths(points), c.wavelengths);
        for (const SpectrumPoint& point : points)
            EXPECT_EQ(point.series, point.channel + 1) << "a Lumivane's bb of channel c is series c + 1";
        TearDown();
    }
}

TEST(SpectrumOrderTest, WavelengthsAreComparedInSinglePrecisionAndEndBelow10000)
{
    // The result holds indices into the input: 500 at index 2 comes first, 9999.5 at index 0
    // second, and 10000 is left out because the limit itself is excluded.
    EXPECT_EQ(OrderByWavelength(std::vector<float>{9999.5f, 10000.f, 500.f}), (std::vector<int>{2, 0}));
    EXPECT_EQ(OrderByWavelength(std::vector<float>{}), std::vector<int>{});
    // Zero counts as no wavelength, so two zeros give an empty order and not one point.
    EXPECT_EQ(OrderByWavelength(std::vector<float>{0, 0}), std::vector<int>{});
}

// A parent chart's group 1 with three channels' bb (series 1 to 3) and its
// X values.
class SpectrumSliceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ChartGroup& group = parent.Group(1);
        group.SetNumSeries(3);
        group.SetNumPoints(1, 20); // allocated beyond the points in use
        const std::vector<double> x{1.25, 2.5, 3.75, 5, 6.25};
        // Each row is a series and each column a point. 1E+308 marks a value that could not be
        // computed: it drops out of an average and comes back as SpectrumNoValue when nothing else
        // is left.
        const std::vector<std::vector<double>> y{
            {1, 2, 3, 4, 5},
            {10, 1E+308, 30, 1E+308, 50},
            {1E+308, 1E+308, 1E+308, 7, 1E+308},
        };
        for (int p = 1; p <= 5; ++p) {
            group.SetX(1, p, x[std::size_t(p - 1)]);
            for (int s = 1; s <= 3; ++s)
                group.SetY(s, p, y[std::size_t(s - 1)][std::size_t(p - 1)]);
        }
        // An average that ran past the last point in use would take in this 99 and give itself
        // away.
        group.SetY(1, 6, 99); // allocated, not in use
        group.SetLastPoint(1, 5);
    }

    // QLocale::c() fixes the decimal point, so the expected labels hold on a computer with other
    // regional settings.
    SpectrumSlice Slice(int value, int start, int length) const
    {
        return TakeSpectrumSlice(parent.Group(1), points, {value, start, length}, QLocale::c());
    }

    ChartControl parent;
    // Shown in the order 3, 1, 2 (as by wavelength).
    std::vector<SpectrumPoint> points{{2, 3, 412}, {0, 1, 470}, {1, 2, 532}};
};

TEST_F(SpectrumSliceTest, APointOrARangeAveragedWithoutTheValuesThatCouldNotBeComputed)
{
    constexpr double None = SpectrumNoValue;
    struct Case {
        const char* what;
        int value, start, length;
        int shownValue;
        std::vector<double> values;
        QString label;
    };
    // Values follow the order of points, so series 3, 1 and 2. For start 1 and length 4 the points
    // 1 to 5 are averaged: series 3 has only the 7, series 1 gives 15 / 5 = 3, and series 2 gives
    // (10 + 30 + 50) / 3 = 30, divided by the number of values present and not by 5.
    const std::vector<Case> cases{
        {"one point", 3, 0, 0, 3, {None, 3, 30}, "3.75"},
        {"a point whose value could not be computed stays undrawn", 2, 0, 0, 2, {None, 2, None}, "2.50"},
        {"beyond the points in use: the last one", 9, 0, 0, 5, {None, 5, 50}, "6.25"},
        {"a range of 1 averages two points", 1, 1, 1, 1, {None, 1.5, 10}, "1.25"},
        {"a range from start to start + length, gaps left out", 5, 1, 4, 5, {7, 3, 30}, "1.3 to 6.3"},
        {"a start of 0 counts from 1", 2, 0, 2, 2, {None, 2, 20}, "1.3 to 3.8"},
        {"a range beyond the points in use ends at the last one", 5, 4, 10, 5, {7, 4.5, 50}, "5.0 to 6.3"},
        {"a range wholly beyond them is the last point", 5, 8, 3, 5, {None, 5, 50}, "6.3 to 6.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SpectrumSlice slice = Slice(c.value, c.start, c.length);
        EXPECT_TRUE(slice.shown);
        EXPECT_EQ(slice.value, c.shownValue);
        EXPECT_EQ(slice.values, c.values);
        // A single point is labelled with two decimals and a range with one, halves rounded up:
        // 1.25 becomes 1.3 and 3.75 becomes 3.8.
        EXPECT_EQ(slice.pointLabel, c.label);
    }
}

TEST_F(SpectrumSliceTest, AClearedParentGivesAnEmptySpectrumAndKeepsTheLabel)
{
    ChartControl spectrum;
    LayOutSpectrumPoints(spectrum, points);
    ShowSpectrumSlice(spectrum, Slice(3, 0, 0));
    EXPECT_EQ(spectrum.Group(1).Y(1, 2), 3);

    parent.Group(1).SetLastPoint(1, 0); // the parent's data were cleared
    const SpectrumSlice slice = Slice(3, 1, 2);
    EXPECT_FALSE(slice.shown);
    EXPECT_TRUE(slice.pointLabel.isEmpty());
    ShowSpectrumSlice(spectrum, slice);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(spectrum.Group(1).Y(1, p), SpectrumNoValue) << "no stale point";
    EXPECT_EQ(spectrum.Group(1).LastPoint(1), 3);
}

TEST_F(SpectrumSliceTest, ThePointsLieAtTheirWavelengthsAndFollowTheChannelsFound)
{
    ChartControl spectrum;
    LayOutSpectrumPoints(spectrum, points);
    ShowSpectrumSlice(spectrum, Slice(1, 0, 0));
    // The reference is kept across the second layout, so the last checks read the same group after
    // it has shrunk.
    const ChartGroup& group = spectrum.Group(1);
    EXPECT_EQ(group.NumPoints(1), 3);
    EXPECT_EQ(group.LastPoint(1), 3);
    EXPECT_EQ(group.X(1, 1), 412);
    EXPECT_EQ(group.X(1, 3), 532);
    EXPECT_EQ(group.Y(1, 3), 10);

    // Fewer channels found later: only those are shown, no stale point.
    const std::vector<SpectrumPoint> fewer{{0, 1, 470}};
    LayOutSpectrumPoints(spectrum, fewer);
    ShowSpectrumSlice(spectrum, TakeSpectrumSlice(parent.Group(1), fewer, {1, 0, 0}));
    EXPECT_EQ(group.NumPoints(1), 1);
    EXPECT_EQ(group.LastPoint(1), 1);
    EXPECT_EQ(group.Y(1, 1), 1);
}

TEST_F(SpectrumSliceTest, ThePointLabelUsesTheRegionalDecimalSeparator)
{
    // German gives a comma on any computer, the system's locale whatever is set there, so the
    // expected texts are built from decimalPoint() instead of being written out.
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale::system()}) {
        SCOPED_TRACE(locale.name().toStdString());
        const QString point = locale.decimalPoint();
        EXPECT_EQ(TakeSpectrumSlice(parent.Group(1), points, {3, 0, 0}, locale).pointLabel,
                  "3" + point + "75");
        // Start 2 and length 2 end at point 4, so the label runs from X 2.5 to X 5.
        EXPECT_EQ(TakeSpectrumSlice(parent.Group(1), points, {3, 2, 2}, locale).pointLabel,
                  "2" + point + "5 to 5" + point + "0");
    }
    // Depths of thousands of metres carry no group separator.
    parent.Group(1).SetX(1, 1, 1234.5);
    // An English locale would by default write 1,234.50.
    EXPECT_EQ(TakeSpectrumSlice(parent.Group(1), points, {1, 0, 0}, QLocale(QLocale::English)).pointLabel,
              "1234.50");
}

TEST(SpectrumSliderTest, TheSliderRunsToThePointsInUseAndAtLeastTo2)
{
    EXPECT_EQ(SpectrumSliderMaximum(0), 2);
    EXPECT_EQ(SpectrumSliderMaximum(1), 2);
    EXPECT_EQ(SpectrumSliderMaximum(2), 2);
    EXPECT_EQ(SpectrumSliderMaximum(1000), 1000);
}

TEST(SpectrumSliderTest, ShiftAloneDragsSelectARangeEitherWay)
{
    constexpr int Shift = ChartShift::Shift;
    constexpr int ShiftCtrl = ChartShift::Shift | ChartShift::Control;
    struct Case {
        const char* what;
        int pressAt, pressShift, releaseAt, releaseShift;
        int value, start, length;
        bool shown, rebuilt;
    };
    // The selection begins at the lower of the two positions and its length is their distance: 10
    // to 14 gives start 10 and length 4, 10 to 6 gives start 6 and length 4. Shift must be the
    // sole modifier both at the press and at the release; otherwise start becomes the release
    // position and length 0.
    const std::vector<Case> cases{
        {"a plain drag ends the selection", 10, 0, 14, 0, 14, 14, 0, false, false},
        {"a Shift drag forwards", 10, Shift, 14, Shift, 14, 10, 4, true, true},
        {"a Shift drag backwards: from the release to the press, thumb at the release", 10, Shift, 6, Shift,
         6, 6, 4, true, true},
        {"a Shift click: a range of 0", 10, Shift, 10, Shift, 10, 10, 0, true, true},
        {"Shift with Ctrl selects nothing", 10, ShiftCtrl, 14, ShiftCtrl, 14, 14, 0, false, false},
        {"Shift let go before the release", 10, Shift, 14, 0, 14, 14, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpectrumSliderState slider{c.pressAt, 3, 5, true, 0}; // an earlier selection 3..8
        SliderPressed(slider, c.pressShift);
        // The thumb moves between the two calls, as in a real drag: the press is taken with the
        // old value and the release with the new one.
        slider.value = c.releaseAt;
        EXPECT_EQ(SliderReleased(slider, c.releaseShift), c.rebuilt);
        EXPECT_EQ(slider.value, c.value);
        EXPECT_EQ(slider.start, c.start);
        EXPECT_EQ(slider.length, c.length);
        EXPECT_EQ(slider.rangeShown, c.shown);
    }
}

TEST(SpectrumChartTest, ACaptureFreezesTheSliceUnderItsLabelAndClearRemovesThemAll)
{
    ChartControl spectrum;
    const std::vector<SpectrumPoint> points{{0, 1, 470}, {1, 2, 532}};
    LayOutSpectrumPoints(spectrum, points);
    SpectrumSlice slice{true, 1, {0.5, 0.25}, "1.00"};
    ShowSpectrumSlice(spectrum, slice);
    ChartGroup& group = spectrum.Group(1);
    EXPECT_EQ(group.LabelCount(), 0) << "no labels before the first capture";

    EXPECT_TRUE(LabelSelectionOnce(spectrum));
    EXPECT_FALSE(LabelSelectionOnce(spectrum)) << "a cancelled first capture keeps it; not added twice";
    // A capture copies series 1 as it stands into a new series under the given label. Label n
    // belongs to series n, with the live slice as "Selection", which is why LabelSelectionOnce is
    // called before the first capture.
    CaptureSpectrum(spectrum, "1.00 m");
    slice.values = {0.75, 1.5};
    ShowSpectrumSlice(spectrum, slice);
    EXPECT_FALSE(LabelSelectionOnce(spectrum));
    CaptureSpectrum(spectrum, "2.00 m");
    EXPECT_EQ(group.NumSeries(), 3);
    EXPECT_EQ(group.LabelCount(), 3);
    EXPECT_EQ(group.Label(1), "Selection");
    EXPECT_EQ(group.Label(2), "1.00 m");
    EXPECT_EQ(group.Label(3), "2.00 m");
    EXPECT_EQ(group.Y(2, 2), 0.25) << "a captured trace keeps its values";
    EXPECT_EQ(group.Y(3, 1), 0.75);
    EXPECT_EQ(group.Style(3).lineColor, group.Style(3).symbolColor);

    ClearCapturedSpectra(spectrum);
    EXPECT_EQ(group.NumSeries(), 1);
    EXPECT_EQ(group.LabelCount(), 0);
    EXPECT_EQ(group.Y(1, 2), 1.5) << "the slice stays";
    EXPECT_TRUE(LabelSelectionOnce(spectrum)) << "after Clear the next capture labels the selection again";
}

TEST(SpectrumChartTest, TheProposedLabelIsThePointAndTheParentsUnit)
{
    // The unit is the text in the brackets of the parent's axis title; with no brackets it is
    // empty and the space before it remains.
    EXPECT_EQ(CaptureProposal("12.50", "Depth (m)"), "12.50 m");
    EXPECT_EQ(CaptureProposal("3.0 to 4.5", "Elapsed Time (minutes)"), "3.0 to 4.5 minutes");
    EXPECT_EQ(CaptureProposal("1.00", "Depth"), "1.00 ");
}

TEST(SpectrumChartTest, TheSpectrumTakesTheParentsLookAndScales)
{
    ChartControl parent;
    ChartGroup& parentGroup = parent.Group(1);
    parentGroup.SetNumSeries(9);
    parentGroup.SetLineWidth(2, 3);
    parentGroup.SetLinePattern(2, ChartLinePattern::Dotted);
    parentGroup.SetSymbolSize(2, 0);
    parentGroup.SetLineWidth(1, 7); // series 1's style is not the one taken
    parent.SetBackgroundColor(Qt::yellow);
    parent.SetPlotAreaColor(Qt::cyan);
    parent.Axis(ChartAxisId::Y).SetGridColor(Qt::red);
    parent.Axis(ChartAxisId::Y).SetGridPattern(ChartLinePattern::Dashed);
    parent.Axis(ChartAxisId::Y).Min().SetValue(0.001);
    parent.Axis(ChartAxisId::Y).Max().SetValue(0.02);
    parent.Axis(ChartAxisId::Y).SetTitle("Backscattering Coefficient (/m)");
    parent.Axis(ChartAxisId::X).SetTitle("Depth (m)");

    ChartControl spectrum;
    TakeParentLook(spectrum, parent);
    const ChartGroup& group = spectrum.Group(1);
    EXPECT_EQ(group.NumSeries(), 1);
    // Every style is checked although there is only one series yet, because captured traces use
    // the further styles and are to look like the live one.
    for (int n = 1; n <= group.StyleCount(); ++n) {
        EXPECT_EQ(group.Style(n).lineWidth, 3);
        EXPECT_EQ(group.Style(n).linePattern, ChartLinePattern::Dotted);
        EXPECT_EQ(group.Style(n).symbolSize, 0);
        EXPECT_EQ(group.Style(n).symbolColor, group.Style(n).lineColor);
    }
    EXPECT_EQ(spectrum.BackgroundColor(), QColor(Qt::yellow));
    EXPECT_EQ(spectrum.PlotAreaColor(), QColor(Qt::cyan));
    EXPECT_EQ(spectrum.Axis(ChartAxisId::Y).GridColor(), QColor(Qt::red));
    EXPECT_EQ(spectrum.Axis(ChartAxisId::Y).GridPattern(), ChartLinePattern::Dashed);
    EXPECT_EQ(spectrum.Axis(ChartAxisId::Y).Min().Value(), 0.001);
    EXPECT_EQ(spectrum.Axis(ChartAxisId::Y).Max().Value(), 0.02);
    EXPECT_EQ(spectrum.Axis(ChartAxisId::Y).Title(), "Backscattering Coefficient (/m)");
    EXPECT_EQ(spectrum.Axis(ChartAxisId::X).Title(), "Wavelength (nm)");

    // Auto Scale fits the data once and keeps that range.
    const std::vector<SpectrumPoint> points{{0, 1, 412}, {1, 2, 700}};
    LayOutSpectrumPoints(spectrum, points);
    ShowSpectrumSlice(spectrum, SpectrumSlice{true, 1, {0.3, 9.2}, ""});
    AutoScaleSpectrum(spectrum);
    const ChartAxis& y = spectrum.Axis(ChartAxisId::Y);
    // The data run from 0.3 to 9.2 and are given round limits, 0 and 10.
    EXPECT_EQ(y.Min().Value(), 0);
    EXPECT_EQ(y.Max().Value(), 10);
    // The limits are fixed numbers after the call; left automatic, the value 50 shown below would
    // stretch the axis past 10.
    EXPECT_FALSE(y.Min().IsAutomatic());
    EXPECT_EQ(y.DataMin().Value(), -1E+300);
    EXPECT_EQ(y.DataMax().Value(), 1E+300);
    const ChartAxis& x = spectrum.Axis(ChartAxisId::X);
    EXPECT_LE(x.Min().Value(), 412);
    EXPECT_GE(x.Max().Value(), 700);
    ShowSpectrumSlice(spectrum, SpectrumSlice{true, 1, {0.3, 50}, ""});
    EXPECT_EQ(y.Max().Value(), 10) << "the range stays until the next Auto Scale";

    // Copy Scales takes the parent's Y range again.
    CopyScalesFromParent(spectrum, parent);
    // Auto Scale changed the spectrum's axis and not the parent's, so 0.001 and 0.02 are still
    // there to be copied.
    EXPECT_EQ(y.Min().Value(), 0.001);
    EXPECT_EQ(y.Max().Value(), 0.02);
}

} // namespace
