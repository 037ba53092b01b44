/*
 * Keeps count, sum and sum of squares per channel and quantity, from which mean, deviation and
 * uncertainty are computed on demand without storing the samples.
 */
#include "calprocedures/StatsUtils.h"

#include "util/InstUtils.h"

#include <algorithm>
#include <cmath>

namespace {

void Add(StatRec& rec, double value)
{
    ++rec.N;
    rec.Sum += value;
    rec.SumSq += value * value;
}

} // namespace

void ClearStatsTable(SampleStats& table)
{
    table = SampleStats{};
}

void AccumulateSampleStats(const RawSample& sample, SampleStats& table)
{
    for (int c = 0; c < RawChannelCount; ++c) {
        const auto i = std::size_t(c);
        Add(table(c, StatSignal), sample.Signal[i]);
        Add(table(c, StatSignalDark), sample.SignalDark[i]);
        Add(table(c, StatReference), sample.Reference[i]);
        Add(table(c, StatReferenceDark), sample.ReferenceDark[i]);
        Add(table(c, StatRatio), sample.Ratio[i]);
    }
}

double StatsMean(const StatRec& rec)
{
    return rec.N == 0 ? 0.0 : rec.Sum / rec.N;
}

double StatsStdDev(const StatRec& rec)
{
    if (rec.N < 3)
        return 0;
    // As a double, n * (n - 1) cannot overflow an int. Values 1, 2, 3 give Sum 6 and SumSq 14, so
    // (3 * 14 - 36) / 6 = 1.
    const double n = rec.N;
    // Equal values can leave a radicand a few ulps below zero.
    const double radicand = (n * rec.SumSq - rec.Sum * rec.Sum) / (n * (n - 1));
    return radicand > 0 ? std::sqrt(radicand) : 0.0;
}

double StatsUncertainty(const StatRec& rec)
{
    if (rec.N < 3)
        return 0;
    return StatsStdDev(rec) / std::sqrt(double(rec.N));
}

int16_t MaxChannelGain(const RawSample& sample)
{
    // Capped so the loop stays within the raw channels a sample holds.
    const int channels = std::min(int(NumPrimaryChannels(sample.DeviceType)), RawChannelCount);
    int16_t highest = 0;
    // A Gain of 10 counts as setting 2.
    for (int c = 0; c < channels; ++c)
        highest = std::max(highest, int16_t(sample.Gain[std::size_t(c)] % 8));
    return highest;
}
