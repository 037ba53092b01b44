// Automatic channel colours: the spectrum colour of a wavelength, darkened
// for each earlier channel of the same colour, and the user's colours.

#include "chart/ChannelColors.h"
#include "ChartWindowFixture.h"

#include <QColor>

namespace {

// Colours here are numbers with red in the low byte, green in the middle and blue in the high
// byte, so 0xFFA900 is blue 255, green 169, red 0. The single-byte results from 750 nm up are
// therefore pure red, fading to black at 808.
TEST(WavelengthToColorTest, GivesTheSpectrumColourFadingAtBothEnds)
{
    struct Case {
        float nm;
        int32_t color;
    };
    const Case cases[] = {
        {0, 0},                 // no wavelength: black
        {366, 0},               // below the ramp
        {375, 73 + 73 * 65536}, // violet, faint
        {440, 0xFF0000},        // band limit: the later band
        {470, 0xFFA900},        // green 169, blue 255
        {510, 0x00FF00},
        {580, 0x00FFFF},
        {650, 0x0000FF},
        {700, 0x0000FF},
        {750, 160},
        {780, 97},
        {807, 28},
        {808, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WavelengthToColor(c.nm, 0.8f), c.color) << c.nm << " nm";
}

TEST(ScaleColorTest, ScalesEachByteRoundingHalvesToEven)
{
    EXPECT_EQ(ScaleColor(0xFFA900, 0.7f), 0xB27600);
    EXPECT_EQ(ScaleColor(0xB27600, 0.7f), 0x7D5300);
    // 1.5 -> 2 and 2.5 -> 2 in the red, green and blue bytes alike.
    EXPECT_EQ(ScaleColor(0x050305, 0.5f), 0x020202);
    EXPECT_EQ(ScaleColor(0xFFFFFF, 1.0f), 0xFFFFFF);
}

TEST(ColorValueTest, ConvertsBetweenNumbersAndColours)
{
    EXPECT_EQ(ColorFromValue(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromValue(0xFFA900), QColor(0, 169, 255));
    EXPECT_EQ(ColorValue(QColor(0, 169, 255)), 0xFFA900);
    // A number that is no colour, be it the automatic marker or a value above 24 bits, becomes an
    // invalid QColor rather than some wrapped colour.
    EXPECT_FALSE(ColorFromValue(AutoColorMarker).isValid());
    EXPECT_FALSE(ColorFromValue(0x1000000).isValid());
}

using ChannelColorsTest = ChartWindowFixture;

TEST_F(ChannelColorsTest, WavelengthComesFromTheNameElseTheCalibration)
{
    struct Case {
        const char* name;
        int16_t lambda;
        int16_t expected;
    };
    // A number in the name wins over the calibration (bb532 beats 650), but it has to be above 300
    // and fit an int16_t: "300 nm" and "70000 nm" fall back to lambda, while 301 is taken. The
    // limit holds for lambda too, so 300 with an empty name gives 0. Halves round to even: 470.5
    // to 470, 471.5 to 472.
    const Case cases[] = {
        {"470 nm", 0, 470},   {"bb532", 650, 532}, {"Channel", 0, 0},    {"Channel", 650, 650},
        {"300 nm", 532, 532}, {"301", 0, 301},     {"", 300, 0},         {"70000 nm", 470, 470},
        {"1e999", 470, 470},  {"-470", 0, 0},      {"470.5 nm", 0, 470}, {"471.5 nm", 0, 472},
    };
    for (const Case& c : cases) {
        SetChannel(2, QString::fromLatin1(c.name), c.lambda);
        EXPECT_EQ(ChannelWavelength(Window(0), 2), c.expected) << c.name << " / " << c.lambda;
    }
}

TEST_F(ChannelColorsTest, AWindowWithoutCalibrationGetsAnEmptyOne)
{
    Legend().SetChannelText(0, "Channel");
    EXPECT_EQ(ChannelWavelength(Window(0), 0), 0);
    // Checked after the wavelength was asked for, since the lookup has to cope with a window that
    // had no calibration and leave an empty one behind.
    EXPECT_TRUE(InstInfo(0).Calibration);
    EXPECT_EQ(AutoChannelColor(Window(0), 0), 0);
}

TEST_F(ChannelColorsTest, ChannelsOfTheSameColourAreDarkenedInTurn)
{
    struct Case {
        std::vector<int16_t> wavelengths;
        int32_t lastColor;
    };
    const Case cases[] = {
        {{470}, 0xFFA900},           {{470, 470}, 0xB27600},
        {{470, 470, 470}, 0x7D5300}, // compared with both earlier ones in turn
        {{470, 650, 470}, 0xB27600}, {{650, 470, 470}, 0xB27600},
        {{700, 650}, 0x0000B2}, // two wavelengths, one colour
    };
    // The cases share one window, so names from a longer case stay in later rows. In the last case
    // channel 2 still reads 470 nm, which must not matter because channel 1 is compared with
    // earlier channels, here channel 0.
    for (const Case& c : cases) {
        for (std::size_t k = 0; k < c.wavelengths.size(); ++k)
            SetChannel(int(k), QString::number(c.wavelengths[k]) + " nm", 0);
        EXPECT_EQ(AutoChannelColor(Window(0), int(c.wavelengths.size()) - 1), c.lastColor)
            << "channels " << c.wavelengths.size() << ", first " << c.wavelengths[0];
    }
}

TEST_F(ChannelColorsTest, ColoursTheChannelsStylesInBothGroupsAndItsButton)
{
    Layout(4, 3);
    SetChannel(1, "470 nm", 0);
    SetChannelColor(Window(0), 1, AutoColorMarker);
    for (int g : {1, 2}) {
        // Channels count from 0 and series from 1, so channel 1 is drawn by series 2.
        EXPECT_EQ(Chart().Group(g).Style(2).lineColor, QColor(0, 169, 255)) << g;
        EXPECT_EQ(Chart().Group(g).Style(2).symbolColor, QColor(0, 169, 255)) << g;
    }
    EXPECT_EQ(Legend().ButtonColor(1), QColor(0, 169, 255));
    EXPECT_TRUE(Window(0).Plot.AutoColor[1]);

    // An explicit colour also clears the AutoColor flag, and that flag decides whether a later
    // refresh may recolour the channel.
    SetChannelColor(Window(0), 1, 0x00FF00);
    EXPECT_EQ(Chart().Group(1).Style(2).lineColor, QColor(0, 255, 0));
    EXPECT_EQ(Legend().ButtonColor(1), QColor(0, 255, 0));
    EXPECT_FALSE(Window(0).Plot.AutoColor[1]);
}

TEST_F(ChannelColorsTest, RefreshFollowsNewNamesAndKeepsTheUsersColours)
{
    Layout(4, 0);
    SetChannel(0, "470 nm", 0);
    SetChannel(1, "650 nm", 0);
    SetChannelColor(Window(0), 0, AutoColorMarker);
    SetChannelColor(Window(0), 1, 0x00FF00);

    Legend().SetChannelText(0, "650 nm");
    Legend().SetChannelText(1, "470 nm");
    // Cleared beforehand so that the last check shows the refresh does not leave the chart
    // batched.
    Chart().SetIsBatched(false);
    RefreshAutoColors(Window(0));

    EXPECT_EQ(Legend().ButtonColor(0), QColor(255, 0, 0));
    EXPECT_EQ(Chart().Group(1).Style(1).lineColor, QColor(255, 0, 0));
    EXPECT_EQ(Legend().ButtonColor(1), QColor(0, 255, 0)); // the user's
    EXPECT_FALSE(Chart().IsBatched());
}

TEST_F(ChannelColorsTest, AChannelOutsideTheLegendIsRefused)
{
    EXPECT_THROW(SetChannelColor(Window(0), 12, 0), std::out_of_range);
    EXPECT_THROW(AutoChannelColor(Window(0), -1), std::out_of_range);
    // Channel 0 is valid in window 0, so here it is the window index that is refused.
    EXPECT_THROW(SetChannelColor(Window(6), 0, 0), std::out_of_range);
}

} // namespace
