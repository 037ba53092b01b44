// The sampling settings and fluorescence modes a sensor reports.

#include "ReplyFixture.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "support/DeviceTypePrinting.h"

#include <gtest/gtest.h>

namespace {

// Feeds settings listings and fluorescence status lines to the dispatcher and checks the parsed
// fields and the moment a reply counts as complete. That moment depends on the model: the total
// duration for a Lumivane without shutter, the shutter direction with one, the burst cycle for a
// Corvo or Nerio. Two signals are watched: SampleParamsReceived tells that the settings can be
// used, and an empty PendingCommand that the reply is over. Listings are handed in cut short and
// then in full to find the line that makes the difference.
class SamplingRepliesTest : public ReplyFixture<4> {};

// The order matters, because the tests cut the list by position: the first eight lines leave out
// the total duration.
const QStringList LumivaneListing{"Sample period: .5",    "Start delay: 30", "Sleep when memory full: 1",
                                  "Start on power up: 0", "Burst mode: on",  "Warmup time: 5",
                                  "Burst length: 10",     "Burst cycle: 60", "Total duration: 12.5"};
// The first three lines stop at the close time, before the direction that ends the reply.
const QStringList ShutterLines{"Shutter state: closed", "Shutter enabled: 1", "Close time: 6.5",
                               "Automatic open: 1", "Shutter direction: CCW"};

TEST_F(SamplingRepliesTest, ALumivaneWithoutShutterCompletesAtItsTotal)
{
    MarkConnected(Slot, DeviceLumivane4);
    Dispatch("GETSAMPLEPARAMS", LumivaneListing.mid(0, 8));
    EXPECT_FALSE(record().SampleParamsReceived); // " cycle" ends only a Corvo's or a Nerio's reply
    Dispatch("GETSAMPLEPARAMS", LumivaneListing);
    EXPECT_TRUE(record().SampleParamsReceived);
    EXPECT_EQ(record().PendingCommand, "");
    const SampleParams& p = record().Sampling;
    // The sensor writes ".5" without a leading zero, and it must still be read as 0.5.
    EXPECT_FLOAT_EQ(p.Period, 0.5f);
    EXPECT_EQ(p.StartDelay, 30);
    EXPECT_TRUE(p.MemoryFull);
    EXPECT_FALSE(p.Power);
    // Switches come as words or digits: "on" is read as true here, just as "1" is for the full
    // memory.
    EXPECT_TRUE(p.ModeOn);
    EXPECT_EQ(p.WarmupTime, 5);
    EXPECT_EQ(p.BurstLength, 10);
    EXPECT_FLOAT_EQ(p.BurstCycle, 60);
    EXPECT_FLOAT_EQ(p.Total, 12.5f);
    EXPECT_TRUE(p.Enabled); // set by every parse
}

TEST_F(SamplingRepliesTest, AShutterSensorIsReadyAtItsStateAndCompletesAtItsDirection)
{
    MarkConnected(Slot, DeviceLumivane6);
    record().Instrument.Config = "T";
    Dispatch("GETSAMPLEPARAMS", LumivaneListing + ShutterLines.mid(0, 3));
    // The settings can be used once the shutter state is in, but the command stays pending because
    // the opening mode and the direction are still to come.
    EXPECT_TRUE(record().SampleParamsReceived);
    EXPECT_EQ(record().PendingCommand, "GETSAMPLEPARAMS");
    Dispatch("GETSAMPLEPARAMS", LumivaneListing + ShutterLines);
    EXPECT_EQ(record().PendingCommand, "");
    // A reference into the record, so the checks after the next Dispatch see the newly parsed
    // values.
    const SampleParams& p = record().Sampling;
    EXPECT_TRUE(p.Enabled);
    EXPECT_FLOAT_EQ(p.CloseTime, 6.5f);
    EXPECT_TRUE(p.AutoOpen);
    // "CCW" contains "CW", so a plain search for "CW" would get the direction wrong.
    EXPECT_FALSE(p.DirectionCW);

    Dispatch("GETSAMPLEPARAMS", {"Shutter enabled: 0", "Shutter direction: cw"});
    // Each parse starts from enabled, and an explicit 0 then turns it off.
    EXPECT_FALSE(p.Enabled);
    EXPECT_TRUE(p.DirectionCW);
}

TEST_F(SamplingRepliesTest, ACorvoOrNerioCompletesAtItsBurstCycle)
{
    for (const DeviceType type : {DeviceCCorvo, DeviceNerio6}) {
        ResetWindow(Slot);
        MarkConnected(Slot, type);
        Dispatch("GETSAMPLEPARAMS",
                 {"Data format: hex", "Sample period: 2", "Start delay: 0", "Burst mode: off"});
        // Everything up to the burst mode has been parsed, but without a cycle line the settings
        // do not count as received.
        EXPECT_FALSE(record().SampleParamsReceived);
        Dispatch("GETSAMPLEPARAMS", {"Data format: hex", "Sample period: 2", "Start delay: 0",
                                     "Burst mode: off", "Burst duration: 4", "Burst cycle: 15"});
        EXPECT_TRUE(record().SampleParamsReceived) << type;
        EXPECT_EQ(record().Sampling.HexFormat, 1); // 1, not -1
        EXPECT_FALSE(record().Sampling.ModeOn);
        // These models say "Burst duration" where a Lumivane says "Burst length"; both end up in
        // BurstLength.
        EXPECT_EQ(record().Sampling.BurstLength, 4);
    }
}

TEST_F(SamplingRepliesTest, ARateIsTurnedIntoAPeriod)
{
    MarkConnected(Slot, DeviceCCorvo);
    const std::pair<const char*, float> cases[] = {
        {"rate: 4", 0.25f}, {"rate: 0", 1.0f}, {"Sample rate: 2", 0.5f}};
    // The period is one divided by the rate: 4 gives 0.25 and 2 gives 0.5. A rate of 0 gives 1
    // instead of a division by zero.
    for (const auto& [line, period] : cases) {
        Dispatch("GETSAMPLEPARAMS", {line});
        EXPECT_FLOAT_EQ(record().Sampling.Period, period) << line;
    }
    Dispatch("GETSAMPLEPARAMS", {"format: decimal", "Start delay: 99999999999"});
    EXPECT_EQ(record().Sampling.HexFormat, 0);
    EXPECT_EQ(record().Sampling.StartDelay, 0); // too large for its field: kept
}

TEST_F(SamplingRepliesTest, TheFluorescenceReplyHasOneStatusLinePerChannel)
{
    MarkConnected(Slot, DeviceLumivane6);
    CalibrationDataClass& cal = EnsureCalibration(record());
    // A wavelength in channel 7 tells the parser that there is a second fluorescence channel, so
    // two status lines are needed.
    cal.Setlambda(7, 470);
    Dispatch("FL", {"FL", "Fluorescence channel A status: 2"});
    EXPECT_FALSE(record().SampleParamsReceived);
    // The first mode is stored even though the reply is not complete yet.
    EXPECT_EQ(record().Sampling.FL1Status, FlModeTimeShare);
    // The reply is read again from its start. The echo and the junk line are skipped, so they do
    // not count as status lines.
    Dispatch("FL", {"FL", "Fluorescence channel A status: 2", "junk", "Fluorescence channel B status: 1"});
    EXPECT_TRUE(record().SampleParamsReceived);
    EXPECT_EQ(record().Sampling.FL1Status, FlModeTimeShare);
    EXPECT_EQ(record().Sampling.FL2Status, FlModeFlOnly);

    // One fluorescence channel: the first line completes, a later one reads it again.
    cal.Setlambda(7, 0);
    // The two-channel reply set both fields, so they are reset to show what a single channel
    // changes.
    record().SampleParamsReceived = false;
    record().Sampling.FL2Status = FlModeUnknown;
    Dispatch("FL", {"Fluorescence channel A status: 1"});
    EXPECT_TRUE(record().SampleParamsReceived);
    Dispatch("FL", {"Fluorescence channel A status: 1", "Fluorescence channel A status: 0"});
    EXPECT_EQ(record().Sampling.FL1Status, FlModeBbOnly);
    // With one channel the second status line goes to FL1Status again, which ends at mode 0, and
    // must not spill over into FL2Status.
    EXPECT_EQ(record().Sampling.FL2Status, FlModeUnknown);
}

} // namespace
