// Steering the operator while the target is positioned, reading by reading.

#include "calprocedures/gain/GainPositioning.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One reading: its worst code, and what the operator then sees ("" when the
// display stays) and whether OK may be pressed.
struct Reading {
    GainCode worst;
    std::string message;
    // Compared when a message is expected; beside an empty message it is a filler.
    TargetPicture picture;
    bool ok;
};

void ExpectReadings(TargetStart start, const std::vector<Reading>& readings)
{
    // One state serves the whole sequence, because the advice depends on the readings before it.
    // Each call of this function therefore plays one step from its start.
    PositioningState state;
    int n = 0;
    for (const Reading& r : readings) {
        SCOPED_TRACE("reading " + std::to_string(++n));
        const std::optional<TargetAdvice> advice = AdvancePositioning(state, r.worst, start);
        // A display that stays must come back as no advice at all, not as advice with an empty
        // text.
        EXPECT_EQ(advice.has_value(), !r.message.empty());
        if (advice) {
            EXPECT_EQ(advice->message.toStdString(), r.message);
            EXPECT_EQ(advice->picture, r.picture);
        }
        EXPECT_EQ(TargetSteadyEnough(state), r.ok);
    }
}

const std::string Stop = "Stop target.  Checking signal levels.";
const std::string Toward = "Move target toward sensor.";
const std::string Away = "Move target away from sensor.";

TEST(GainPositioning, OkOnlyAfterSevenStopReadingsInARow)
{
    std::vector<Reading> readings = {
        {GainCodeLow, "", TargetPictureNone, false}, // a step starts as after an "out of range" reading
    };
    // The low reading above is the one passed over at the start, so these six all count and still
    // leave OK off. The seventh turns it on, and an eighth keeps it on.
    for (int i = 1; i <= 6; ++i)
        readings.push_back({GainCodeHigh, Stop, TargetPictureStop, false});
    readings.push_back({GainCodeHigh, Stop, TargetPictureStop, true});
    readings.push_back({GainCodeHigh, Stop, TargetPictureStop, true});
    readings.push_back({GainCodeLow, Away, TargetPictureAway, false}); // one low reading starts over
    ExpectReadings(TargetStart::Near, readings);
}

TEST(GainPositioning, OutOfRangeResetsAndTheNextStopNeitherCountsNorShows)
{
    // The two stops shown before the first bad reading are lost with it. The reading right after a
    // bad one passes in silence whether it is high, as the first time, or low, as the second.
    ExpectReadings(TargetStart::Near,
                   {
                       {GainCodeHigh, "", TargetPictureNone, false}, // a step starts as after "out of range"
                       {GainCodeHigh, Stop, TargetPictureStop, false},
                       {GainCodeHigh, Stop, TargetPictureStop, false},
                       {GainCodeBad, Toward, TargetPictureToward, false},
                       {GainCodeHigh, "", TargetPictureNone, false},
                       {GainCodeHigh, Stop, TargetPictureStop, false},
                       {GainCodeBad, Toward, TargetPictureToward, false},
                       {GainCodeLow, "", TargetPictureNone, false},
                       {GainCodeLow, Away, TargetPictureAway, false},
                   });
    PositioningState state;
    // Looks at the count itself, since the sequence above never comes near the seven stops that OK
    // needs. Of six high readings the first is passed over and five count.
    for (int i = 0; i < 6; ++i)
        AdvancePositioning(state, GainCodeHigh, TargetStart::Near);
    EXPECT_EQ(state.StopCount, 5) << "the first stop of a step directly follows the start's 'out of range'";
}

TEST(GainPositioning, AFarStartMovesTheOtherWay)
{
    // From a far start the directions change places: a low reading now says toward and a bad one
    // away. The silence after an out of range reading stays the same, seen here at the start and
    // again after the bad reading.
    ExpectReadings(TargetStart::Far, {
                                         {GainCodeLow, "", TargetPictureNone, false},
                                         {GainCodeLow, Toward, TargetPictureToward, false},
                                         {GainCodeBad, Away, TargetPictureAway, false},
                                         {GainCodeLow, "", TargetPictureNone, false},
                                         {GainCodeLow, Toward, TargetPictureToward, false},
                                     });
    EXPECT_EQ(ConfirmStationaryMessage(), QStringLiteral("Be sure target is stationary, then click OK"));
}

} // namespace
