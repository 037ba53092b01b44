#include "processing/ScatteringLanes.h"

#include "processing/CalibratedSample.h"
#include "processing/CalibrationConstants.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// The lanes are the compiler's vector types: plain arithmetic on them is the
// same IEEE operation in each lane as on a double (none is fused or
// reordered: the build turns floating-point contraction off).
#if defined(__GNUC__) // also clang
// A function taking or returning eight doubles would pass them differently
// with and without 512-bit registers; ours are all inlined into the two forms.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SCATTERING_WIDE_LANES 1
#endif

namespace {

using Lanes = double __attribute__((vector_size(64)));
using LaneMask = int64_t __attribute__((vector_size(64)));
using SingleLanes = float __attribute__((vector_size(32)));

#define LANES_INLINE [[gnu::always_inline]] inline

namespace plain {
#include "processing/ScatteringLaneKernel.h"
} // namespace plain

} // namespace

ScatteringLaneConstants ScatteringLanesOf(const ScatteringChannelConstants* channels, int count)
{
    ScatteringLaneConstants lanes;
    for (int c = 0; c < count && c < ScatteringLaneConstants::Lanes; ++c) {
        const ScatteringChannelConstants& k = channels[c];
        for (int code = 1; code < ScatteringLaneConstants::GainCodes; ++code) {
            lanes.gainTimesRNominal[code][c] = k.gainTimesRNominal[std::size_t(code)];
            if (k.gain[std::size_t(code)] != 0)
                lanes.gainSet[code] |= 1u << c;
        }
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

void CalibrateScatteringLanesPlain(const ScatteringLaneInput& input, const ScatteringLaneConstants& constants,
                                   int block, int count, CalibratedSample& out)
{
    plain::Calibrate(input, constants, block, count, out);
}

#ifdef SCATTERING_WIDE_LANES

// The kernel again, every function of it built for 512-bit vector registers.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512dq,avx512vl,avx512bw"))),                  \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl,avx512bw")
#endif

namespace {
namespace wide {
#include "processing/ScatteringLaneKernel.h"
} // namespace wide
} // namespace

void CalibrateScatteringLanesWide(const ScatteringLaneInput& input, const ScatteringLaneConstants& constants,
                                  int block, int count, CalibratedSample& out)
{
    wide::Calibrate(input, constants, block, count, out);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool WideScatteringLanesAvailable()
{
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
    }();
    return available;
}

#else

void CalibrateScatteringLanesWide(const ScatteringLaneInput& input, const ScatteringLaneConstants& constants,
                                  int block, int count, CalibratedSample& out)
{
    plain::Calibrate(input, constants, block, count, out);
}

bool WideScatteringLanesAvailable()
{
    return false;
}

#endif

void CalibrateScatteringLanes(const ScatteringLaneInput& input, const ScatteringLaneConstants& constants,
                              int block, int count, CalibratedSample& out)
{
    if (WideScatteringLanesAvailable())
        CalibrateScatteringLanesWide(input, constants, block, count, out);
    else
        CalibrateScatteringLanesPlain(input, constants, block, count, out);
}
