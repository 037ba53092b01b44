#include "processing/ScatteringLanes.h"

#include "processing/CalibratedSample.h"
#include "processing/CalibrationConstants.h"
#include "processing/ScatteringChannel.h"
#include "util/PlainForms.h"

#include <cmath>
#include <cstdint>
#include <cstring>

ScatteringLaneConstants ScatteringLanesOf(const ScatteringChannelConstants* channels, int count)
{
    ScatteringLaneConstants lanes;
    for (int c = 0; c < count && c < ScatteringLaneConstants::Lanes; ++c) {
        const ScatteringChannelConstants& k = channels[c];
        for (int code = 1; code < ScatteringLaneConstants::GainCodes; ++code)
            lanes.gainTimesRNominal[code][c] = k.gainTimesRNominal[std::size_t(code)];
        lanes.mu[c] = k.Mu;
        lanes.tempCoeff[c] = k.bTempCoeff;
        lanes.beta2bb[c] = k.beta2bb;
        lanes.toBbFactor[c] = k.toBb.factor;
        lanes.betaOffset[c] = k.toBb.betaOffset;
        lanes.bbOffset[c] = k.toBb.bbOffset;
        lanes.a[c] = k.a;
        lanes.bbTilde[c] = k.bbTilde;
        lanes.waterAPlusA[c] = k.waterAPlusA;
        lanes.waterBb[c] = k.waterBb;
        lanes.sigma0[c] = k.sigma[0];
        lanes.sigma1[c] = k.sigma[1];
        lanes.sigma2[c] = k.sigma[2];
        lanes.sigmaExp[c] = k.sigmaExp;
        if (k.useSigmaExp)
            lanes.exponentialSigma |= 1u << c;
    }
    return lanes;
}

namespace {

// The plain form: each channel on its own.
void CalibrateChannelByChannel(const ScatteringLaneInput& input, const ScatteringChannelConstants* channels,
                               int block, int count, CalibratedSample& out)
{
    for (int lane = 0; lane < count; ++lane) {
        const int chan = ScatteringLaneCount * block + lane;
        if (input.gate[lane] != 0) {
            MarkScatteringChannelInvalid(out, chan);
            continue;
        }
        CalibrateScatteringChannel(channels[chan], input.snorm[lane], input.gainTimesRNominal[lane],
                                   input.tempTerm, chan < input.primaryChannels, input.includePurewater, out,
                                   chan);
    }
}

} // namespace

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// The wide form. Every function of it is built for 512-bit vector registers
// and inlined into the one entry point, which only CalibrateScatteringLanes
// calls, after the processor check: a 512-bit operation in a function built
// for the baseline is taken apart lane by lane, and the entry point run on an
// older processor stops on an illegal instruction.
//
// The lanes are the compiler's vector types: plain arithmetic on them is the
// same IEEE operation in each lane as on a double (none is fused or
// reordered: the build turns floating-point contraction off). The formulas are
// those of CalibrateScatteringChannel; a function shared with code built for
// the baseline cannot take lanes (clang refuses the call, GCC passes them
// differently), so the tests hold the two to the same bits.

// A function taking or returning eight doubles would pass them differently
// with and without 512-bit registers; ours are all inlined.
#pragma GCC diagnostic ignored "-Wpsabi"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512dq,avx512vl,avx512bw"))),                  \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl,avx512bw")
#endif

namespace {

using Lanes = double __attribute__((vector_size(64)));
using LaneMask = int64_t __attribute__((vector_size(64)));
using SingleLanes = float __attribute__((vector_size(32)));

#define VECTOR_INLINE [[gnu::always_inline]] inline

VECTOR_INLINE Lanes Load(const double* values)
{
    Lanes lanes;
    std::memcpy(&lanes, values, sizeof lanes);
    return lanes;
}

VECTOR_INLINE void Store(double* values, Lanes lanes)
{
    std::memcpy(values, &lanes, sizeof lanes);
}

VECTOR_INLINE Lanes Broadcast(double value)
{
    return Lanes{} + value;
}

// Each condition is a comparison written inside its selection: the processor
// compares into a mask register and selects with it (a mask kept in a vector
// of its own would be taken apart lane by lane). x - x is 0 for a finite x and
// not a number for infinities and NaN.
VECTOR_INLINE Lanes FiniteOr(Lanes values, Lanes fallback)
{
    return (values - values) == Lanes{} ? values : fallback;
}

// beta or a sigma-corrected beta to bb: rounded to single precision.
VECTOR_INLINE Lanes ToBb(Lanes beta, Lanes betaOffset, Lanes factor, Lanes bbOffset)
{
    const Lanes bb = (beta - betaOffset) * factor + bbOffset;
    return __builtin_convertvector(__builtin_convertvector(bb, SingleLanes), Lanes);
}

// The first `count` lanes to values[0] on; the values after them are kept.
// `whole`: the array has room for all eight lanes from values[0] on.
VECTOR_INLINE void StoreFirst(double* values, Lanes lanes, int count, bool whole)
{
    if (whole) {
        const LaneMask lane = {0, 1, 2, 3, 4, 5, 6, 7};
        Store(values, lane < int64_t(count) ? lanes : Load(values));
        return;
    }
    for (int lane = 0; lane < count; ++lane)
        values[lane] = lanes[lane];
}

void CalibrateWide(const ScatteringLaneInput& input, const ScatteringLaneConstants& k, int block, int count,
                   CalibratedSample& out)
{
    const int at = ScatteringLaneCount * block;
    const Lanes notComputed = Broadcast(NotComputedValue);
    const Lanes betaOffset = Load(k.betaOffset + at);
    const Lanes factor = Load(k.toBbFactor + at);
    const Lanes bbOffset = Load(k.bbOffset + at);

    Lanes beta = Load(k.mu + at) * Load(input.snorm) / Load(input.gainTimesRNominal);
    beta = beta / (1 + Load(k.tempCoeff + at) * input.tempTerm);
    // A fluorescence channel's "bb" is its scaled fluorescence.
    const LaneMask channel = LaneMask{0, 1, 2, 3, 4, 5, 6, 7} + at;
    const Lanes bb = channel < int64_t(input.primaryChannels) ? ToBb(beta, betaOffset, factor, bbOffset)
                                                              : Load(k.beta2bb + at) * beta;

    // The sigma correction: the attenuation argument and the factor.
    const Lanes bbTilde = Load(k.bbTilde + at);
    const Lanes argument = input.includePurewater
                               ? Load(k.waterAPlusA + at) + 0.4 * bb / bbTilde
                               : Load(k.a + at) + 0.4 * (bb - Load(k.waterBb + at)) / bbTilde;
    Lanes sigmaFactor =
        Load(k.sigma0 + at) + Load(k.sigma1 + at) * argument + Load(k.sigma2 + at) * argument * argument;
    if (const unsigned exponential = k.exponentialSigma >> at & 0xFFu) {
        for (int lane = 0; lane < ScatteringLaneCount; ++lane) {
            if (exponential >> lane & 1)
                sigmaFactor[lane] = k.sigma0[at + lane] * std::exp(argument[lane] * k.sigmaExp[at + lane]);
        }
    }
    const Lanes sigma = (argument - argument) == Lanes{} ? FiniteOr(sigmaFactor, notComputed) : notComputed;
    const Lanes betaSigma = sigma == notComputed ? notComputed : FiniteOr(beta * sigma, notComputed);
    const Lanes bbSigma = betaSigma == notComputed
                              ? notComputed
                              : FiniteOr(ToBb(betaSigma, betaOffset, factor, bbOffset), notComputed);

    // 0 in the lanes of channels with a valid gain; of those, 0 in the lanes
    // of valid channels: beta and bb finite. A channel without a valid gain
    // measured nothing (0); in one whose beta or bb is not finite, they and
    // what follows from them are not computed, and a finite beta stays.
    const Lanes gate = Load(input.gate);
    const Lanes invalid = gate + (beta - beta) + (bb - bb);
    const Lanes zero = Lanes{};
    const int first = at;
    const bool whole = first + ScatteringLaneCount <= CalibratedChannelCount;
    StoreFirst(out.beta.data() + first, gate == zero ? FiniteOr(beta, notComputed) : zero, count, whole);
    StoreFirst(out.bb.data() + first, gate == zero ? (invalid == zero ? bb : notComputed) : zero, count,
               whole);
    StoreFirst(out.SigmaFactor.data() + first, invalid == zero ? sigma : notComputed, count, whole);
    StoreFirst(out.betaSigma.data() + first,
               gate == zero ? (invalid == zero ? betaSigma : notComputed) : zero, count, whole);
    StoreFirst(out.bbSigma.data() + first, gate == zero ? (invalid == zero ? bbSigma : notComputed) : zero,
               count, whole);
    for (int lane = 0; lane < count; ++lane)
        out.ChannelValid[std::size_t(first + lane)] = invalid[lane] == 0;
}

} // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// The features the wide form is built for are among those of
// WideVectorFormsChosen().
bool WideScatteringLanesAvailable()
{
    return WideVectorFormsChosen();
}

void CalibrateScatteringLanes(const ScatteringLaneInput& input, const ScatteringLaneConstants& constants,
                              const ScatteringChannelConstants* channels, int block, int count,
                              CalibratedSample& out)
{
    if (WideScatteringLanesAvailable())
        CalibrateWide(input, constants, block, count, out);
    else
        CalibrateChannelByChannel(input, channels, block, count, out);
}

#else

bool WideScatteringLanesAvailable()
{
    return false;
}

void CalibrateScatteringLanes(const ScatteringLaneInput& input, const ScatteringLaneConstants&,
                              const ScatteringChannelConstants* channels, int block, int count,
                              CalibratedSample& out)
{
    CalibrateChannelByChannel(input, channels, block, count, out);
}

#endif
