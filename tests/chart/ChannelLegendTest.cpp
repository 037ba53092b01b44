// The legend panel's rows: names that label the series, and the on/off
// boxes applied to the chart by sensor family.

#include "chart/ChannelLegend.h"
#include "ChartWindowFixture.h"

#include <QSignalSpy>

namespace {

using ChannelLegendTest = ChartWindowFixture;

// Row 1 labels series 2, as rows count from 0 and series from 1. The spy is attached after the
// layout, so signals sent while laying out are not counted, and the one expected signal carries
// the row as its first argument.
TEST_F(ChannelLegendTest, ANameLabelsTheChannelsSeriesInBothGroups)
{
    Layout(4, 2);
    QSignalSpy changed(&Legend(), &ChannelLegend::RowChanged);
    Legend().SetChannelText(1, "532 nm");
    EXPECT_EQ(Chart().Group(1).Label(2), "532 nm");
    EXPECT_EQ(Chart().Group(2).Label(2), "532 nm");
    EXPECT_EQ(Chart().Group(1).Label(1), "");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    Legend().SetChannelText(1, "532 nm"); // unchanged: no signal
    EXPECT_EQ(changed.count(), 1);
}

// Row 0 is usable before any sensor is laid out, while row 1 is disabled. A row outside the panel
// throws instead of reading as unticked.
TEST_F(ChannelLegendTest, ANewPanelShowsRowZeroTicked)
{
    EXPECT_TRUE(Legend().IsRowEnabled(0));
    EXPECT_TRUE(Legend().IsChecked(0));
    EXPECT_FALSE(Legend().IsRowEnabled(1));
    EXPECT_THROW(Legend().IsChecked(12), std::out_of_range);
}

// One click on a row's box for one sensor model, with the display states expected in both groups
// afterwards.
struct OnOffCase {
    const char* what;
    DeviceType type;
    int row;
    bool checked;
    // Display states of series 1..3 of group 1, then of group 2 (1 shown, 3
    // excluded), after the command on a chart whose series were all shown.
    std::array<int, 3> group1;
    std::array<int, 3> group2;
};

TEST_F(ChannelLegendTest, TheBoxShowsOrExcludesTheChannelsSeries)
{
    // Row r normally governs series r + 1 in both groups. Row 0 of a Corvo is the exception: its
    // display states stay as they were, because that trace is hidden through its style, as a later
    // test shows.
    const OnOffCase cases[] = {
        {"Lumivane off", DeviceLumivane6, 1, false, {1, 3, 1}, {1, 3, 1}},
        {"Lumivane on", DeviceLumivane6, 1, true, {1, 1, 1}, {1, 1, 1}},
        {"Nerio off", DeviceNerio4, 0, false, {3, 1, 1}, {3, 1, 1}},
        {"c-Corvo row 0 off", DeviceCCorvo, 0, false, {1, 1, 1}, {1, 1, 1}},
        {"c-Corvo row 1 off", DeviceCCorvo, 1, false, {1, 3, 1}, {1, 3, 1}},
        {"a-Corvo row 2 off", DeviceACorvo, 2, false, {1, 1, 3}, {1, 1, 3}},
    };
    for (const OnOffCase& c : cases) {
        SetDeviceType(c.type);
        Layout(3, 3);
        // Puts the series back to shown, so that an exclusion left by the case before cannot pass
        // for a result of this one.
        for (int g : {1, 2}) {
            for (int s = 1; s <= 3; ++s)
                Chart().Group(g).SetDisplayState(s, ChartDisplay::Show);
        }
        // The command takes no state of its own but reads the box, so the box has to be set first.
        Legend().SetChecked(c.row, c.checked);
        ChannelOnOffCommand(Window(0), c.row);
        for (int s = 1; s <= 3; ++s) {
            EXPECT_EQ(int(Chart().Group(1).DisplayState(s)), c.group1[std::size_t(s - 1)])
                << c.what << ", group 1 series " << s;
            EXPECT_EQ(int(Chart().Group(2).DisplayState(s)), c.group2[std::size_t(s - 1)])
                << c.what << ", group 2 series " << s;
        }
    }
}

// Switching on is not the mirror of switching off for these rows. Off excludes the series in both
// groups, whereas on brings back group 2 and leaves group 1 excluded, so both groups start
// excluded here to make the difference visible.
TEST_F(ChannelLegendTest, CorvoRowsOneAndTwoShowOnlyTheY2Traces)
{
    SetDeviceType(DeviceACorvo);
    Layout(3, 3);
    for (int g : {1, 2}) {
        for (int s = 2; s <= 3; ++s)
            Chart().Group(g).SetDisplayState(s, ChartDisplay::Exclude);
    }
    for (int row : {1, 2}) {
        Legend().SetChecked(row, true);
        ChannelOnOffCommand(Window(0), row);
    }
    EXPECT_EQ(Chart().Group(1).DisplayState(2), ChartDisplay::Exclude);
    EXPECT_EQ(Chart().Group(1).DisplayState(3), ChartDisplay::Exclude);
    EXPECT_EQ(Chart().Group(2).DisplayState(2), ChartDisplay::Show);
    EXPECT_EQ(Chart().Group(2).DisplayState(3), ChartDisplay::Show);
}

TEST_F(ChannelLegendTest, CorvoRowZeroHidesTheBbTraceByItsStyleAndBringsItBack)
{
    SetDeviceType(DeviceCCorvo);
    Layout(2, 2);
    Chart().Group(1).SetDisplayState(2, ChartDisplay::Exclude);
    Chart().Group(2).SetDisplayState(1, ChartDisplay::Exclude);
    // The look is given to series 1 of group 2 alone, yet it is expected on series 1 of group 1
    // once the box is ticked again. Hiding overwrites group 1's symbol size and line pattern, so
    // the other group serves as the source for restoring them.
    Chart().Group(2).SetSymbolSize(1, 4);
    Chart().Group(2).SetLinePattern(1, ChartLinePattern::Dotted);
    Chart().Group(2).SetLineWidth(1, 3);

    Legend().SetChecked(0, false);
    ChannelOnOffCommand(Window(0), 0);
    EXPECT_EQ(Chart().Group(1).Style(1).symbolSize, 0);
    EXPECT_EQ(Chart().Group(1).Style(1).linePattern, ChartLinePattern::None);
    // In the order group 1 series 1 and 2, then group 2 series 1 and 2. The mix of shown and
    // excluded would expose a command that touched the display states.
    const std::array<ChartDisplay, 4> unchanged{ChartDisplay::Show, ChartDisplay::Exclude,
                                                ChartDisplay::Exclude, ChartDisplay::Show};
    const std::array<ChartDisplay, 4> states{
        Chart().Group(1).DisplayState(1), Chart().Group(1).DisplayState(2), Chart().Group(2).DisplayState(1),
        Chart().Group(2).DisplayState(2)};
    EXPECT_EQ(states, unchanged);

    Legend().SetChecked(0, true);
    ChannelOnOffCommand(Window(0), 0);
    EXPECT_EQ(Chart().Group(1).Style(1).symbolSize, 4);
    EXPECT_EQ(Chart().Group(1).Style(1).linePattern, ChartLinePattern::Dotted);
    EXPECT_EQ(Chart().Group(1).Style(1).lineWidth, 3);
}

// Tried with both values, since a command that simply ended the batch would pass with false and
// break a caller that is still batching with true.
TEST_F(ChannelLegendTest, TheCommandKeepsTheBatchedFlagItFound)
{
    Layout(2, 0);
    for (bool batched : {false, true}) {
        Chart().SetIsBatched(batched);
        ChannelOnOffCommand(Window(0), 0);
        EXPECT_EQ(Chart().IsBatched(), batched);
    }
}

} // namespace
