#include "calprocedures/gain/GainPositioning.h"

namespace {

constexpr int StopReadingsBeforeOk = 7;

TargetAdvice MoveToward()
{
    return {QStringLiteral("Move target toward sensor."), TargetPictureToward};
}

TargetAdvice MoveAway()
{
    return {QStringLiteral("Move target away from sensor."), TargetPictureAway};
}

// No channel in the band yet: the signal is too small, so the target moves
// on in the direction it started.
TargetAdvice RaiseSignal(TargetStart start)
{
    return start == TargetStart::Near ? MoveAway() : MoveToward();
}

// Out of range: back the way it came.
TargetAdvice BackOff(TargetStart start)
{
    return start == TargetStart::Near ? MoveToward() : MoveAway();
}

} // namespace

std::optional<TargetAdvice> AdvancePositioning(PositioningState& state, GainCode worst, TargetStart start)
{
    const bool afterBad = state.PreviousWorst == GainCodeBad;
    state.PreviousWorst = worst;
    switch (worst) {
    case GainCodeBad:
        state.StopCount = 0;
        return BackOff(start);
    case GainCodeHigh:
        if (afterBad)
            return std::nullopt;
        ++state.StopCount;
        return TargetAdvice{QStringLiteral("Stop target.  Checking signal levels."), TargetPictureStop};
    case GainCodeLow:
    case GainCodeOK:
        break;
    }
    state.StopCount = 0;
    if (afterBad)
        return std::nullopt;
    return RaiseSignal(start);
}

bool TargetSteadyEnough(const PositioningState& state)
{
    return state.StopCount >= StopReadingsBeforeOk;
}

QString ConfirmStationaryMessage()
{
    return QStringLiteral("Be sure target is stationary, then click OK");
}
