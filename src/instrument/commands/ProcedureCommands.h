#pragma once
// The small senders of the sampling options and the calibration procedures:
// the fluorescence modes of a Lumivane-6, the am/mode cycles of a Lumivane
// and one channel's gain.

#include "util/CancellationToken.h"

#include <functional>

class WindowContext;

// Asks a connected Lumivane-6 for its fluorescence modes ("FL") and waits up
// to 10 s for the reply, while the windows keep running. Returns whether it
// arrived; false at once for an unconnected window or another model, and
// false as soon as the token is cancelled (a dialog closing meanwhile).
bool QueryFluorescenceStatus(WindowContext& window, const CancellationToken& stop = CancellationToken());

// Sends the fluorescence modes last read back to a connected Lumivane-6: a
// CR, then "fl<wavelength>,<mode>" for each channel whose mode is known.
void RestoreFluorescenceSettings(WindowContext& window);

// Lets the given seconds pass while the windows keep running; false when the
// running procedure was stopped meanwhile. The calibration dialog passes its
// own idle, which its Stop button ends.
using IdleFunction = std::function<bool(double seconds)>;

// The mode cycles of the calibration procedures (Lumivane only): count times
// the mode text, 1 s, "am,1", 1 s; then count times the mode text, 0.5 s,
// "am,1", 1 s. The mode is 3 with modeThree, else 1. A stopped procedure
// ends the cycles.
void SendAmModeCycles(WindowContext& window, bool modeThree, int count, const IdleFunction& idle);

// Sets one channel's gain (channel from 0) on a Lumivane or a Corvo.
void SetChannelGain(WindowContext& window, int channel, int gain);
