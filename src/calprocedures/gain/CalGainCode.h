#pragma once
// The gain code of a channel: whether its current signal can be used for the
// step of the gain procedure, and what the operator should do with the target.

#include "calprocedures/CalThresholds.h"
#include "calprocedures/gain/GainPairs.h"
#include "processing/RawSample.h"

#include <QColor>
#include <cstdint>

enum GainCode : int {
    GainCodeLow = 0,  // not usable: gain too low for this step or signal too small
    GainCodeOK = 1,   // usable, but not yet in the band
    GainCodeHigh = 2, // in the band: stop the target
    GainCodeBad = 3,  // out of range
};

// The back colour of a channel's signal cell (its text stays black).
QColor GainCodeColor(GainCode code);

// The code of one channel of sample. Also raises peak.Signal[channel] to the
// sample's signal when that is higher, so that a gain-2 signal can be told to
// have fallen back from its peak. A channel outside 0..12 throws std::out_of_range.
GainCode GetChannelGainCode(const RawSample& sample, RawSample& peak, int channel,
                            const CalThresholds& thresholds);

// The worst code over the backscattering channels that still need their pair
// at the current gain: GainCodeBad as soon as one has it, else GainCodeHigh
// when one is in the band, else GainCodeLow. Channels with a gain that has no
// pair, or whose pair is collected, do not count and their peaks stay.
GainCode GetWorstGainCode(const RawSample& sample, RawSample& peak, const ChannelPairStates& highStates,
                          const CalThresholds& thresholds);
