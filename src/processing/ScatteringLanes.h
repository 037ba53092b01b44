#pragma once
// The sample calibration of the Lumivane channels worked out for eight
// channels side by side in a processor's 512-bit vector registers: each step
// is one operation on eight lanes, with the same operations in the same order
// and precision as CalibrateScatteringChannel (ScatteringChannel.h) takes for
// one channel, so that every lane's result is exactly the one its channel gets
// on its own.

#include <cstdint>

struct CalibratedSample;
struct ScatteringChannelConstants;

inline constexpr int ScatteringLaneCount = 8;

// The channels' constants, lane by lane (channel c in lane c).
struct ScatteringLaneConstants {
    // Two blocks of eight lanes hold every calibration channel.
    static constexpr int Lanes = 2 * ScatteringLaneCount;
    static constexpr int GainCodes = 6; // 1 to 5 used
    alignas(64) double gainTimesRNominal[GainCodes][Lanes]{};
    alignas(64) double mu[Lanes]{};
    alignas(64) double tempCoeff[Lanes]{};
    alignas(64) double beta2bb[Lanes]{};
    alignas(64) double toBbFactor[Lanes]{}; // the single-precision factor
    alignas(64) double betaOffset[Lanes]{};
    alignas(64) double bbOffset[Lanes]{};
    alignas(64) double a[Lanes]{};
    alignas(64) double bbTilde[Lanes]{};
    alignas(64) double waterAPlusA[Lanes]{};
    alignas(64) double waterBb[Lanes]{};
    alignas(64) double sigma0[Lanes]{};
    alignas(64) double sigma1[Lanes]{};
    alignas(64) double sigma2[Lanes]{};
    alignas(64) double sigmaExp[Lanes]{};
    uint32_t exponentialSigma = 0; // a bit for each channel whose sigma factor is an exponential
};

// Built from the channels' constants (as many as there are, at most Lanes).
ScatteringLaneConstants ScatteringLanesOf(const ScatteringChannelConstants* channels, int count);

// One sample's part of a block of eight channels.
struct ScatteringLaneInput {
    alignas(64) double snorm[ScatteringLaneCount]{};
    // Of the channel's gain code; 1 for a channel without a valid one.
    alignas(64) double gainTimesRNominal[ScatteringLaneCount]{};
    // 0 for a channel with a valid gain code, not a number for the others.
    alignas(64) double gate[ScatteringLaneCount]{};
    double tempTerm = 0;     // the sample's temperature less the calibration's, as a single
    int primaryChannels = 0; // backscattering channels, first; the others are fluorescence
    bool includePurewater = false;
};

// Calibrates channels 8 x block to 8 x block + count - 1 (count 1 to 8) of a
// sample into `out`: beta with its temperature correction, bb, and the
// sigma-corrected values with their factor (NotComputedValue where they cannot
// be computed). A channel without a valid gain is not valid: 0 for its values
// and NotComputedValue for its factor. A channel whose beta or bb is not finite
// is not valid either: NotComputedValue for bb and what follows from it, and
// for beta unless beta is finite. Other channels of `out` are left as they are. Where
// WideScatteringLanesAvailable(), the block is worked out in 512-bit vector
// registers; elsewhere channel by channel with CalibrateScatteringChannel and
// `channels`, the constants `constants` was built from. Both give the same bits.
void CalibrateScatteringLanes(const ScatteringLaneInput& input, const ScatteringLaneConstants& constants,
                              const ScatteringChannelConstants* channels, int block, int count,
                              CalibratedSample& out);

// True when this processor takes the 512-bit forms (WideVectorFormsChosen in
// util/PlainForms.h).
bool WideScatteringLanesAvailable();
