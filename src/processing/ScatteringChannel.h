#pragma once
// The calibration of one Lumivane channel of a sample in plain arithmetic:
// the form for every processor, and the twin that the side-by-side form of
// ScatteringLanes.h must match bit for bit. Inline: a conversion runs it for
// every channel of millions of samples, and the processor overlaps the
// channels' long chains of divisions only when nothing stands between them.

#include "processing/CalibratedSample.h"
#include "processing/CalibrationConstants.h"
#include "processing/SampleCalibrationSteps.h"

#include <cmath>

// A channel without a valid gain setting: the sensor measured nothing there.
inline void MarkScatteringChannelInvalid(CalibratedSample& out, int chan)
{
    out.ChannelValid[chan] = false;
    out.beta[chan] = 0;
    out.bb[chan] = 0;
    out.betaSigma[chan] = 0;
    out.bbSigma[chan] = 0;
    out.SigmaFactor[chan] = NotComputedValue;
}

// A channel whose beta or bb cannot be worked out (a temperature correction
// of zero, a bb beyond single precision): they and every value that follows
// from them are marked so, never written as a 0 that reads as clear water. A
// beta that was worked out keeps its value.
inline void MarkScatteringChannelNotComputed(CalibratedSample& out, int chan, double beta)
{
    out.ChannelValid[chan] = false;
    out.beta[chan] = SampleCalibrationSteps::FiniteOr(beta, NotComputedValue);
    out.bb[chan] = NotComputedValue;
    out.betaSigma[chan] = NotComputedValue;
    out.bbSigma[chan] = NotComputedValue;
    out.SigmaFactor[chan] = NotComputedValue;
}

// The sigma factor and the sigma-corrected beta and bb of a valid channel.
inline void SetScatteringSigmaCorrected(const ScatteringChannelConstants& k, bool includePurewater,
                                        CalibratedSample& out, int chan)
{
    using SampleCalibrationSteps::FiniteOr;
    const double kbb = k.AttenuationArgument(out.bb[chan], includePurewater);
    const double factor =
        std::isfinite(kbb) ? FiniteOr(k.SigmaFactor(kbb), NotComputedValue) : NotComputedValue;
    const double betaSigma =
        factor == NotComputedValue ? NotComputedValue : FiniteOr(out.beta[chan] * factor, NotComputedValue);
    out.SigmaFactor[chan] = factor;
    out.betaSigma[chan] = betaSigma;
    out.bbSigma[chan] = betaSigma == NotComputedValue ? NotComputedValue
                                                      : FiniteOr(k.toBb.Apply(betaSigma), NotComputedValue);
}

// Calibrates channel `chan`, whose gain code is valid, from its normalised
// signal and the gain's denominator: beta with its temperature correction
// (tempTerm: the sample's temperature less the calibration's, as a single),
// bb, and the sigma-corrected values with their factor (NotComputedValue
// where they cannot be computed). A fluorescence channel (not
// `backscattering`) has its scaled fluorescence as "bb".
inline void CalibrateScatteringChannel(const ScatteringChannelConstants& k, double snorm,
                                       double gainTimesRNominal, double tempTerm, bool backscattering,
                                       bool includePurewater, CalibratedSample& out, int chan)
{
    double beta = k.Mu * snorm / gainTimesRNominal;
    beta = beta / (1 + k.bTempCoeff * tempTerm);
    const double bb = backscattering ? k.toBb.Apply(beta) : k.beta2bb * beta;
    if (!std::isfinite(beta) || !std::isfinite(bb)) {
        MarkScatteringChannelNotComputed(out, chan, beta);
        return;
    }
    out.ChannelValid[chan] = true;
    out.beta[chan] = beta;
    out.bb[chan] = bb;
    SetScatteringSigmaCorrected(k, includePurewater, out, chan);
}
