// The stored graph defaults applied to a window's chart, and the readers of
// their hand-editable values.

#include "chart/GraphDefaults.h"
#include "ChartWindowFixture.h"
#include "chart/ChannelColors.h"
#include "chart/GraphDefaultsValues.h"

#include <cmath>
#include <functional>

namespace {

// Reading starts at the front of the text and stops at the first character that cannot continue
// the number, so "1.5.3" gives 1.5 and "2e" gives 2. Text with no leading number, even empty text,
// reads as 0 rather than as a failure. A magnitude too large for a double (1e999) gives nullopt,
// while one too small (1e-999) gives 0.
TEST(GraphDefaultsValuesTest, ReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"", 0.0},
        {"abc", 0.0},
        {" 12", 12.0},
        {"-.5x", -0.5},
        {"1.5.3", 1.5},
        {"2e2", 200.0},
        {"2e", 2.0},
        {"1 2", 1.0},
        {"+7", 7.0},
        {"1e999", std::nullopt},
        {"-1e999", std::nullopt},
        {"1e-999", 0.0},
        {"1,5", 1.0},
    };
    // The text is streamed after the check because a failure inside the loop would otherwise not
    // tell which case it belongs to.
    for (const Case& c : cases)
        EXPECT_EQ(ReadLeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Unlike the plain number reader, these two give nullopt for text such as "red" or "yes", which
// lets the caller keep its default instead of taking a 0 as black or false.
TEST(GraphDefaultsValuesTest, ReadsColourNumbersAndFlags)
{
    struct ColorCase {
        const char* text;
        std::optional<int32_t> value;
    };
    // The marker appears in two spellings of the same 32 bits: 0x8000000F read as a signed number
    // is -2147483648 + 15 = -2147483633. Nine hexadecimal digits do not fit in 32 bits, and
    // 3000000000 is above the signed maximum of 2147483647, so both give nullopt rather than a
    // wrapped colour.
    const ColorCase colors[] = {
        {"255", 255},
        {" -2147483633 ", AutoColorMarker},
        {"&H8000000F", AutoColorMarker},
        {"&hffffff", 0xFFFFFF},
        {"&H", std::nullopt},
        {"&H123456789", std::nullopt},
        {"&HXYZ", std::nullopt},
        {"red", std::nullopt},
        {"3000000000", std::nullopt},
        {"2.5", 2},
    };
    for (const ColorCase& c : colors)
        EXPECT_EQ(ReadColorNumber(QString::fromLatin1(c.text)), c.value) << c.text;

    struct FlagCase {
        const char* text;
        std::optional<bool> value;
    };
    // The words are matched in any letter case; otherwise a number counts as true when it is not
    // zero, so "-1" and "2" both do. Empty text is no flag at all, although the number reader
    // takes it as 0.
    const FlagCase flags[] = {
        {"True", true}, {"fALSE", false},      {"0", false},       {"-1", true},
        {"2", true},    {"yes", std::nullopt}, {"", std::nullopt},
    };
    for (const FlagCase& c : flags)
        EXPECT_EQ(ReadFlag(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(GraphDefaultsValuesTest, ReadsRegionalColourNumbersUnderADecimalComma)
{
    // The guard object has to live until the end of the test, so that both reads below run under
    // the comma locale.
    ScopedLocale comma(DecimalCommaLocale());
    EXPECT_EQ(ReadColorNumber("2,5"), 2);
    // Here the comma has to count as the decimal sign: 0,5 is then 0.5, which is not zero and so
    // true. Stopping at the comma would leave 0 and give false. It also shows that the value is
    // not rounded before the test for zero.
    EXPECT_EQ(ReadFlag("0,5"), true);
}

using GraphDefaultsTest = ChartWindowFixture;

// Writes one setting as text, the way a hand-edited value would arrive. It has to run before
// ApplyGraphDefaults or LoadChannelColors, which read the section when called.
void Store(const char* key, const char* value)
{
    SaveSetting(GraphDefaultsSection, QString::fromLatin1(key), QString::fromLatin1(value));
}

// The fixture's SetUp has emptied the settings, so each value checked here is the fallback for a
// missing key.
TEST_F(GraphDefaultsTest, WithoutStoredDefaultsTheChartTakesTheBuiltInLook)
{
    // Group 2 gets no series at all, yet its styles 1 to 8 are expected to take the defaults like
    // those of group 1.
    Layout(11, 0);
    // The calibration wavelength is 0, which leaves the channel's name as the source of the 470
    // that the automatic colour is made from.
    SetChannel(0, "470 nm", 0);
    ApplyGraphDefaults(Window(0));

    const ChartControl& chart = Chart();
    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y}) {
        EXPECT_EQ(chart.Axis(id).GridPattern(), ChartLinePattern::Solid);
        EXPECT_EQ(chart.Axis(id).GridColor(), QColor(Qt::black));
    }
    EXPECT_EQ(chart.PlotAreaColor(), QColor(Qt::white));
    EXPECT_EQ(chart.BackgroundColor(), QColor(Qt::white));
    for (int g : {1, 2}) {
        for (int style = 1; style <= 8; ++style) {
            const ChartStyle look = chart.Group(g).Style(style);
            EXPECT_EQ(look.linePattern, ChartLinePattern::Solid);
            EXPECT_EQ(look.lineWidth, 1);
            EXPECT_EQ(look.symbolShape, ChartSymbolShape::Circle);
            EXPECT_EQ(look.symbolSize, 1);
        }
    }
    const PlotState& plot = Window(0).Plot;
    for (int channel = 0; channel < 8; ++channel)
        EXPECT_TRUE(plot.AutoColor[std::size_t(channel)]) << channel;
    // Channels count from 0 and styles from 1, so channel 0 is drawn with style 1. Trace and
    // legend button have to show the same colour.
    EXPECT_EQ(chart.Group(1).Style(1).lineColor, QColor(0, 169, 255));
    EXPECT_EQ(Legend().ButtonColor(0), QColor(0, 169, 255));

    EXPECT_EQ(chart.Axis(ChartAxisId::Y).Min().Value(), 0);
    EXPECT_EQ(chart.Axis(ChartAxisId::Y).Max().Value(), .01);
    EXPECT_EQ(chart.Axis(ChartAxisId::Y2).Min().Value(), 0);
    EXPECT_EQ(chart.Axis(ChartAxisId::Y2).Max().Value(), .1);
    EXPECT_EQ(chart.Axis(ChartAxisId::X).Min().Value(), 0);
    EXPECT_EQ(chart.Axis(ChartAxisId::X).Max().Value(), 100);
    // The axis bounds are fixed numbers even though the window's own flags below say automatic.
    // The flags take effect when ApplyAutoScale runs; the chart's automatic mode stays off.
    for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y, ChartAxisId::Y2}) {
        EXPECT_FALSE(chart.Axis(id).Min().IsAutomatic());
        EXPECT_FALSE(chart.Axis(id).Max().IsAutomatic());
    }
    EXPECT_TRUE(plot.AutoDataMin && plot.AutoDataMax && plot.AutoDataMin2 && plot.AutoDataMax2 &&
                plot.AutoDepthMin && plot.AutoDepthMax && plot.AutoTimeMin && plot.AutoTimeMax);
    // The remembered bounds start equal to the bounds shown, so they hold usable values before the
    // first zoom or autoscale.
    EXPECT_EQ(plot.LastDataMax, .01);
    EXPECT_EQ(plot.LastDataMax2, .1);
    EXPECT_EQ(plot.DepthMax, 100);
    EXPECT_EQ(plot.LastTimeMax, 100);
}

// One set of stored texts and the condition that chart and plot state must meet once the defaults
// are applied. The condition is a function because the cases look at quite different properties.
struct StoredCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> stored;
    std::function<bool(const ChartControl&, const PlotState&)> holds;
};

TEST_F(GraphDefaultsTest, StoredAndHandEditedValuesGiveTheirLookOrTheDefault)
{
    using P = ChartLinePattern;
    // Each of these helpers returns a closure that outlives the call that made it, so the expected
    // values are captured by copy.
    auto grid = [](P pattern) {
        return [pattern](const ChartControl& c, const PlotState&) {
            return c.Axis(ChartAxisId::X).GridPattern() == pattern &&
                   c.Axis(ChartAxisId::Y).GridPattern() == pattern;
        };
    };
    // Holds when styles 1 to 8 of both groups have this look, since the size settings carry no
    // channel number.
    auto style = [](int width, P line, int size, ChartSymbolShape shape) {
        return [=](const ChartControl& c, const PlotState&) {
            for (int g : {1, 2}) {
                for (int s = 1; s <= 8; ++s) {
                    const ChartStyle look = c.Group(g).Style(s);
                    if (look.lineWidth != width || look.linePattern != line || look.symbolSize != size ||
                        look.symbolShape != shape)
                        return false;
                }
            }
            return true;
        };
    };
    // "Marker 0" reaches style 1 in both groups. Style 2 must still be a circle, which shows that
    // the key's number selects one channel.
    auto shape0 = [](ChartSymbolShape shape) {
        return [shape](const ChartControl& c, const PlotState&) {
            return c.Group(1).Style(1).symbolShape == shape && c.Group(2).Style(1).symbolShape == shape &&
                   c.Group(1).Style(2).symbolShape == ChartSymbolShape::Circle;
        };
    };
    auto color0 = [](bool automatic, QColor color) {
        return [=](const ChartControl& c, const PlotState& p) {
            return p.AutoColor[0] == automatic && c.Group(1).Style(1).lineColor == color;
        };
    };
    const QColor autoBlue(0, 169, 255);
    using S = ChartSymbolShape;
    // Sizes round halves to even: 2.5 gives 2 and 3.5 gives 4. A size beyond 16 bits, 70000, falls
    // back to the default 1, while 500 fits and is then limited to 100, and -3 becomes 0. A grid
    // style is not rounded: 1.5 matches neither 1 nor 2 and stays solid. Marker names must match
    // exactly, in case and blanks. A colour has red in its lowest byte, so 255 is red and &HFF00
    // green.
    const StoredCase cases[] = {
        {"grid off", {{"GridOn", "0"}, {"GridStyle", "1"}}, grid(P::None)},
        {"grid dashed", {{"GridStyle", "1"}}, grid(P::Dashed)},
        {"grid dotted", {{"GridStyle", "2"}}, grid(P::Dotted)},
        {"grid style 1.5", {{"GridStyle", "1.5"}}, grid(P::Solid)},
        {"grid style 3", {{"GridStyle", "3"}}, grid(P::Solid)},
        {"no lines", {{"LineSize", "0"}}, style(0, P::None, 1, S::Circle)},
        {"line size halves to even",
         {{"LineSize", "2.5"}, {"MarkerSize", "3.5"}},
         style(2, P::Solid, 4, S::Circle)},
        {"line size too large for 16 bits", {{"LineSize", "70000"}}, style(1, P::Solid, 1, S::Circle)},
        {"line size not finite", {{"LineSize", "1e999"}}, style(1, P::Solid, 1, S::Circle)},
        {"line size beyond the chart",
         {{"LineSize", "500"}, {"MarkerSize", "-3"}},
         style(100, P::Solid, 0, S::Circle)},
        {"marker in lower case", {{"Marker 0", "square"}}, shape0(S::Circle)},
        {"marker with a trailing blank", {{"Marker 0", "Square "}}, shape0(S::Circle)},
        {"square", {{"Marker 0", "Square"}}, shape0(S::Square)},
        {"triangle", {{"Marker 0", "Triangle"}}, shape0(S::Triangle)},
        {"cross", {{"Marker 0", "Cross"}}, shape0(S::Cross)},
        {"automatic marker", {{"DataColor 0", "-2147483633"}}, color0(true, autoBlue)},
        {"automatic marker in hexadecimal", {{"DataColor 0", "&H8000000F"}}, color0(true, autoBlue)},
        {"fixed colour", {{"DataColor 0", "255"}}, color0(false, QColor(255, 0, 0))},
        {"fixed colour in hexadecimal", {{"DataColor 0", "&HFF00"}}, color0(false, QColor(0, 255, 0))},
        {"colour that is no number", {{"DataColor 0", "blue"}}, color0(true, autoBlue)},
        {"colour beyond RGB", {{"DataColor 0", "&H1000000"}}, color0(true, autoBlue)},
        {"plot area colour",
         {{"GraphColor", "65280"}, {"GraphExtColor", "bad"}, {"GridColor", "&HFF"}},
         [](const ChartControl& c, const PlotState&) {
             // 65280 is &HFF00, hence green. The unreadable "bad" leaves the background at its
             // default white without disturbing the colours stored beside it.
             return c.PlotAreaColor() == QColor(0, 255, 0) && c.BackgroundColor() == QColor(Qt::white) &&
                    c.Axis(ChartAxisId::Y).GridColor() == QColor(255, 0, 0);
         }},
        {"automatic flags",
         {{"AutoDataMin", "False"},
          {"AutoDataMax2", "0"},
          {"AutoTimeMax", "maybe"},
          {"AutoDepthMin", "tRUE"}},
         [](const ChartControl&, const PlotState& p) {
             // "maybe" is no flag, so AutoTimeMax keeps its default of true, as does AutoDataMax,
             // which has no stored value.
             return !p.AutoDataMin && p.AutoDataMax && !p.AutoDataMax2 && p.AutoTimeMax && p.AutoDepthMin;
         }},
        {"fixed Y ranges",
         {{"DataMin", "-1"}, {"DataMax", "5"}, {"DataMin2", "2"}, {"DataMax2", "1e999"}},
         [](const ChartControl& c, const PlotState& p) {
             // DataMax2 overflows and falls back to .1 while its partner DataMin2 is still taken.
             // The remembered bounds follow the values really used, not the stored text.
             return c.Axis(ChartAxisId::Y).Min().Value() == -1 && c.Axis(ChartAxisId::Y).Max().Value() == 5 &&
                    c.Axis(ChartAxisId::Y2).Min().Value() == 2 &&
                    c.Axis(ChartAxisId::Y2).Max().Value() == .1 && p.LastDataMin == -1 &&
                    p.LastDataMax2 == .1;
         }},
    };
    for (const StoredCase& c : cases) {
        // The cases share one chart and one store; without this, a key from an earlier case would
        // still apply in the next.
        ClearAllSettings();
        for (const auto& [key, value] : c.stored)
            Store(key, value);
        Layout(3, 3);
        SetChannel(0, "470 nm", 0);
        ApplyGraphDefaults(Window(0));
        EXPECT_TRUE(c.holds(Chart(), Window(0).Plot)) << c.what;
    }
}

// "Apply Default Properties" on a Corvo window whose bb box is cleared: the
// trace stays hidden and comes back, ticked, with the defaults' look, which
// the defaults applied again then keep.
TEST_F(GraphDefaultsTest, ACorvoBbTraceHiddenByItsBoxStaysHidden)
{
    // Both sizes differ from the built-in 1, so a trace that takes the stored defaults can be told
    // from one that does not.
    Store("MarkerSize", "4");
    Store("LineSize", "2");
    SetDeviceType(DeviceCCorvo);
    Layout(2, 2);
    Legend().SetChecked(0, false);
    // The command is given just the channel, not a state, so the box has to be set first.
    ChannelOnOffCommand(Window(0), 0);
    ApplyGraphDefaults(Window(0));
    // A hidden trace is one with symbol size 0 and no line pattern; the defaults must not
    // overwrite either while the box is cleared.
    EXPECT_EQ(Chart().Group(1).Style(1).symbolSize, 0);
    EXPECT_EQ(Chart().Group(1).Style(1).linePattern, ChartLinePattern::None);
    EXPECT_EQ(Chart().Group(1).Style(2).symbolSize, 4) << "the other traces take the defaults";

    Legend().SetChecked(0, true);
    ChannelOnOffCommand(Window(0), 0);
    // These values were applied while the trace was hidden, so they must have been kept aside for
    // it: showing it gives 4 and 2, not the look from before the defaults.
    EXPECT_EQ(Chart().Group(1).Style(1).symbolSize, 4);
    EXPECT_EQ(Chart().Group(1).Style(1).linePattern, ChartLinePattern::Solid);
    EXPECT_EQ(Chart().Group(1).Style(1).lineWidth, 2);

    ApplyGraphDefaults(Window(0));
    EXPECT_EQ(Chart().Group(1).Style(1).symbolSize, 4) << "a trace shown again is not hidden again";
    EXPECT_EQ(Chart().Group(1).Style(1).linePattern, ChartLinePattern::Solid);
}

// The ranges of depth and time are stored side by side and the mode picks the one shown. With
// neither mode set, X takes the time range.
TEST_F(GraphDefaultsTest, TheXAxisTakesTheRangeOfThePlotMode)
{
    Store("DepthMin", "5");
    Store("DepthMax", "50");
    Store("TimeMin", "1");
    Store("TimeMax", "30");
    struct Mode {
        const char* what;
        bool vsDepth;
        bool vsTime;
        double min;
        double max;
    };
    const Mode modes[] = {
        {"depth", true, false, 5, 50}, {"time", false, true, 1, 30}, {"neither", false, false, 1, 30}};
    for (const Mode& m : modes) {
        Window(0).Plot.VsDepth = m.vsDepth;
        Window(0).Plot.VsTime = m.vsTime;
        ApplyGraphDefaults(Window(0));
        EXPECT_EQ(Chart().Axis(ChartAxisId::X).Min().Value(), m.min) << m.what;
        EXPECT_EQ(Chart().Axis(ChartAxisId::X).Max().Value(), m.max) << m.what;
        // Both remembered ranges are filled whatever the mode, so that a later switch of mode
        // finds its own range.
        EXPECT_EQ(Window(0).Plot.LastDepthMin, 5) << m.what;
        EXPECT_EQ(Window(0).Plot.LastTimeMax, 30) << m.what;
    }
}

TEST_F(GraphDefaultsTest, StoredColoursColourTheButtonsOnly)
{
    // Key 1 belongs to channel 1, which is button 1 in the legend but style 2 in the chart.
    Store("DataColor 1", "&HFF");
    SetChannel(0, "650 nm", 0);
    Chart().Group(1).SetNumSeries(3);
    // Taken before the call, because loading the colours must leave the trace's style exactly as
    // it was.
    const ChartStyle before = Chart().Group(1).Style(2);
    LoadChannelColors(Window(0));
    EXPECT_EQ(Legend().ButtonColor(0), QColor(255, 0, 0)); // automatic: 650 nm
    EXPECT_EQ(Legend().ButtonColor(1), QColor(255, 0, 0)); // stored
    EXPECT_EQ(Chart().Group(1).Style(2), before);
    // Channel 8 lies past the channels 0 to 7, and its button colour stays an invalid QColor
    // rather than black.
    EXPECT_FALSE(Legend().ButtonColor(8).isValid());
}

TEST_F(GraphDefaultsTest, KeepsTheBatchedFlagAndRefusesASlotOutsideTheWindows)
{
    // Both states are tried, since code that simply ended with the flag off, or on, would pass
    // with one of them.
    for (bool batched : {false, true}) {
        Chart().SetIsBatched(batched);
        ApplyGraphDefaults(Window(0));
        EXPECT_EQ(Chart().IsBatched(), batched);
    }
    // One slot number lies above the range and one below it; a negative number must be refused
    // too, not turned into a large index.
    EXPECT_THROW(ApplyGraphDefaults(Window(6)), std::out_of_range);
    EXPECT_THROW(ApplyGraphDefaults(Window(-1)), std::out_of_range);
}

} // namespace
