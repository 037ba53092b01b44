// The live-line stage of the tick: queued sensor lines become chart points,
// value boxes and elapsed time, within a budget of lines per tick, and the
// axes widen outward only.

#include "PlotFixture.h"

#include "chart/LiveLines.h"
#include "chart/PlotDataTypes.h"
#include "chart/SigmaDisplay.h"
#include "instrument/link/LiveSamples.h"
#include "optics/TuroSettings.h"
#include "processing/LineDecoder.h"
#include "processing/SampleCalibration.h"
#include "support/SimulatedSensorLines.h"
#include "support/instrument/QueuedLines.h"

#include <QLocale>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

namespace {

// Lines adds 1000 per index to this base, so the index alone fixes a line's time and two batches
// that share indexes share times.
constexpr qint64 FirstLineMs = 1'700'000'000'000;

class LiveLinesTest : public PlotFixture {
protected:
    // Lines number `first` on, one a second.
    QStringList Lines(DeviceType type, int count, int first = 0)
    {
        // `first` lets a test carry on where an earlier batch stopped: after 450 lines,
        // Lines(type, 3, 450) gives the next three seconds, so the elapsed time keeps rising
        // across the batches.
        QStringList lines;
        for (int i = first; i < first + count; ++i)
            lines << SensorLines::DataLine(type, i, FirstLineMs + 1000 * qint64(i));
        return lines;
    }
    void Queue(const QStringList& lines)
    {
        for (const QString& line : lines)
            Window(Slot).Queue.Add(LineOfNoLog(line));
    }
    // The calibrated values of the same lines, calibrated apart from the window.
    std::vector<CalibratedSample> Calibrated(const QStringList& lines, std::vector<RawSample>* raws = nullptr)
    {
        // The calibration comes from the window's own record, so a test that changes it gets
        // values from the changed constants on its next call here.
        const CalibrationDataClass& calibration = EnsureCalibration(Window(Slot).Record);
        std::vector<CalibratedSample> samples;
        for (const QString& line : lines) {
            // Both structures start zeroed for each line, so a failed decode or calibration cannot
            // pass off the previous line's values as its own.
            RawSample raw{};
            CalibratedSample sample{};
            // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function
            // that returns void and this one returns the samples.
            EXPECT_TRUE(DecodeDataLine(line, Window(Slot).Record.Instrument.DeviceType, raw))
                << line.toStdString();
            EXPECT_TRUE(CalibrateSample(raw, calibration, sample));
            samples.push_back(sample);
            if (raws)
                raws->push_back(raw);
        }
        return samples;
    }
    void Tick()
    {
        // The extremes have to be restarted before the samples are plotted; otherwise the axes
        // would be judged by values of an earlier tick as well.
        Plot().StartTickExtremes();
        // As the window's tick runs it: the line path takes, the chart plots.
        WindowContext& window = Window(Slot);
        // The budget is worked out anew on each call, so a chart that grew in one tick can allow
        // more lines in the next. The lines are taken before anything is plotted, since the taken
        // samples are the argument of the plotting call.
        PlotLiveSamples(window, TakeLiveSamples(window, LiveLineBudget(window)));
    }
    int QueuedLines() { return Window(Slot).Queue.size(); }
};

struct FamilyCase {
    DeviceType type;
    const char* cal;
};

// LiveLinesTest already brings the GoogleTest fixture, so WithParamInterface adds just the
// parameter; deriving from TestWithParam would bring in a second Test base.
class LiveFamilyTest : public LiveLinesTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(LiveFamilyTest, PlotsTheCalibratedValuesOfEachLine)
{
    const DeviceType type = GetParam().type;
    SetUpFor(type, GetParam().cal);
    const QStringList lines = Lines(type, 5);
    std::vector<RawSample> raws;
    // The expected values are worked out before the lines are queued, by decoding and calibrating
    // directly, so they owe nothing to the window's line path.
    const std::vector<CalibratedSample> expected = Calibrated(lines, &raws);
    Queue(lines);
    Tick();

    EXPECT_EQ(QueuedLines(), 0);
    // PointIndex is the one-based number of the next point to write, while LastPoint is the last
    // one written: five lines leave 6 and 5.
    EXPECT_EQ(Plot().PointIndex, 6);
    EXPECT_EQ(Group(1).LastPoint(1), 5);
    EXPECT_FALSE(chart.IsBatched());
    // A model with series in group 2 keeps the elapsed time in that group's first series; the
    // others keep it in the last series of group 1. The checks below follow this split.
    const bool group2 = Group(2).NumSeries() > 0;
    for (int p = 1; p <= 5; ++p) {
        SCOPED_TRACE(p);
        const CalibratedSample& s = expected[size_t(p - 1)];
        const double minutes = (s.Time - expected[0].Time) * 1440;
        EXPECT_NEAR(minutes, (p - 1) / 60.0, 1e-6) << "a line a second";
        EXPECT_DOUBLE_EQ(Group(1).X(1, p), double(s.Depth)) << "against depth";
        if (group2) {
            EXPECT_DOUBLE_EQ(Group(2).X(1, p), double(s.Depth));
            EXPECT_NEAR(Group(2).Y(1, p), minutes, 1e-9);
        } else {
            EXPECT_NEAR(Group(1).Y(Group(1).NumSeries(), p), minutes, 1e-9);
        }
        // The order of the series depends on the family. With one series per channel, channel c is
        // series c + 1, because channels count from 0 and series from 1.
        if (IsLumivane(type)) {
            for (int c = 0; c < NumChannels(type); ++c) {
                ASSERT_TRUE(s.ChannelValid[size_t(c)]);
                EXPECT_DOUBLE_EQ(Group(1).Y(c + 1, p), s.bbSigma[size_t(c)]) << "channel " << c;
            }
        } else if (IsFathraOrNerio(type)) {
            for (int c = 0; c < NumNerioChannels(type); ++c)
                EXPECT_DOUBLE_EQ(Group(1).Y(c + 1, p), double(s.Attenuation[size_t(c)])) << "channel " << c;
        } else {
            EXPECT_DOUBLE_EQ(Group(1).Y(1, p), s.bbSigma[0]);
            // This model draws both bb values and the visibility in group 1, and two attenuation
            // values after the time in group 2. Its first attenuation is element 13 of the array,
            // where the other Corvo uses element 0.
            if (type == DeviceACorvo) {
                EXPECT_DOUBLE_EQ(Group(1).Y(2, p), s.bb[0]);
                EXPECT_DOUBLE_EQ(Group(2).Y(2, p), double(s.Attenuation[13]));
                EXPECT_DOUBLE_EQ(Group(2).Y(3, p), double(s.K));
                EXPECT_DOUBLE_EQ(Group(1).Y(3, p), ComputeTuroVisibility(s.K, CurrentTuroSettings));
            } else {
                EXPECT_DOUBLE_EQ(Group(2).Y(2, p), double(s.Attenuation[0]));
            }
        }
    }
    // The value boxes show the last line.
    const CalibratedSample& last = expected.back();
    // The number of decimals goes with the quantity in these boxes: five for the bb values, four
    // for a Nerio attenuation, and five for the attenuation of a Corvo.
    if (IsLumivane(type)) {
        EXPECT_EQ(controls.rows[0].value, ValueBoxText(last.bbSigma[0], 5));
        EXPECT_EQ(controls.rows[7].value, ValueBoxText(last.bbSigma[7], 5));
    } else if (IsFathraOrNerio(type)) {
        EXPECT_EQ(controls.rows[3].value, ValueBoxText(last.Attenuation[3], 4));
    } else {
        EXPECT_EQ(controls.rows[0].value, ValueBoxText(last.bbSigma[0], 5));
        EXPECT_EQ(controls.rows[1].value,
                  ValueBoxText(type == DeviceACorvo ? last.Attenuation[13] : last.Attenuation[0], 5));
    }
    // The comparisons above would also pass if both sides were empty or zero, so these three
    // checks make sure that a real value is shown.
    EXPECT_NE(controls.rows[0].value, "");
    EXPECT_NE(controls.rows[0].value, NoDataText) << "the fixture computes every value";
    EXPECT_NE(controls.rows[0].value, "0");
    // Five lines a second apart span four seconds, about 0.067 minutes, which shows as 0.1 with
    // one decimal.
    EXPECT_EQ(controls.elapsed, "0.1 min");
    EXPECT_EQ(controls.start, StartTimeText(expected[0].Time));
}

INSTANTIATE_TEST_SUITE_P(Families, LiveFamilyTest,
                         ::testing::Values(FamilyCase{DeviceLumivane6, "lumivane6.cal"},
                                           FamilyCase{DeviceACorvo, "acorvo.cal"},
                                           FamilyCase{DeviceCCorvo, "ccorvo.cal"},
                                           FamilyCase{DeviceNerio4, "nerio4.cal"}));

// The window keeps its calibration's constants from line to line; a change of
// the calibration or of the processing parameters between ticks must reach
// the next line.
TEST_F(LiveLinesTest, TheNextLineAfterAChangedCalibrationOrParameterUsesTheChange)
{
    SetUpFor(DeviceLumivane6, "lumivane6.cal");
    CalibrationDataClass& calibration = EnsureCalibration(Window(Slot).Record);
    // Each change acts on the state the earlier ones left, and none is undone between the passes.
    // The first two alter the window's calibration through the captured reference, the others the
    // shared processing parameters.
    const std::vector<std::function<void()>> changes = {
        [&] { calibration.SetMu(0, 1, 2 * calibration.Mu(0)); },
        [&] { calibration.Setlambda(0, int16_t(calibration.lambda(0) + 30)); },
        [] { CurrentBbPrefs.chi *= 1.5f; },
        [] { CurrentBbPrefs.lambda0 += 20; },
        [] { CurrentSigmaParams.includePurewater = !CurrentSigmaParams.includePurewater; },
    };
    // After its increment this counter is also the number of the point just plotted: the first
    // line has index 0 and lands on point 1, the first changed line has index 1 and lands on point
    // 2.
    int line = 0;
    Queue(Lines(DeviceLumivane6, 1, line++));
    Tick();
    for (std::size_t c = 0; c < changes.size(); ++c) {
        SCOPED_TRACE(c);
        const QStringList next = Lines(DeviceLumivane6, 1, line++);
        // The same line is calibrated before and after the change, so a difference between the two
        // values can come from the change alone.
        const double before = Calibrated(next)[0].bbSigma[0];
        changes[c]();
        const double expected = Calibrated(next)[0].bbSigma[0];
        // If a change left the value as it was, a window still using old constants would pass too,
        // so the pass stops here.
        ASSERT_NE(expected, before) << "the change moves the value";
        Queue(next);
        Tick();
        // The comparison is exact, so even a small remainder of the former constants in the live
        // path would show.
        EXPECT_EQ(Group(1).Y(1, line), expected);
    }
}

TEST_F(LiveLinesTest, TakesAtMostAFifthOfTheCapacityPerTick)
{
    SetUpFor(DeviceLumivane2, "lumivane2.cal");
    Queue(Lines(DeviceLumivane2, 450));
    std::vector<int> taken;
    for (int tick = 0; tick < 3; ++tick) {
        const int before = QueuedLines();
        Tick();
        taken.push_back(before - QueuedLines());
    }
    // With room for 1000 points a tick takes up to 1000 / 5 = 200 lines. The 450 lines therefore
    // go in two full ticks and a last one of 50.
    EXPECT_EQ(taken, (std::vector<int>{200, 200, 50}));
    EXPECT_EQ(Plot().PointIndex, 451);
    EXPECT_EQ(Group(1).NumPoints(1), 1000);

    // A chart that holds fewer points than one growth step still takes its
    // lines (they must reach the log), and grows to plot them.
    Group(1).SetNumPoints(1, 2);
    Queue(Lines(DeviceLumivane2, 3, 450));
    Tick();
    EXPECT_EQ(QueuedLines(), 0);
    EXPECT_EQ(Plot().PointIndex, 454);
    // One growth step is 1000 points, added to the 2 that were left: 2 + 1000 = 1002.
    EXPECT_EQ(Group(1).NumPoints(1), 1002);

    // Without a chart the lines are taken all the same, a fifth of one
    // growth step at a time.
    Window(Slot).Plot.Chart = nullptr;
    Queue(Lines(DeviceLumivane2, 250, 453));
    Tick();
    // Without a chart the budget is 1000 / 5 = 200, so 50 of the 250 lines wait for the next tick.
    EXPECT_EQ(QueuedLines(), 50);
}

TEST_F(LiveLinesTest, AnUndecodableLineEndsTheTickWithItsPointsShown)
{
    SetUpFor(DeviceLumivane6, "lumivane6.cal");
    QStringList lines = Lines(DeviceLumivane6, 5);
    // The last argument spoils the checksum, so the line has a valid form around it but is refused
    // by the decoder.
    lines[2] = SensorLines::DataLine(DeviceLumivane6, 2, FirstLineMs + 2000, true); // wrong checksum
    Queue(lines);
    // The upper bound lies far below the simulated values, so a rescaling during the tick would be
    // sure to move it.
    SetAxisRange(chart, QStringLiteral("Y"), 0, 1e-9);
    Tick();
    // Two good lines fill points 1 and 2, so point 3 is next. The bad line is used up without a
    // point, which leaves two of the five lines in the queue.
    EXPECT_EQ(Plot().PointIndex, 3);
    EXPECT_EQ(Group(1).LastPoint(1), 2);
    EXPECT_EQ(QueuedLines(), 2);
    EXPECT_EQ(Window(Slot).Queue.GetNext().Text, lines[3]);
    EXPECT_EQ(Axis(ChartAxisId::Y).Max().Value(), 1e-9) << "no rescaling in that tick";
    EXPECT_FALSE(chart.IsBatched());
}

TEST_F(LiveLinesTest, ALineThatCannotBeCalibratedLeavesNoPoint)
{
    SetUpFor(DeviceLumivane6, "lumivane6.cal");
    // Declared before the receiver and so destroyed after it: the connection ends with the
    // receiver while the vector the lambda writes to still exists.
    std::vector<RawSample> handed;
    QObject receiver;
    QObject::connect(&Window(Slot), &WindowContext::LineDecoded, &receiver,
                     [&](LineType, const RawSample& sample) { handed.push_back(sample); });
    Queue(Lines(DeviceLumivane6, 2));
    Tick();
    // Point 2 is the last one with a calibrated sample. Its value is kept to show later that the
    // uncalibrated lines did not overwrite it.
    const double before = Group(1).Y(1, 2);
    // A sensor of no family now: its lines decode, but nothing calibrates
    // them.
    Window(Slot).Record.Instrument.DeviceType = DeviceUnknown;
    Queue(Lines(DeviceLumivane6, 2, 2));
    Tick();
    EXPECT_EQ(QueuedLines(), 0);
    EXPECT_EQ(Plot().PointIndex, 3) << "no point for those lines";
    EXPECT_EQ(Group(1).LastPoint(1), 2);
    EXPECT_EQ(Group(1).Y(1, 3), 0) << "the previous sample is not written again";
    EXPECT_EQ(Group(1).Y(1, 2), before);
    // Two lines came before the change of type and two after it, so decoding reports four samples
    // although just two became points.
    EXPECT_EQ(handed.size(), 4u) << "the calibration dialog still gets every decoded line";
}

TEST_F(LiveLinesTest, AChannelWithoutAValueLeavesAGapAndShowsNoData)
{
    SetUpFor(DeviceLumivane6, "lumivane6.cal");
    // Lines whose channel 3 reports gain 0, which no calibration covers.
    QStringList lines;
    for (const QString& line : Lines(DeviceLumivane6, 3)) {
        // The last two characters are the checksum. They are cut off before the edit and worked
        // out again afterwards, since the old checksum would make the line undecodable instead of
        // leaving one channel without a value.
        QString body = line.chopped(2);
        // The gain digits start at index 42, so the digit of channel 3 is at 42 + 3 = 45.
        body[45] = u'0'; // "*D", time, eight signals, then a gain digit per channel
        lines << SensorLines::WithChecksum(body);
    }
    // These two checks prove the test data: channel 3 must be unusable and channel 0 usable, or
    // the checks after the tick would say nothing about a gap.
    ASSERT_FALSE(Calibrated(lines)[0].ChannelValid[3]) << "the fixture needs an unusable channel";
    ASSERT_TRUE(Calibrated(lines)[0].ChannelValid[0]);
    Queue(lines);
    // The range is so small that the valid channels must widen it. The limit of 1e10 below then
    // tells a widening by real values from one by the gap's marker.
    SetAxisRange(chart, QStringLiteral("Y"), 0, 1e-12);
    Tick();
    EXPECT_EQ(controls.rows[3].value, NoDataText);
    EXPECT_NE(controls.rows[0].value, NoDataText);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(Group(1).Y(4, p), NotComputedValue) << "a gap, not a value";
    EXPECT_LT(Axis(ChartAxisId::Y).Max().Value(), 1e10) << "the gap widens no axis";
}

TEST_F(LiveLinesTest, TheSigmaChoicePicksTheBbOfTheNextPoints)
{
    for (const auto& [type, cal] :
         {std::pair{DeviceLumivane4, "lumivane4.cal"}, {DeviceCCorvo, "ccorvo.cal"}}) {
        SCOPED_TRACE(DeviceTypeName(type).toStdString());
        // The first pass ends with the choice turned on, so it is reset before the second model is
        // set up.
        Plot().NoSigma = false;
        SetUpFor(type, cal);
        // Both models use the same window, so the index goes back to 1 for the expected samples 0
        // and 1 to land on points 1 and 2.
        Plot().PointIndex = 1;
        const QStringList lines = Lines(type, 2);
        const std::vector<CalibratedSample> expected = Calibrated(lines);
        // One line per tick, because the choice has to change between the two points. Point 1
        // keeps the value it was written with, while point 2 and the value box take the other bb.
        Queue({lines[0]});
        Tick();
        Plot().NoSigma = true;
        Queue({lines[1]});
        Tick();
        EXPECT_DOUBLE_EQ(Group(1).Y(1, 1), expected[0].bbSigma[0]);
        EXPECT_DOUBLE_EQ(Group(1).Y(1, 2), expected[1].bb[0]);
        EXPECT_EQ(controls.rows[0].value, ValueBoxText(expected[1].bb[0], 5));
    }
}

// A Corvo window keeps both bb traces of its live points, so a change of the
// sigma choice redraws the points already shown.
TEST_F(LiveLinesTest, ACorvosLivePointsFollowAChangeOfTheSigmaChoice)
{
    for (const auto& [type, cal] : {std::pair{DeviceCCorvo, "ccorvo.cal"}, {DeviceACorvo, "acorvo.cal"}}) {
        SCOPED_TRACE(DeviceTypeName(type).toStdString());
        Plot().NoSigma = false;
        SetUpFor(type, cal);
        Plot().PointIndex = 1;
        const QStringList lines = Lines(type, 3);
        const std::vector<CalibratedSample> expected = Calibrated(lines);
        Queue(lines);
        Tick();
        // The return value says that no further replot is needed. Series 1 and 2 have traded
        // places by then: series 1 held the sigma-corrected bb and now holds the plain one.
        ASSERT_EQ(ChangeSigmaChoice(Window(Slot), true), SigmaReplot::Nothing);
        for (int p = 1; p <= 3; ++p) {
            EXPECT_DOUBLE_EQ(Group(1).Y(1, p), expected[size_t(p - 1)].bb[0]) << "point " << p;
            EXPECT_DOUBLE_EQ(Group(1).Y(2, p), expected[size_t(p - 1)].bbSigma[0]) << "point " << p;
        }
    }
}

// A Corvo line whose transmission gives no attenuation: the attenuation
// values are gaps and their boxes say so, while the bb is still shown.
TEST_F(LiveLinesTest, ACorvoLineWithoutTransmissionShowsNoAttenuation)
{
    // The third element counts the value boxes that show an attenuation: one for the first model,
    // two for the second. They start at row 1, as row 0 shows the bb.
    for (const auto& [type, cal, rows] :
         {std::tuple{DeviceCCorvo, "ccorvo.cal", 1}, {DeviceACorvo, "acorvo.cal", 2}}) {
        SCOPED_TRACE(DeviceTypeName(type).toStdString());
        SetUpFor(type, cal);
        Plot().PointIndex = 1;
        // Only the second line loses its transmission. The first stays whole, so the same series
        // must show a value at point 1 and a gap at point 2.
        QStringList lines = Lines(type, 2);
        QString body = lines[1].chopped(2);
        body.replace(17, 6, QStringLiteral("000000")); // "*A"/"*C", time, beta, gain, transmission
        lines[1] = SensorLines::WithChecksum(body);
        ASSERT_FALSE(Calibrated(lines)[1].ChannelValid[0]) << "the fixture needs no transmission";
        Queue(lines);
        Tick();
        EXPECT_NE(controls.rows[0].value, NoDataText);
        for (int row = 1; row <= rows; ++row) {
            EXPECT_EQ(controls.rows[size_t(row)].value, NoDataText) << "row " << row;
            // Series 1 of group 2 holds the elapsed time, so the attenuation of box row `row` is
            // series row + 1.
            EXPECT_NE(Group(2).Y(row + 1, 1), NotComputedValue) << "the first line has a value";
            EXPECT_EQ(Group(2).Y(row + 1, 2), NotComputedValue) << "a gap";
        }
    }
}

TEST_F(LiveLinesTest, TheVisibilityViewDrawsTheVisibilityAgainstDepth)
{
    TuroEnabled = true;
    const TuroSettings turo = CurrentTuroSettings;
    CurrentTuroSettings.X = 2.7f;
    CurrentTuroSettings.CThreshold = 0.02f;
    SetUpFor(DeviceACorvo, "acorvo.cal");
    // Neither axis mode asks for depth here, so the depth found on X below comes from the
    // visibility view itself.
    Plot().VsDepth = false;
    Plot().TuroView = true;
    const QStringList lines = Lines(DeviceACorvo, 3);
    const std::vector<CalibratedSample> expected = Calibrated(lines);
    Queue(lines);
    Tick();
    for (int p = 1; p <= 3; ++p) {
        const CalibratedSample& s = expected[size_t(p - 1)];
        const double visibility = ComputeTuroVisibility(s.K, CurrentTuroSettings);
        // The not-computed marker would also compare equal on both sides below, so the test
        // insists on a real visibility first.
        ASSERT_LT(visibility, VisibilityNotComputed) << "the simulated sensor's c gives a visibility";
        EXPECT_DOUBLE_EQ(Group(1).X(1, p), double(s.Depth));
        // The view puts the visibility first and the bb values behind it. In the normal layout of
        // this model the sigma-corrected bb is series 1 and the visibility series 3.
        EXPECT_DOUBLE_EQ(Group(1).Y(1, p), visibility);
        EXPECT_DOUBLE_EQ(Group(1).Y(2, p), s.bb[0]);
        EXPECT_DOUBLE_EQ(Group(1).Y(3, p), s.bbSigma[0]);
    }
    EXPECT_EQ(controls.rows[0].value, ValueBoxText(expected.back().bbSigma[0], 5)) << "the box keeps the bb";
    CurrentTuroSettings = turo;
}

TEST_F(LiveLinesTest, TheBufferGrowsAndDropsItsOldestFifthWhileLinesArrive)
{
    // Set before the chart is set up, so the limit already holds when the buffer first grows.
    MaxGraphPoints = 2000;
    SetUpFor(DeviceNerio4, "nerio4.cal");
    const QStringList lines = Lines(DeviceNerio4, 2200);
    // Batches of 200 match the budget of a 1000-point chart, 1000 / 5, so each tick can empty the
    // queue before the next batch arrives.
    for (int i = 0; i < 2200; i += 200) {
        Queue(lines.mid(i, 200));
        Tick();
    }
    // 1000 grew to 2000; point 2001 dropped the oldest 400.
    EXPECT_EQ(Group(1).NumPoints(1), 2000);
    // Ten ticks fill the 2000 points. The eleventh drops 400, keeps 1600 and adds its 200 lines,
    // so 1800 points remain and 1801 is next.
    EXPECT_EQ(Plot().PointIndex, 1801);
    EXPECT_EQ(Group(1).LastPoint(1), 1800);
    const std::vector<CalibratedSample> first = Calibrated({lines[400]});
    EXPECT_DOUBLE_EQ(Group(1).Y(1, 1), double(first[0].Attenuation[0])) << "line 401 is the oldest kept";
    const std::vector<CalibratedSample> last = Calibrated({lines.back()});
    EXPECT_DOUBLE_EQ(Group(1).Y(1, 1800), double(last[0].Attenuation[0]));
}

TEST_F(LiveLinesTest, AxesWidenOutwardToTheirSpacingAndNeverNarrow)
{
    SetUpFor(DeviceNerio4, "nerio4.cal");
    const QStringList lines = Lines(DeviceNerio4, 4);
    const std::vector<CalibratedSample> samples = Calibrated(lines);
    // Starting values beyond any attenuation, so the first sample replaces both.
    double highest = -1e300;
    double lowest = 1e300;
    for (const CalibratedSample& s : samples)
        for (int c = 0; c < 4; ++c) {
            highest = std::max(highest, double(s.Attenuation[size_t(c)]));
            lowest = std::min(lowest, double(s.Attenuation[size_t(c)]));
        }
    // Both Y bounds inside the data: both widen to the next multiple of the
    // spacing outside it.
    const double mid = (highest + lowest) / 2;
    SetAxisRange(chart, QStringLiteral("Y"), mid, mid + 1e-9);
    // Read before the tick, because the bound is rounded by the spacing in force at that moment
    // and a new range may bring another spacing.
    const double spacing = Axis(ChartAxisId::Y).NumberSpacing();
    Queue(lines);
    Tick();
    const double max = Axis(ChartAxisId::Y).Max().Value();
    EXPECT_GE(max, highest);
    // Together with the check above and below, this pins the bound to the first multiple at or
    // beyond the data. With a spacing of 0.1 and a highest value of 0.43 it has to be 0.5, since
    // 0.6 would lie 0.17 away.
    EXPECT_LT(max - highest, spacing * 1.000001);
    EXPECT_NEAR(std::remainder(max, spacing), 0, spacing * 1e-6 + 1e-15);
    EXPECT_LE(Axis(ChartAxisId::Y).Min().Value(), lowest);
    Queue(lines);
    // Back to point 1, so the next tick writes the same samples over the same points and the axis
    // range is the one thing that differs.
    Plot().PointIndex = 1;

    // A wide range stays as it is.
    SetAxisRange(chart, QStringLiteral("Y"), -1000, 1000);
    Tick();
    EXPECT_EQ(Axis(ChartAxisId::Y).Min().Value(), -1000);
    EXPECT_EQ(Axis(ChartAxisId::Y).Max().Value(), 1000);

    // Without the automatic flag the bound stays.
    SetAxisRange(chart, QStringLiteral("Y"), mid, mid + 1e-9);
    Plot().AutoDataMax = false;
    Queue(lines);
    Plot().PointIndex = 1;
    Tick();
    EXPECT_EQ(Axis(ChartAxisId::Y).Max().Value(), mid + 1e-9);
    EXPECT_EQ(Axis(ChartAxisId::Y).Max().IsAutomatic(), false);
}

TEST_F(LiveLinesTest, AnExcludedSeriesIsWrittenButWidensNothing)
{
    SetUpFor(DeviceNerio4, "nerio4.cal");
    for (int c = 1; c <= 4; ++c)
        Group(1).SetDisplayState(c, ChartDisplay::Exclude);
    // A bound this low would move for a series that counts, so an unchanged bound shows that the
    // excluded ones are left out of the extremes.
    SetAxisRange(chart, QStringLiteral("Y"), 0, 1e-9);
    const QStringList lines = Lines(DeviceNerio4, 1);
    Queue(lines);
    Tick();
    EXPECT_DOUBLE_EQ(Group(1).Y(1, 1), double(Calibrated(lines)[0].Attenuation[0]));
    EXPECT_EQ(Axis(ChartAxisId::Y).Max().Value(), 1e-9);
}

TEST_F(LiveLinesTest, TheXAxisWidensByTheModesFlags)
{
    // Against time, the time axis's minimum is lowered only while "Plot vs
    // Time" may be chosen.
    SetUpFor(DeviceLumivane6, "lumivane6.cal");
    Plot().VsDepth = false;
    Plot().VsTime = true;
    // The first line has elapsed time 0, below this range, so the minimum would have to move if
    // lowering were permitted.
    SetAxisRange(chart, QStringLiteral("X"), 5, 6);
    controls.vsTimeEnabled = false;
    Queue(Lines(DeviceLumivane6, 1));
    Tick();
    EXPECT_EQ(Axis(ChartAxisId::X).Min().Value(), 5);
    controls.vsTimeEnabled = true;
    Queue(Lines(DeviceLumivane6, 1, 1));
    Tick();
    // The second line comes one second after the first, at 1/60 of a minute, and the minimum must
    // now reach down to it.
    EXPECT_LE(Axis(ChartAxisId::X).Min().Value(), 1.0 / 60);

    // A distance axis grows past the mu-step distance whatever the flags,
    // and its minimum stays.
    Plot().AutoTimeMax = Plot().AutoTimeMin = Plot().AutoDepthMax = Plot().AutoDepthMin = false;
    SetPlotDataTypes(Window(Slot), PlotNormalizedSignal, 0, PlotDistance);
    Plot().CalRange = 30;
    // The maximum starts exactly at the distance to be plotted. It must still end above 30, so a
    // point on the bound is not enough to stop the axis from growing.
    SetAxisRange(chart, QStringLiteral("X"), 10, 30);
    Queue(Lines(DeviceLumivane6, 1, 2));
    Tick();
    EXPECT_GT(Axis(ChartAxisId::X).Max().Value(), 30);
    EXPECT_EQ(Axis(ChartAxisId::X).Min().Value(), 10);
    // X takes the distance from CalRange, not from the sensor line. The point is the newest one,
    // one before PointIndex.
    EXPECT_EQ(Group(1).X(1, Plot().PointIndex - 1), 30);
}

TEST_F(LiveLinesTest, DepthInFeet)
{
    SetUpFor(DeviceNerio4, "nerio4.cal");
    Plot().DepthInMeters = false;
    const QStringList lines = Lines(DeviceNerio4, 1);
    Queue(lines);
    Tick();
    // A metre has 39.37 inches and a foot has 12, so a depth of 10 m would be plotted as about
    // 32.81 feet.
    EXPECT_NEAR(Group(1).X(1, 1), Calibrated(lines)[0].Depth * 39.37 / 12, 1e-9);
}

TEST_F(LiveLinesTest, TheSpectrumWindowFollowsTheNewestPoint)
{
    SetUpFor(DeviceLumivane6, "lumivane6.cal");
    int followed = -1;
    int added = 0;
    QObject receiver;
    // The lambda reads the chart while the signal is being sent, so a count of 7 shows that the
    // points are already written when a listener is told.
    QObject::connect(&Window(Slot), &WindowContext::PointsAdded, &receiver, [&] {
        ++added;
        followed = Window(Slot).Plot.Chart->Group(1).LastPoint(1);
    });
    Queue(Lines(DeviceLumivane6, 7));
    Tick();
    EXPECT_EQ(followed, 7);
    EXPECT_EQ(added, 1) << "once per tick";
    Tick();
    EXPECT_EQ(added, 1) << "a tick without lines adds no points";
}

TEST(LiveTextsTest, ValueBoxesCutTowardsMinusInfinity)
{
    // Values are cut downwards, not towards zero: -0.0000123 with five decimals lies between
    // -0.00002 and -0.00001 and shows the lower one. Trailing zeros are dropped, so 2 stays "2",
    // and 1E+308 shows as missing data.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.0123456, 5, "0.01234"}, {-0.0000123, 5, "-0.00002"}, {2, 5, "2"}, {0.5, 4, "0.5"},
        {-0.00001, 4, "-0.0001"},  {12.34567, 4, "12.3456"},    {0, 5, "0"}, {-1e-9, 5, "-0.00001"},
        {1E+308, 5, "No Data"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueBoxText(c.value, c.decimals), QLatin1String(c.text)) << c.value;
}

TEST(LiveTextsTest, ElapsedTimeKeepsOneDecimalBelowAThousandMinutes)
{
    EXPECT_EQ(ElapsedTimeText(0), "0.0 min");
    EXPECT_EQ(ElapsedTimeText(999.4), "999.4 min");
    // From a thousand minutes on, the text is rounded to whole minutes, so 1234.6 becomes 1235.
    EXPECT_EQ(ElapsedTimeText(1234.6), "1235 min");
}

TEST(LiveTextsTest, RegionalDecimalSeparator)
{
    // A default-constructed QLocale takes the current default, so this copy can put it back at the
    // end. The default is process-wide, and other tests expect a point as the decimal separator.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ValueBoxText(0.0123456, 5), "0,01234");
    EXPECT_EQ(ElapsedTimeText(12.34), "12,3 min");
    EXPECT_EQ(ValueBoxText(12345.5, 4), "12345,5") << "no group separator";
    QLocale::setDefault(previous);
}

} // namespace
