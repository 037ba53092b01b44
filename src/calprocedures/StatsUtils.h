#pragma once
// Running statistics of raw samples: the gain and dark-offset procedures add
// every sample they take and read back means, deviations and uncertainties.
//
// A table keeps one accumulator per channel 0..12 and quantity; the channel
// index comes first, as the procedures' grids list channels by row.

#include "calibration/GainSettings.h"
#include "processing/RawSample.h"
#include "util/CheckedArray.h"

#include <cstdint>

// One accumulator: how many values, their sum and the sum of their squares.
struct StatRec {
    int32_t N = 0;
    double Sum = 0;
    double SumSq = 0;
};

// The quantities of a sample that a table accumulates per channel.
enum StatQuantity : int {
    StatSignal = 0,        // RawSample::Signal
    StatSignalDark = 1,    // RawSample::SignalDark
    StatReference = 2,     // RawSample::Reference
    StatReferenceDark = 3, // RawSample::ReferenceDark
    StatRatio = 4,         // RawSample::Ratio, the normalized ratio
};
constexpr int StatQuantityCount = 5;

struct SampleStats {
    // An index outside the table throws std::out_of_range.
    StatRec& operator()(int channel, StatQuantity quantity) { return m_recs[channel][quantity]; }
    const StatRec& operator()(int channel, StatQuantity quantity) const { return m_recs[channel][quantity]; }

private:
    CheckedArray<CheckedArray<StatRec, StatQuantityCount>, RawChannelCount> m_recs;
};

// One table per gain setting 1..5 (the dark-offset statistics).
struct SampleStatsByGain {
    // A gain outside 1..5 throws std::out_of_range.
    SampleStats& operator[](int gain) { return m_tables[gain - FirstGain]; }
    const SampleStats& operator[](int gain) const { return m_tables[gain - FirstGain]; }

private:
    CheckedArray<SampleStats, GainCount> m_tables;
};

void ClearStatsTable(SampleStats& table);
// Adds the five quantities of every channel 0..12, whether or not the sensor
// has that channel.
void AccumulateSampleStats(const RawSample& sample, SampleStats& table);

// Sum / N; 0 without values.
double StatsMean(const StatRec& rec);
// The sample standard deviation; 0 below three values.
double StatsStdDev(const StatRec& rec);
// The standard error of the mean, StatsStdDev / sqrt(N); 0 below three values.
double StatsUncertainty(const StatRec& rec);

// The highest gain setting (Gain modulo 8) over the sample's backscattering
// channels; 0 when the model has none.
int16_t MaxChannelGain(const RawSample& sample);
