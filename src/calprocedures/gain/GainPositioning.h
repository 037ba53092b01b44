#pragma once
// Steering the operator while the target is positioned for a gain step: each
// sample's worst gain code says whether to move the target or hold it, and
// after enough steady "stop" readings in a row the operator may confirm.

#include "calprocedures/gain/CalGainCode.h"

#include <QString>
#include <optional>

// The target pictures, shown one at a time.
enum TargetPicture : int {
    TargetPictureNone = -1,
    TargetPictureStop = 0,
    TargetPictureToward = 1,
    TargetPictureAway = 2,
};

// Where the operator started the target: near the sensor face (moves it away
// to lower the signal) or far from it (moves it toward the face).
enum class TargetStart { Near, Far };

struct TargetAdvice {
    QString message;
    TargetPicture picture = TargetPictureNone;
};

// What one positioning run remembers between readings; a fresh value at each step.
struct PositioningState {
    int StopCount = 0;
    GainCode PreviousWorst = GainCodeBad;
};

// Counts the reading and says what to show, or nothing when the display stays
// as it is. A "stop" reading right after an out-of-range one neither counts
// nor changes the display: the target may still be passing through.
std::optional<TargetAdvice> AdvancePositioning(PositioningState& state, GainCode worst, TargetStart start);

// Seven "stop" readings in a row: the operator may press OK.
bool TargetSteadyEnough(const PositioningState& state);
QString ConfirmStationaryMessage();
