// Gain codes: which channels can be used at a gain step and what the target
// should do.

#include "calprocedures/gain/CalGainCode.h"
#include "support/DeviceTypePrinting.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Checks the gain rating of a simulated sample, first channel by channel, then over a whole
// sensor, and the cell colour each rating gets. Tables of gain and signal pairs are turned into a
// RawSample, which is rated together with a running peak sample and a set of thresholds. The
// single-channel rating also raises the peak it is given, so the tables start each row with a
// fresh one. Most rows sit right at a limit of the default thresholds, so changing those defaults
// changes the expected codes.
struct Channel {
    int16_t gain;
    int32_t signal;
};

// Entry i of the list becomes channel i. Channels beyond the list keep what a new RawSample holds,
// so a row has to list a neighbour whose gain matters.
RawSample SampleOf(DeviceType type, const std::vector<Channel>& channels)
{
    RawSample sample;
    sample.DeviceType = type;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        sample.Gain[i] = channels[i].gain;
        sample.Signal[i] = channels[i].signal;
    }
    return sample;
}

TEST(CalGainCode, CodeOfOneChannel)
{
    // Channel 0 is rated against its neighbours as well as its own signal. On a Lumivane-4 or
    // Lumivane-6, a channel at a lower gain than another is Low even at 27000, while the
    // Lumivane-2 row still gives High; the Lumivane-4 rows with four equal gains rule this effect
    // out. Gain 1 gives Low even at 40000, so it goes before the saturation limit.
    const struct {
        const char* what;
        DeviceType type;
        std::vector<Channel> channels; // the code of channel 0 is tested
        int32_t peak;                  // highest signal seen in the step so far
        GainCode expected;
    } cases[] = {
        {"gain 1, in the band", DeviceLumivane4, {{1, 27000}}, 0, GainCodeLow},
        {"gain 1, saturated", DeviceACorvo, {{1, 40000}}, 0, GainCodeLow},
        {"gain 0", DeviceACorvo, {{0, 20000}}, 0, GainCodeLow},
        {"Lumivane-6 at 2 beside one at 3", DeviceLumivane6, {{2, 27000}, {3, 27000}}, 0, GainCodeLow},
        {"Lumivane-4 at 3 beside one at 4", DeviceLumivane4, {{3, 27000}, {4, 100}}, 0, GainCodeLow},
        {"Lumivane-2 at 2 beside one at 3", DeviceLumivane2, {{2, 27000}, {3, 100}}, 0, GainCodeHigh},
        {"Lumivane-4 all at 4, at the optimum",
         DeviceLumivane4,
         {{4, 25000}, {4, 0}, {4, 0}, {4, 0}},
         0,
         GainCodeOK},
        {"one count above the optimum",
         DeviceLumivane4,
         {{4, 25001}, {4, 0}, {4, 0}, {4, 0}},
         0,
         GainCodeHigh},
        {"at saturation", DeviceACorvo, {{5, 30000}}, 0, GainCodeHigh},
        {"above saturation", DeviceACorvo, {{5, 30001}}, 0, GainCodeBad},
        {"far below zero", DeviceACorvo, {{5, -201}}, 0, GainCodeBad},
        {"at -200", DeviceACorvo, {{5, -200}}, 0, GainCodeLow},
        {"Lumivane 50 at gain 3", DeviceLumivane4, {{3, 50}, {3, 0}, {3, 0}, {3, 0}}, 0, GainCodeBad},
        {"Corvo 50 at gain 3", DeviceACorvo, {{3, 50}}, 0, GainCodeLow},
        {"Lumivane 100 at gain 3", DeviceLumivane4, {{3, 100}, {3, 0}, {3, 0}, {3, 0}}, 0, GainCodeLow},
        {"gain 3 below the minimum", DeviceACorvo, {{3, 9999}}, 0, GainCodeLow},
        {"gain 3 at the minimum", DeviceACorvo, {{3, 10000}}, 0, GainCodeOK},
        {"gain 2 below the gain-2 minimum", DeviceACorvo, {{2, 5999}}, 0, GainCodeLow},
        {"gain 2 rising", DeviceACorvo, {{2, 9000}}, 8000, GainCodeOK},
        {"gain 2 at 95 % of its peak", DeviceACorvo, {{2, 19000}}, 20000, GainCodeOK},
        {"gain 2 fallen below 95 % of its peak", DeviceACorvo, {{2, 18999}}, 20000, GainCodeHigh},
        {"decoded gain 6", DeviceLumivane4, {{6, 12000}, {6, 0}, {6, 0}, {6, 0}}, 0, GainCodeOK},
        {"decoded gain 7, saturated", DeviceLumivane4, {{7, 31000}, {7, 0}, {7, 0}, {7, 0}}, 0, GainCodeBad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RawSample sample = SampleOf(c.type, c.channels);
        // At gain 2 the peak decides: with 20000 seen before, 95 % is 19000, so 19000 is still OK
        // and 18999 is High.
        RawSample peak;
        peak.Signal[0] = c.peak;
        EXPECT_EQ(GetChannelGainCode(sample, peak, 0, CalThresholds{}), c.expected);
    }
}

TEST(CalGainCode, ThresholdsCountInWholeCountsHalvesToEven)
{
    CalThresholds thresholds;
    // Rounding half up would give 25001, and a signal of 25001 would then be OK instead of High.
    thresholds.GainOptSignal = 25000.5f; // 25000
    RawSample peak;
    EXPECT_EQ(GetChannelGainCode(SampleOf(DeviceACorvo, {{4, 25001}}), peak, 0, thresholds), GainCodeHigh);
    // Cutting off the fraction would give 25001 and make 25002 High, so the two values together
    // pin rounding to even.
    thresholds.GainOptSignal = 25001.5f; // 25002
    EXPECT_EQ(GetChannelGainCode(SampleOf(DeviceACorvo, {{4, 25002}}), peak, 0, thresholds), GainCodeOK);
}

TEST(CalGainCode, PeakFollowsTheHighestSignal)
{
    RawSample peak;
    peak.Signal[1] = 15000;
    const RawSample sample = SampleOf(DeviceLumivane4, {{2, 9000}, {2, 14000}, {2, 16000}, {2, 0}});
    // The codes are ignored here; the calls matter for what they write into peak.
    for (int c = 0; c < 4; ++c)
        GetChannelGainCode(sample, peak, c, CalThresholds{});
    EXPECT_EQ(peak.Signal[0], 9000);
    EXPECT_EQ(peak.Signal[1], 15000) << "a lower signal leaves the peak";
    EXPECT_EQ(peak.Signal[2], 16000);
    EXPECT_EQ(peak.Signal[4], 0) << "other channels untouched";
    // A channel index past the sample's channels must throw, not read or write beyond them.
    EXPECT_THROW(GetChannelGainCode(sample, peak, 13, CalThresholds{}), std::out_of_range);
}

TEST(CalGainCode, WorstCodeOverTheChannelsStillCollecting)
{
    ChannelPairStates collectedAt4{};
    // The second index is the lower gain of the pair minus one, so 3 stands for gain 4.
    collectedAt4[1][3] = PairCollected; // channel 1's pair 5/4 is done
    // Bad outranks High, and High outranks the rest. No row expects OK: even where all counted
    // channels read 12000 the result is Low. A 31000 gives Bad only if its channel still counts,
    // so channel 1 is skipped at gain 4 but not at gain 5.
    const struct {
        const char* what;
        DeviceType type;
        std::vector<Channel> channels;
        GainCode expected;
    } cases[] = {
        {"one out of range wins",
         DeviceLumivane4,
         {{4, 27000}, {4, 12000}, {4, 31000}, {4, 12000}},
         GainCodeBad},
        {"one in the band", DeviceLumivane4, {{4, 27000}, {4, 12000}, {4, 12000}, {4, 9000}}, GainCodeHigh},
        {"none in the band", DeviceLumivane4, {{4, 12000}, {4, 12000}, {4, 5000}, {4, 9000}}, GainCodeLow},
        {"a pair collected at another gain still counts",
         DeviceLumivane4,
         {{4, 12000}, {5, 31000}, {4, 12000}, {4, 12000}},
         GainCodeBad},
        {"its pair done, saturated",
         DeviceLumivane4,
         {{5, 12000}, {4, 31000}, {5, 12000}, {5, 12000}},
         GainCodeLow},
        {"gain 0 does not count",
         DeviceLumivane4,
         {{4, 12000}, {0, 31000}, {4, 12000}, {4, 12000}},
         GainCodeLow},
        {"decoded gain 6 has no pair",
         DeviceLumivane4,
         {{6, 31000}, {6, 12000}, {6, 12000}, {6, 12000}},
         GainCodeLow},
        {"decoded gain 7 has no pair",
         DeviceLumivane4,
         {{7, 31000}, {7, 12000}, {7, 12000}, {7, 12000}},
         GainCodeLow},
        {"fluorescence channels do not count",
         DeviceLumivane6,
         {{4, 12000}, {4, 12000}, {4, 12000}, {4, 12000}, {4, 12000}, {4, 12000}, {4, 31000}, {4, 31000}},
         GainCodeLow},
        {"a Corvo has one channel", DeviceACorvo, {{3, 27000}, {3, 31000}}, GainCodeHigh},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawSample peak;
        EXPECT_EQ(GetWorstGainCode(SampleOf(c.type, c.channels), peak, collectedAt4, CalThresholds{}),
                  c.expected);
    }
}

// QColor equality also compares the colour model, so the same red built from HSV values would
// fail.
TEST(CalGainCode, CellColours)
{
    EXPECT_EQ(GainCodeColor(GainCodeLow), QColor(Qt::white));
    EXPECT_EQ(GainCodeColor(GainCodeOK), QColor(Qt::yellow));
    EXPECT_EQ(GainCodeColor(GainCodeHigh), QColor(Qt::green));
    EXPECT_EQ(GainCodeColor(GainCodeBad), QColor(Qt::red));
}

} // namespace
