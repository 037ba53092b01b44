#include "processing/ScatteringLanes.h"
#include "processing/CalibratedSample.h"
#include "processing/CalibrationConstants.h"
#include "processing/ScatteringChannel.h"

#include <gtest/gtest.h>

#include <array>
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

    std::array<ScatteringChannelConstants, ScatteringLaneConstants::Lanes> Channels()
    {
        std::array<ScatteringChannelConstants, ScatteringLaneConstants::Lanes> channels{};
        for (ScatteringChannelConstants& k : channels) {
            k.Mu = Value();
            k.bTempCoeff = Value() * 1e-3;
            k.beta2bb = Value();
            k.toBb.factor = float(Value());
            k.toBb.betaOffset = Value() * 1e-4;
            k.toBb.bbOffset = Value() * 1e-4;
            k.a = Value();
            k.bbTilde = Value();
            k.waterAPlusA = Value();
            k.waterBb = Value() * 1e-3;
            k.sigma = {Value(), Value(), Value()};
            k.sigmaExp = Value() * 1e-2;
            k.useSigmaExp = random() % 2 != 0;
        }
        return channels;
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

// What the channels of the block get one by one in plain arithmetic.
CalibratedSample ChannelByChannel(const ScatteringLaneInput& input,
                                  const ScatteringChannelConstants* channels, int block, int count)
{
    CalibratedSample sample = Filled();
    for (int lane = 0; lane < count; ++lane) {
        const int chan = ScatteringLaneCount * block + lane;
        if (input.gate[lane] != 0)
            MarkScatteringChannelInvalid(sample, chan);
        else
            CalibrateScatteringChannel(channels[chan], input.snorm[lane], input.gainTimesRNominal[lane],
                                       input.tempTerm, chan < input.primaryChannels, input.includePurewater,
                                       sample, chan);
    }
    return sample;
}

// The side-by-side form computes exactly what the plain calibration of each
// channel computes, bit for bit, from the constants built lane by lane out of
// the channels' own (a formula changed in one form and not the other, or an
// operation fused or reordered by the compiler, would show), in both blocks
// and for every count, and leaves the channels after the block's count as
// they were. With the plain forms forced, or on a processor without 512-bit
// registers, this checks the plain form the calibration takes there.
TEST(ScatteringLanes, GiveTheBitsOfTheChannelByChannelCalibrationAndTouchOnlyTheirChannels)
{
    RandomLanes random;
    int differences = 0;
    int untouchedChecked = 0;
    for (int round = 0; round < 400; ++round) {
        const auto channels = random.Channels();
        const ScatteringLaneConstants constants = ScatteringLanesOf(channels.data(), int(channels.size()));
        const ScatteringLaneInput input = random.Input();
        for (int block = 0; block < 2; ++block) {
            const int most =
                std::min(ScatteringLaneCount, CalibratedChannelCount - ScatteringLaneCount * block);
            for (int count = 1; count <= most; ++count) {
                CalibratedSample lanes = Filled();
                CalibrateScatteringLanes(input, constants, channels.data(), block, count, lanes);
                const CalibratedSample expected = ChannelByChannel(input, channels.data(), block, count);
                if (!SameBits(lanes, expected) && ++differences <= 3)
                    ADD_FAILURE() << "round " << round << ", block " << block << ", count " << count;
                for (int chan = 0; chan < CalibratedChannelCount; ++chan) {
                    if (chan >= ScatteringLaneCount * block && chan < ScatteringLaneCount * block + count)
                        continue;
                    ++untouchedChecked;
                    EXPECT_EQ(lanes.beta[size_t(chan)], Sentinel);
                    EXPECT_EQ(lanes.bbSigma[size_t(chan)], Sentinel);
                    EXPECT_EQ(lanes.SigmaFactor[size_t(chan)], Sentinel);
                    EXPECT_TRUE(lanes.ChannelValid[size_t(chan)]);
                }
            }
        }
    }
    EXPECT_EQ(differences, 0);
    EXPECT_GT(untouchedChecked, 0);
}

// A lane whose gate is closed measured nothing: 0 for its values, the marker
// for its factor. A lane whose beta or bb is not finite is invalid too: the
// marker for the values that cannot be worked out, while a finite beta stays.
TEST(ScatteringLanes, AClosedGateOrAValueThatCannotBeWorkedOutMakesTheChannelInvalid)
{
    std::array<ScatteringChannelConstants, ScatteringLaneConstants::Lanes> channels{};
    for (ScatteringChannelConstants& k : channels) {
        k.Mu = 2e-6;
        k.toBb.factor = 7.0f;
        k.bbTilde = 0.02;
        k.sigma[0] = 1;
    }
    const ScatteringLaneConstants constants = ScatteringLanesOf(channels.data(), int(channels.size()));
    ScatteringLaneInput input;
    input.primaryChannels = ScatteringLaneCount;
    for (int lane = 0; lane < ScatteringLaneCount; ++lane) {
        input.snorm[lane] = 1000;
        input.gainTimesRNominal[lane] = 1;
    }
    input.gate[1] = std::numeric_limits<double>::quiet_NaN(); // no valid gain
    input.gainTimesRNominal[2] = 0;                           // beta infinite
    input.gainTimesRNominal[3] = 1e-41;                       // beta 2e38, bb 1.4e39: beyond single precision
    CalibratedSample out = Filled();
    CalibrateScatteringLanes(input, constants, channels.data(), 0, ScatteringLaneCount, out);

    constexpr double N = NotComputedValue;
    const double bb0 = double(float(2e-3 * 7)); // rounded to single precision
    const struct {
        size_t lane;
        bool valid;
        double beta, bb, sigmaFactor, betaSigma, bbSigma;
    } rows[] = {
        {0, true, 2e-3, bb0, 1, 2e-3, bb0},
        {1, false, 0, 0, N, 0, 0},
        {2, false, N, N, N, N, N},
        {3, false, 2e38, N, N, N, N},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lane);
        EXPECT_EQ(out.ChannelValid[row.lane], row.valid);
        EXPECT_DOUBLE_EQ(out.beta[row.lane], row.beta);
        EXPECT_DOUBLE_EQ(out.bb[row.lane], row.bb);
        EXPECT_DOUBLE_EQ(out.SigmaFactor[row.lane], row.sigmaFactor);
        EXPECT_DOUBLE_EQ(out.betaSigma[row.lane], row.betaSigma);
        EXPECT_DOUBLE_EQ(out.bbSigma[row.lane], row.bbSigma);
    }
}

} // namespace
