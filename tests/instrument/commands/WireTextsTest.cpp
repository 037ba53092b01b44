// The texts sent outside the named commands, for each family.

#include "instrument/commands/WireTexts.h"
#include "instrument/commands/SamplingCommandTexts.h"
#include "support/DeviceTypePrinting.h"
#include "support/TestEnvironment.h"
#include "util/InstUtils.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Compares the command texts built for the sensors, character for character, with what each device
// type or setting should give. The wire texts run through a table with one row per text and one
// column per family, while the sampling lines are built from settings structs that a test changes
// between checks. No port or window takes part, so the tests need no set order.
struct FamilyText {
    const char* what;
    std::function<QString(DeviceType)> text;
    const char* lumivane6;
    const char* lumivane2;
    const char* corvo;
    const char* nerio;
    // Expected for both DeviceUnknown and DeviceUnmatched; in any column an empty string means
    // that the family gets no text.
    const char* noModel;
};

TEST(WireTextsTest, EachFamilyGetsItsOwnTextOrNone)
{
    // Lambdas fit functions with other parameters to the one signature, fixing the extra
    // arguments. In the gain row, channel 2 and gain 4 give "gain,3,4": the channel goes out one
    // higher, and the Corvo's "gain4" leaves it out.
    const FamilyText cases[] = {
        {"probe", [](DeviceType) { return ProbeText(false); }, "\r\rID\r", "\r\rID\r", "\r\rID\r", "\r\rID\r",
         "\r\rID\r"},
        {"probe again", [](DeviceType) { return ProbeText(true); }, "STOP\rID\r", "STOP\rID\r", "STOP\rID\r",
         "STOP\rID\r", "STOP\rID\r"},
        {"stop", [](DeviceType) { return StopText(); }, "STOP\r", "STOP\r", "STOP\r", "STOP\r", "STOP\r"},
        {"power on", PowerOnStopText, "POWER,1\rSTOP\r", "POWER,1\rSTOP\r", "POWER,1\rSTOP\r", "", ""},
        {"auto gain off", AutoGainOffText, "again,0,0\r", "again,0,0\r", "", "", ""},
        {"echo off", EchoOffText, "echooff\r", "echooff\r", "", "", ""},
        {"decimal records", CorvoDecimalFormatText, "", "", "dataformat,d\r", "", ""},
        {"default gain", DefaultGainText, "gain,0,3\r", "gain,0,3\r", "gain0\r", "", ""},
        {"fluorescence off", [](DeviceType t) { return FluorescenceSwitchText(t, false); }, "fl,0\r", "", "",
         "", ""},
        {"fluorescence on", [](DeviceType t) { return FluorescenceSwitchText(t, true); }, "fl,1\r", "", "",
         "", ""},
        {"gain", [](DeviceType t) { return ChannelGainText(t, 2, 4); }, "gain,3,4\r", "gain,3,4\r", "gain4\r",
         "", ""},
        {"erase", ClearLogText, "CLEARLOG\r", "CLEARLOG\r", "", "CLEARLOG\r", ""},
        {"erase confirmed", EraseConfirmText, "YES\r", "YES\r", "", "Y\r", ""},
        {"yes", [](DeviceType) { return YesText(); }, "YES\r", "YES\r", "YES\r", "YES\r", "YES\r"},
        {"stop download", AbortDownloadText, "stop\r", "stop\r", "stop\r", "\x03\r", "stop\r"},
    };
    for (const FamilyText& c : cases) {
        EXPECT_EQ(c.text(DeviceLumivane6), c.lumivane6) << c.what;
        EXPECT_EQ(c.text(DeviceLumivane2), c.lumivane2) << c.what;
        EXPECT_EQ(c.text(DeviceACorvo), c.corvo) << c.what;
        EXPECT_EQ(c.text(DeviceNerio8), c.nerio) << c.what;
        EXPECT_EQ(c.text(DeviceUnknown), c.noModel) << c.what;
        EXPECT_EQ(c.text(DeviceUnmatched), c.noModel) << c.what;
    }
    EXPECT_EQ(AmModeText(false), "am,0\rmode,0,1\r");
    EXPECT_EQ(AmModeText(true), "am,0\rmode,0,3\r");
    EXPECT_EQ(AmOnText(), "am,1\r");
}

TEST(SamplingCommandTextsTest, TheLumivaneLogLineHasABlankBeforeItsPeriod)
{
    LumivaneLogSettings settings;
    settings.period = 0.3f;
    settings.startDelay = ".5";
    settings.sleepWhenMemoryFills = true;
    settings.burstMode = true;
    settings.warmup = "5";
    settings.burstLength = "10";
    settings.burstInterval = "60";
    settings.totalDuration = "0";
    // Flags go out as 1 or 0 and the text settings unchanged; the period is a float and gets
    // formatted, so 0.3 becomes " .3" with its blank.
    EXPECT_EQ(LumivaneLogLine(settings), "LOG, .3,.5,1,0,1,5,10,60,0\r");
    settings.period = 12.5f;
    EXPECT_TRUE(LumivaneLogLine(settings).startsWith("LOG, 12.5,"));

    // The first position holds the minus or a blank, and a zero before the point is dropped: -0.5
    // gives "-.5", yet 0 keeps its digit. Seven digits must survive without an exponent.
    const std::pair<float, const char*> numbers[] = {{0.1f, " .1"},
                                                     {1, " 1"},
                                                     {0, " 0"},
                                                     {-0.5f, "-.5"},
                                                     {1234567, " 1234567"},
                                                     {0.3333333f, " .3333333"}};
    // Under a locale with a decimal comma the texts must still carry a point, since the comma
    // separates the fields of a line.
    const ScopedLocale german(DecimalCommaLocale());
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(SingleWithSignPosition(value), text) << value;
}

TEST(SamplingCommandTextsTest, TheShutterLineFollowsTheFirmware)
{
    ShutterSettings shutter{true, false, "6", false};
    EXPECT_EQ(ShutterLine(shutter, "1.81"), "shutter,1,0,6,CCW\r");
    EXPECT_EQ(ShutterLine(shutter, "2"), "shutter,1,0,6,CCW\r");
    // The longer line starts above 1.80 and no later than 1.81. An empty version gets the shorter
    // one, which has one number less and nothing after its last comma.
    EXPECT_EQ(ShutterLine(shutter, "1.80"), "shutter,0,6,\r");
    EXPECT_EQ(ShutterLine(shutter, ""), "shutter,0,6,\r");
    shutter.clockwise = true;
    shutter.automatic = true;
    // Versions compare as decimal numbers: 1.9 is later than 1.81, though 9 is less than 81 when
    // the parts are compared separately.
    EXPECT_EQ(ShutterLine(shutter, "1.9"), "shutter,1,1,6,CW\r");
}

TEST(SamplingCommandTextsTest, FluorescenceNerioAndStoreTexts)
{
    EXPECT_EQ(FluorescenceModeLine(470, 0), "fl470,0\r");
    EXPECT_EQ(FluorescenceModeLine(700, 2), "fl700,2\r");
    // The values are given by position, so reordering the struct's members would change this line;
    // the text ends with a comma before the carriage return.
    NerioLogSettings nerio{".5", "0", true, false, "3", "10", "60"};
    EXPECT_EQ(NerioLogLine(nerio), "LOG,.5,0,1,0,3,10,60,\r");
    EXPECT_EQ(StoreLogText(), "STORELOG\r");
    EXPECT_EQ(StoreFlText(), "STOREFL\r");
}

TEST(SamplingCommandTextsTest, ACorvosBurstIntervalGrowsBeforeItsLengthAndShrinksAfterIt)
{
    CorvoSamplingSettings corvo{true, 20, 30, "2", ".5", false};
    const QStringList tail{"PERIOD,2\r", "STARTDELAY,.5\r", "BURST,1\r", "DATAFORMAT,D\r"};
    // The new interval of 30 is below the 60 passed in, so the length goes first; at 120 the cycle
    // leads.
    EXPECT_EQ(CorvoSamplingLines(corvo, 60), QStringList({"BURSTLENGTH,20\r", "BURSTCYCLE,30\r"}) + tail);
    corvo.burstInterval = 120;
    EXPECT_EQ(CorvoSamplingLines(corvo, 60), QStringList({"BURSTCYCLE,120\r", "BURSTLENGTH,20\r"}) + tail);
    // An interval equal to the one passed in takes the same order as a growing one.
    corvo.burstInterval = 60;
    EXPECT_EQ(CorvoSamplingLines(corvo, 60), QStringList({"BURSTCYCLE,60\r", "BURSTLENGTH,20\r"}) + tail);
    // Without burst mode both burst values stay unsent, although the settings still hold 20 and
    // 60, but BURST,0 still goes out.
    corvo.burstMode = false;
    corvo.hexFormat = true;
    EXPECT_EQ(CorvoSamplingLines(corvo, 60),
              QStringList({"PERIOD,2\r", "STARTDELAY,.5\r", "BURST,0\r", "DATAFORMAT,H\r"}));
}

} // namespace
