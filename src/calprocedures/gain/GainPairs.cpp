/*
 * Puts the collected pairs back to their starting values and maps a gain setting to its pair
 * index.
 */
#include "calprocedures/gain/GainPairs.h"

void GainPairs::Reset()
{
    for (auto& row : HighSig)
        row.fill(0);
    for (auto& row : LowSig)
        row.fill(0);
    for (auto& row : HighRef)
        row.fill(1.0);
    for (auto& row : LowRef)
        row.fill(1.0);
    for (auto& row : HighState)
        row.fill(PairNotCollected);
    for (auto& row : LowState)
        row.fill(PairNotCollected);
}

std::optional<int> HighPairOfGain(int gain)
{
    if (gain < 1 || gain > GainPairCount)
        return std::nullopt;
    // Gain 5 gives 4, the last valid index; 0 and 6 give none.
    return gain - 1;
}
