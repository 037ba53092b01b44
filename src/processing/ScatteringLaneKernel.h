// The lane-by-lane sample calibration of the Lumivane channels. Included by
// ScatteringLanes.cpp once for each set of processor instructions it is built
// for, each time into a namespace of its own, because every function here must
// be compiled for the instructions of the code it is inlined into (a 512-bit
// comparison built for the baseline is taken apart lane by lane before it is
// inlined). Not a header to include anywhere else: it has no guard on purpose.
// Expects Lanes, LaneMask, SingleLanes and LANES_INLINE, <cmath>, <cstring>,
// ScatteringLanes.h and CalibratedSample.h.
// The formulas are those of ScatteringChannelConstants (AttenuationArgument,
// SigmaFactor) and BetaToBbTerms::Apply, which the Corvo calibration uses for
// one value; they are written again here because a function shared with code
// built for the baseline cannot take lanes (clang refuses the call outright,
// GCC passes them differently). A change to one is a change to both.

LANES_INLINE Lanes Load(const double* values)
{
    Lanes lanes;
    std::memcpy(&lanes, values, sizeof lanes);
    return lanes;
}

LANES_INLINE void Store(double* values, Lanes lanes)
{
    std::memcpy(values, &lanes, sizeof lanes);
}

LANES_INLINE Lanes Broadcast(double value)
{
    return Lanes{} + value;
}

// Each condition is a comparison written inside its selection: the processor
// compares into a mask register and selects with it (a mask kept in a vector
// of its own would be taken apart lane by lane). x - x is 0 for a finite x and
// not a number for infinities and NaN.
LANES_INLINE Lanes FiniteOr(Lanes values, Lanes fallback)
{
    return (values - values) == Lanes{} ? values : fallback;
}

// beta or a sigma-corrected beta to bb: rounded to single precision.
LANES_INLINE Lanes ToBb(Lanes beta, Lanes betaOffset, Lanes factor, Lanes bbOffset)
{
    const Lanes bb = (beta - betaOffset) * factor + bbOffset;
    return __builtin_convertvector(__builtin_convertvector(bb, SingleLanes), Lanes);
}

// The first `count` lanes to values[0] on; the values after them are kept.
// `whole`: the array has room for all eight lanes from values[0] on.
LANES_INLINE void StoreFirst(double* values, Lanes lanes, int count, bool whole)
{
    if (whole) {
        const LaneMask lane = {0, 1, 2, 3, 4, 5, 6, 7};
        Store(values, lane < int64_t(count) ? lanes : Load(values));
        return;
    }
    for (int lane = 0; lane < count; ++lane)
        values[lane] = lanes[lane];
}

LANES_INLINE void Calibrate(const ScatteringLaneInput& input, const ScatteringLaneConstants& k, int block,
                            int count, CalibratedSample& out)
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

    // 0 in the lanes of valid channels: a valid gain, beta and bb finite.
    const Lanes invalid = Load(input.gate) + (beta - beta) + (bb - bb);
    const Lanes zero = Lanes{};
    const int first = at;
    const bool whole = first + ScatteringLaneCount <= CalibratedChannelCount;
    StoreFirst(out.beta.data() + first, invalid == zero ? beta : zero, count, whole);
    StoreFirst(out.bb.data() + first, invalid == zero ? bb : zero, count, whole);
    StoreFirst(out.SigmaFactor.data() + first, invalid == zero ? sigma : notComputed, count, whole);
    StoreFirst(out.betaSigma.data() + first, invalid == zero ? betaSigma : zero, count, whole);
    StoreFirst(out.bbSigma.data() + first, invalid == zero ? bbSigma : zero, count, whole);
    for (int lane = 0; lane < count; ++lane)
        out.ChannelValid[std::size_t(first + lane)] = invalid[lane] == 0;
}
