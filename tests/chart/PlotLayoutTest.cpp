// The plot layout table: every model's layout fits the chart, the legend and
// the model, and each kind of series reads its value from a sample as the
// chart shows it.

#include "chart/PlotLayout.h"
#include "chart/PlotSeriesValues.h"
#include "optics/TuroSettings.h"
#include "processing/CalibratedSample.h"
#include "processing/RawSample.h"
#include "support/DeviceTypePrinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

// Returns the numbers the series have in the given view, sorted, so that a comparison with 1 to n
// exposes both a hole and a twin.
std::vector<int> SeriesNumbersOfGroup(const PlotLayout& layout, int group, const PlotView& view)
{
    std::vector<int> numbers;
    for (const PlotSeries& series : layout.Series()) {
        if (series.group == group)
            numbers.push_back(SeriesNumber(series, view));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Searches by the number written in the layout, not the one a view gives; nullptr when the group
// has no such series.
const PlotSeries* SeriesAt(const PlotLayout& layout, int group, int number)
{
    for (const PlotSeries& series : layout.Series()) {
        if (series.group == group && series.series == number)
            return &series;
    }
    return nullptr;
}

// The channels a value of the model may come from.
int ChannelsOf(DeviceType type, PlotValue value)
{
    // Attenuation channels are counted apart from the others, so a model can have one kind without
    // the other. A negative channel count is taken as zero below.
    if (value == PlotValue::Attenuation)
        return NumNerioChannels(type);
    return std::max(NumChannels(type), 0);
}

TEST(PlotLayoutTest, EveryModelsLayoutFitsTheChartTheLegendAndTheModel)
{
    // The codes run one past each end, from -1 to one above DeviceUnmatched, so codes without a
    // model are covered too. Those, and every code from DeviceUnknown on, must yield the layout of
    // DeviceUnknown.
    for (int code = -1; code <= DeviceTypeCode(DeviceUnmatched) + 1; ++code) {
        const DeviceType type = DeviceTypeFromCode(code);
        const PlotLayout& layout = PlotLayoutOf(type);
        SCOPED_TRACE(::testing::Message() << type);
        EXPECT_EQ(layout.type, code >= 0 && code < DeviceTypeCode(DeviceUnknown) ? type : DeviceUnknown);

        // The series of a group are numbered from 1 without a hole or a
        // twin, in both views.
        for (bool visibility : {false, true}) {
            for (int group : {1, 2}) {
                std::vector<int> expected(std::size_t(SeriesCount(layout, group)));
                for (std::size_t i = 0; i < expected.size(); ++i)
                    expected[i] = int(i) + 1;
                EXPECT_EQ(SeriesNumbersOfGroup(layout, group, {false, false, visibility}), expected)
                    << "group " << group << (visibility ? " in the visibility view" : "");
            }
        }
        EXPECT_LE(SeriesCount(layout, 1), 15) << "the chart contents record series 1 to 15";
        EXPECT_EQ(layout.y2 != PlotNone, SeriesCount(layout, 2) > 0) << "the Y2 axis shows group 2";
        EXPECT_EQ(HasVisibilitySeries(layout), type == DeviceACorvo);

        if (layout.laysOutChart) {
            // The position code writes into group 2's first series when that
            // group has series, else into group 1's last.
            const bool group2 = SeriesCount(layout, 2) > 0;
            const PlotSeries* position =
                group2 ? SeriesAt(layout, 2, 1) : SeriesAt(layout, 1, SeriesCount(layout, 1));
            // The pointer is read on the next line, so a missing series has to end the test here.
            ASSERT_NE(position, nullptr);
            EXPECT_EQ(position->value, PlotValue::Position);
        } else {
            EXPECT_EQ(ShownLegendRows(layout), 0) << "a chart left as it is shows no legend row";
        }

        std::set<int> rows;
        for (const PlotSeries& series : layout.Series()) {
            SCOPED_TRACE(::testing::Message() << "group " << series.group << " series " << series.series);
            EXPECT_TRUE(series.group == 1 || series.group == 2);
            if (series.value == PlotValue::Position) {
                EXPECT_FALSE(series.shown) << "a position series is never drawn against the Y axes";
                EXPECT_EQ(series.legendRow, NoLegendRow);
                // The channel, valid flag and legend checks below are for measured values; a
                // position series has none of these to check.
                continue;
            }
            EXPECT_GE(series.channel, 0);
            // ChannelsOf returns 0 for a kind of value the model lacks, so any series of that kind
            // fails here.
            EXPECT_LT(series.channel, ChannelsOf(type, series.value)) << "a channel the model has";
            // A flag of -1 means that none is needed and passes. The lower limit of 1 keeps flag 0
            // allowed for a model whose NumChannels is zero or negative.
            EXPECT_LT(series.valid, std::max(NumChannels(type), 1)) << "a valid flag the model sets";
            if (series.group == 2) {
                EXPECT_EQ(series.content, 0) << "the chart contents record group 1 only";
            }
            if (series.legendRow != NoLegendRow) {
                EXPECT_TRUE(rows.insert(series.legendRow).second) << "one value per legend row";
                EXPECT_TRUE(series.shown) << "a value with a legend row is drawn";
            }
        }
        EXPECT_EQ(int(rows.size()), ShownLegendRows(layout)) << "legend rows 0 to count - 1";
        // RecordingControls also holds eight rows, and its at() throws for a row beyond them.
        EXPECT_LE(ShownLegendRows(layout), 8);
    }
}

TEST(PlotLayoutTest, TheYAxisCodeFollowsTheSigmaChoiceOfABbAxis)
{
    // The flag is the no-sigma choice: false gives PlotBbSigma and true PlotBb. The attenuation
    // axis of DeviceNerio6 keeps its own code even with the flag set.
    EXPECT_EQ(YAxisCode(PlotLayoutOf(DeviceLumivane4), false), PlotBbSigma);
    EXPECT_EQ(YAxisCode(PlotLayoutOf(DeviceLumivane4), true), PlotBb);
    EXPECT_EQ(YAxisCode(PlotLayoutOf(DeviceNerio6), true), PlotAttenuation);
    EXPECT_EQ(YAxisCode(PlotLayoutOf(DeviceUnknown), false), PlotBbSigma);
    // The first series takes its content from the axis code passed in, while the fluorescence
    // series, given the same PlotBb, still reports its own.
    const PlotSeries& first = PlotLayoutOf(DeviceLumivane2).Series()[0];
    const PlotSeries& fluorescence = PlotLayoutOf(DeviceLumivane2).Series()[2];
    EXPECT_EQ(SeriesContent(first, PlotBb), PlotBb);
    EXPECT_EQ(SeriesContent(fluorescence, PlotBb), PlotFluorescence);
    EXPECT_TRUE(OffersSigmaChoice(PlotLayoutOf(DeviceCCorvo)));
    EXPECT_FALSE(OffersSigmaChoice(PlotLayoutOf(DeviceFathra2)));
    EXPECT_FALSE(OffersSigmaChoice(PlotLayoutOf(DeviceXCorvo)));
}

// A sample whose values tell where they came from.
struct Samples {
    CalibratedSample sample{};
    RawSample raw{};

    Samples()
    {
        // Each array has its own whole number and each channel its own hundredth, so a reading
        // from the wrong place shows. Channel 2 gives 1.02 from bb, 2.02 from bbSigma, 3.02 from
        // Attenuation and 4.02 from Ratio.
        for (std::size_t c = 0; c < 13; ++c) {
            sample.ChannelValid[c] = true;
            sample.bb[c] = 1 + 0.01 * double(c);
            sample.bbSigma[c] = 2 + 0.01 * double(c);
            sample.Attenuation[c] = 3 + 0.01f * float(c);
            raw.Ratio[c] = 4 + 0.01f * float(c);
            // Any signal above zero will do; the NoSignal change sets it to 0, which turns a
            // checked ratio into a gap.
            raw.Signal[c] = 100;
        }
        // This element lies past the thirteen channels filled above, and the absorption case
        // expects its 5.
        sample.Attenuation[13] = 5;
        sample.K = 0.25f;
    }
};

TEST(PlotSeriesValuesTest, EachKindOfSeriesReadsItsValueInEachView)
{
    const TuroSettings turo = CurrentTuroSettings;
    CurrentTuroSettings = {0.02f, -1, false, 2.7f};
    // The 0.25 repeats the K that Samples sets, so the visibility cases compare with the value
    // computed from the same input.
    const double visibility = ComputeTuroVisibility(0.25, CurrentTuroSettings);
    // Were the visibility not computable with these settings, the visibility case would have no
    // real number to compare with.
    ASSERT_LT(visibility, VisibilityNotComputed);
    constexpr double Gap = -1;  // no value: the point is a gap
    constexpr double None = -2; // the series takes no value in the view
    enum Change { Nothing, Invalid, NoSignal, NoK };
    // The three flags are, in order, no sigma, normalized signal and visibility view.
    const PlotView sigma{false, false, false};
    const PlotView noSigma{true, false, false};
    const PlotView normalized{false, true, false};
    using enum PlotValue;
    // A series of a value from a channel, needing a valid flag or none (-1).
    const auto of = [](PlotValue value, int channel, int valid) {
        // The remaining fields are the same for every case, so a difference in the result can come
        // only from the kind of value, the channel, the flag, the view or the change.
        return PlotSeries{value, channel, valid, 1, 1, 0, 0, NoLegendRow, true};
    };
    // The expected numbers are those of Samples. Bb reads bbSigma (2 and up) in the sigma view and
    // bb (1 and up) without sigma; OtherBb reads the opposite one, hence 1 and then 2. In the
    // normalized view Bb becomes the ratio (4 and up) and OtherBb takes no value at all.
    const struct {
        const char* what;
        PlotSeries series;
        PlotView view;
        Change change;
        double expected;
    } cases[] = {
        {"bb", of(Bb, 2, 2), sigma, Nothing, 2.02},
        {"bb without sigma", of(Bb, 2, 2), noSigma, Nothing, 1.02},
        {"bb of an invalid gain", of(Bb, 2, 2), sigma, Invalid, Gap},
        {"bb without a flag", of(Bb, 0, -1), sigma, Invalid, 2},
        {"signal ratio", of(Bb, 2, 2), normalized, Nothing, 4.02},
        {"ratio of an invalid gain", of(Bb, 2, 2), normalized, Invalid, Gap},
        {"ratio of no signal", of(Bb, 2, 2), normalized, NoSignal, Gap},
        {"ratio without a flag", of(Bb, 0, -1), normalized, NoSignal, 4},
        {"other bb", of(OtherBb, 0, -1), sigma, Nothing, 1},
        {"other bb without sigma", of(OtherBb, 0, -1), noSigma, Nothing, 2},
        {"other bb of a ratio", of(OtherBb, 0, -1), normalized, Nothing, None},
        {"ratio alone", of(NormalizedSignal, 0, -1), normalized, Nothing, 4},
        {"ratio alone calibrated", of(NormalizedSignal, 0, -1), sigma, Nothing, None},
        {"visibility", of(Visibility, 0, -1), sigma, Nothing, visibility},
        {"visibility without K", of(Visibility, 0, -1), sigma, NoK, Gap},
        {"visibility of a ratio", of(Visibility, 0, -1), normalized, Nothing, None},
        {"attenuation", of(Attenuation, 3, -1), normalized, Invalid, 3.03},
        {"checked attenuation", of(Attenuation, 0, 0), sigma, Invalid, Gap},
        {"absorption", of(Absorption, 0, 0), noSigma, Nothing, 5},
        {"absorption of no transmission", of(Absorption, 0, 0), sigma, Invalid, Gap},
        {"K", of(K, 0, 0), normalized, Nothing, 0.25},
        {"position", of(Position, 0, -1), sigma, Nothing, None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so a change made for one does not reach the next.
        Samples values;
        // Clears every flag, which matters only to a series that names one: bb of channel 2
        // becomes a gap, while bb with flag -1 still gives 2.
        if (c.change == Invalid)
            values.sample.ChannelValid.fill(false);
        if (c.change == NoSignal)
            values.raw.Signal.fill(0);
        // K is made NaN, which must come out as a gap and not as a visibility of NaN.
        if (c.change == NoK)
            values.sample.K = std::nanf("");
        // A series that takes no value in the view ends here; a gap differs in that the series
        // does take a value but this sample has none.
        if (c.expected == None) {
            EXPECT_FALSE(TakesValue(c.series, c.view));
            continue;
        }
        EXPECT_TRUE(TakesValue(c.series, c.view));
        const std::optional<double> value = SeriesValue(c.series, values.sample, values.raw, c.view);
        if (c.expected == Gap) {
            EXPECT_FALSE(value.has_value());
        } else {
            ASSERT_TRUE(value.has_value());
            // Several fields are floats, so 4 + 0.02f is not exactly 4.02 as a double. The
            // tolerance is still far below the hundredth that separates two channels.
            EXPECT_NEAR(*value, c.expected, 1e-6);
        }
    }
    CurrentTuroSettings = turo;
}

TEST(PlotSeriesValuesTest, TheVisibilityViewSwapsTheBbAndTheVisibilitySeries)
{
    const PlotLayout& layout = PlotLayoutOf(DeviceACorvo);
    std::vector<std::pair<PlotValue, int>> placed;
    for (const PlotSeries& series : layout.Series()) {
        if (series.group == 1)
            placed.emplace_back(series.value, SeriesNumber(series, {false, false, true}));
    }
    // Bb and Visibility trade the numbers 1 and 3, while OtherBb keeps 2. The list stays in layout
    // order because only the numbers depend on the view.
    EXPECT_EQ(placed, (std::vector<std::pair<PlotValue, int>>{
                          {PlotValue::Bb, 3}, {PlotValue::OtherBb, 2}, {PlotValue::Visibility, 1}}));
}

} // namespace
