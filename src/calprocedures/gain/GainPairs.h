#pragma once
// What the gain procedure has measured so far: for each channel and pair of
// gains (pair k: gain k+1 over gain k), the net signal and net reference at
// the higher and at the lower gain, and how far each is collected.

#include "processing/RawSample.h"

#include <array>
#include <cstdint>
#include <optional>

// The collection state of one pair of gains (gain k+1 over gain k), per channel.
enum PairState : int32_t {
    PairNotCollected = 0,
    PairCollecting = 1,
    PairCollected = 2,
};
// Pairs 0..4: pair k compares gain k+1 with gain k. A gain outside 1..5 has no
// pair (the sensor reports one hexadecimal digit, so 6 to 15 can arrive).
constexpr int GainPairCount = 5;
using ChannelPairStates = std::array<std::array<PairState, GainPairCount>, RawChannelCount>;

template <typename T> using PerChannelPair = std::array<std::array<T, GainPairCount>, RawChannelCount>;

struct GainPairs {
    PerChannelPair<double> HighSig{}; // mean signal minus its background at gain k+1
    PerChannelPair<double> HighRef{}; // mean reference minus its background at gain k+1
    PerChannelPair<double> LowSig{};  // the same at gain k
    PerChannelPair<double> LowRef{};
    ChannelPairStates HighState{};
    ChannelPairStates LowState{};

    GainPairs() { Reset(); }
    // Nothing collected: signals 0, references 1.
    void Reset();
};

// The pair a channel at this gain setting collects its higher values for
// (gain - 1); none for a gain outside 1..5.
std::optional<int> HighPairOfGain(int gain);
