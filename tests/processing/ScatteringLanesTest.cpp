#include "processing/ScatteringLanes.h"
#include "processing/CalibratedSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

constexpr double Sentinel = -12345.678;

// Constants and inputs of every kind a calibration file or a sensor can give:
// ordinary values, zeros (divisions by zero), huge values (overflow to
// infinity), negative ones, and lanes with an exponential sigma factor.
struct RandomLanes {
    std::mt19937_64 random{20261216};

    double Value()
    {
        switch (random() % 8) {
        case 0:
            return 0;
        case 1:
            return 1e300 * (random() % 2 ? 1 : -1);
        case 2:
            return -std::ldexp(double(random() % 1000000), -int(random() % 30));
        default:
            return std::ldexp(double(random() % 1000000 + 1), -int(random() % 40));
        }
    }

    ScatteringLaneConstants Constants()
    {
        ScatteringLaneConstants k;
        for (int c = 0; c < ScatteringLaneConstants::Lanes; ++c) {
            k.mu[c] = Value();
            k.tempCoeff[c] = Value() * 1e-3;
            k.beta2bb[c] = Value();
            k.toBbFactor[c] = double(float(Value()));
            k.betaOffset[c] = Value() * 1e-4;
            k.bbOffset[c] = Value() * 1e-4;
            k.a[c] = Value();
            k.bbTilde[c] = Value();
            k.waterAPlusA[c] = Value();
            k.waterBb[c] = Value() * 1e-3;
            k.sigma0[c] = Value();
            k.sigma1[c] = Value();
            k.sigma2[c] = Value();
            k.sigmaExp[c] = Value() * 1e-2;
        }
        k.exponentialSigma = uint32_t(random());
        return k;
    }

    ScatteringLaneInput Input()
    {
        ScatteringLaneInput input;
        for (int lane = 0; lane < ScatteringLaneCount; ++lane) {
            input.snorm[lane] = double(int32_t(random() % 200000) - 1000);
            input.gainTimesRNominal[lane] = Value();
            input.gate[lane] = random() % 5 == 0 ? std::numeric_limits<double>::quiet_NaN() : 0.0;
        }
        input.tempTerm = double(float(Value() * 1e-3));
        input.primaryChannels = int(random() % 10);
        input.includePurewater = random() % 2 != 0;
        return input;
    }
};

CalibratedSample Filled()
{
    CalibratedSample sample;
    for (auto* values : {&sample.beta, &sample.bb, &sample.SigmaFactor, &sample.betaSigma, &sample.bbSigma})
        values->fill(Sentinel);
    sample.ChannelValid.fill(true);
    return sample;
}

bool SameBits(const CalibratedSample& first, const CalibratedSample& second)
{
    auto same = [](const auto& a, const auto& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; };
    return same(first.beta, second.beta) && same(first.bb, second.bb) &&
           same(first.SigmaFactor, second.SigmaFactor) && same(first.betaSigma, second.betaSigma) &&
           same(first.bbSigma, second.bbSigma) && first.ChannelValid == second.ChannelValid;
}

// The form for 512-bit registers computes exactly what the plain one does,
// bit for bit (an operation fused or reordered by the compiler would show), in
// both blocks and for every count, and leaves the channels after the block's
// count as they were.
TEST(ScatteringLanes, TheWideAndThePlainFormGiveTheSameBitsAndTouchOnlyTheirChannels)
{
    if (!WideScatteringLanesAvailable())
        GTEST_SKIP() << "this processor has no 512-bit vector registers";
    RandomLanes random;
    int differences = 0;
    int untouchedChecked = 0;
    for (int round = 0; round < 400; ++round) {
        const ScatteringLaneConstants constants = random.Constants();
        const ScatteringLaneInput input = random.Input();
        for (int block = 0; block < 2; ++block) {
            const int most =
                std::min(ScatteringLaneCount, CalibratedChannelCount - ScatteringLaneCount * block);
            for (int count = 1; count <= most; ++count) {
                CalibratedSample wide = Filled();
                CalibratedSample plain = Filled();
                CalibrateScatteringLanesWide(input, constants, block, count, wide);
                CalibrateScatteringLanesPlain(input, constants, block, count, plain);
                if (!SameBits(wide, plain) && ++differences <= 3)
                    ADD_FAILURE() << "round " << round << ", block " << block << ", count " << count;
                for (int chan = 0; chan < CalibratedChannelCount; ++chan) {
                    if (chan >= ScatteringLaneCount * block && chan < ScatteringLaneCount * block + count)
                        continue;
                    ++untouchedChecked;
                    EXPECT_EQ(wide.beta[size_t(chan)], Sentinel);
                    EXPECT_EQ(wide.bbSigma[size_t(chan)], Sentinel);
                    EXPECT_EQ(plain.SigmaFactor[size_t(chan)], Sentinel);
                    EXPECT_TRUE(plain.ChannelValid[size_t(chan)]);
                }
            }
        }
    }
    EXPECT_EQ(differences, 0);
    EXPECT_GT(untouchedChecked, 0);
}

// A lane whose gate is closed, or whose beta or bb is not finite, is an
// invalid channel: 0 for its values, the marker for its factor.
TEST(ScatteringLanes, AClosedGateOrANonFiniteBetaMakesTheChannelInvalid)
{
    ScatteringLaneConstants constants;
    for (int c = 0; c < ScatteringLaneCount; ++c) {
        constants.mu[c] = 2e-6;
        constants.toBbFactor[c] = double(float(7.0));
        constants.bbTilde[c] = 0.02;
        constants.sigma0[c] = 1;
    }
    ScatteringLaneInput input;
    input.primaryChannels = ScatteringLaneCount;
    for (int lane = 0; lane < ScatteringLaneCount; ++lane) {
        input.snorm[lane] = 1000;
        input.gainTimesRNominal[lane] = 1;
    }
    input.gate[1] = std::numeric_limits<double>::quiet_NaN(); // no valid gain
    input.gainTimesRNominal[2] = 0;                           // beta infinite
    for (auto calibrate : {&CalibrateScatteringLanesPlain, &CalibrateScatteringLanes}) {
        CalibratedSample out = Filled();
        calibrate(input, constants, 0, ScatteringLaneCount, out);
        EXPECT_TRUE(out.ChannelValid[0]);
        EXPECT_DOUBLE_EQ(out.beta[0], 2e-3);
        EXPECT_EQ(out.SigmaFactor[0], 1);
        for (const size_t chan : {size_t(1), size_t(2)}) {
            EXPECT_FALSE(out.ChannelValid[chan]) << chan;
            EXPECT_EQ(out.beta[chan], 0) << chan;
            EXPECT_EQ(out.bb[chan], 0) << chan;
            EXPECT_EQ(out.betaSigma[chan], 0) << chan;
            EXPECT_EQ(out.bbSigma[chan], 0) << chan;
            EXPECT_EQ(out.SigmaFactor[chan], NotComputedValue) << chan;
        }
    }
}

} // namespace
