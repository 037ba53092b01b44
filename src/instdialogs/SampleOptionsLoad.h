#pragma once
// Reading a window's sampling settings for the sampling options dialog, and
// the wait after "Apply" until the sensor has taken the new settings. Every
// wait keeps the windows' ticks running, is bounded on elapsed time and ends
// at once when the dialog's token is cancelled (its Close).

#include "util/CancellationToken.h"

class WindowContext;

namespace SampleOptionsLimits {
// The text still waiting for the sensor leaves within this.
inline constexpr int OutputDrainMs = 20000;
inline constexpr int ReplyMs = 10000;
} // namespace SampleOptionsLimits

struct SampleLoadOutcome {
    // The settings arrived; the record's Sampling holds them (a period of 0
    // reads as 1). Without them the dialog keeps " loading".
    bool received = false;
    // A Lumivane-6 reported its fluorescence modes (FL1Status, FL2Status).
    bool fluorescenceRead = false;
    bool stopped = false;
};

// Sends "GETSAMPLEPARAMS" once the outgoing text has left, waits for the
// reply, then asks a Lumivane-6 for its fluorescence modes (also when the
// settings did not arrive).
SampleLoadOutcome ReadSampleParams(WindowContext& window, const CancellationToken& stop);

// After "Apply": until the texts have left (at once on a closed port) and
// the sensor has fallen quiet, at most a few seconds for a sensor that keeps
// streaming. False when cancelled.
bool WaitForSettingsTaken(WindowContext& window, const CancellationToken& stop);
