#include "calprocedures/gain/GainRatios.h"

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/ProcedureChannelName.h"
#include "util/ConversionUtils.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr int FirstPair = 1;
constexpr int LastPair = 4;

// One side of a ratio: net signal over net reference at one gain, less that
// gain's dark offset once it is measured. Single precision at every step, as
// the sensor's own gain arithmetic is.
float NormalizedSide(const CalMeasurements& measured, double netSignal, double netReference, int chan,
                     int gain)
{
    float value = float(netSignal);
    if (measured.OffsetsDone) {
        const SampleStats& dark = measured.DarkStats[gain];
        value =
            float(double(value) - StatsMean(dark(chan, StatSignal)) + StatsMean(dark(chan, StatSignalDark)));
    }
    return float(double(value) / netReference);
}

OperationResult RatioMissing(const CalibrationDataClass& instCal, int chan, int k)
{
    return OperationResult::Failed(
        QStringLiteral("Gains were not set: the ratio of gain %1 to gain %2 of "
                       "channel %3 could not be computed. Measure the gains again.")
            .arg(k + 1)
            .arg(k)
            .arg(ProcedureChannelName(instCal, chan)));
}

// Gains 1..5 of one channel chained from its ratios; false when gain 1 was
// neither below 1 nor the reference 1.
bool ChainChannelGains(CalibrationDataClass& cal, const CalMeasurements& measured, int chan)
{
    bool referenceKept = true;
    const double first = cal.gain(chan, 1);
    if (first < 1)
        cal.Setgain(chan, 1, 1.0 / double(*GainRatio(measured, chan, FirstPair)));
    else if (first != 1.0)
        referenceKept = false;
    for (int k = FirstPair; k <= LastPair; ++k) {
        const double ratio = *GainRatio(measured, chan, k);
        cal.Setgain(chan, k + 1, RoundToSignificant(ratio * cal.gain(chan, k), 5));
    }
    return referenceKept;
}

} // namespace

std::optional<float> GainRatio(const CalMeasurements& measured, int chan, int k)
{
    if (k < FirstPair || k > LastPair)
        throw std::out_of_range("gain pair out of range");
    const GainPairs& pairs = measured.Gains;
    const auto c = std::size_t(chan);
    const auto p = std::size_t(k);
    const float high = NormalizedSide(measured, pairs.HighSig.at(c)[p], pairs.HighRef.at(c)[p], chan, k + 1);
    const float low = NormalizedSide(measured, pairs.LowSig.at(c)[p], pairs.LowRef.at(c)[p], chan, k);
    if (!std::isfinite(high) || !std::isfinite(low) || low == 0)
        return std::nullopt;
    const float ratio = high / low;
    if (!std::isfinite(ratio))
        return std::nullopt;
    return ratio;
}

OperationResult GainUpdate(CalMeasurements& measured, int channels, const CalibrationDataClass& instCal,
                           CalibrationDataClass& newCal)
{
    if (!measured.GainsDone)
        return {};
    for (int chan = 0; chan < channels; ++chan) {
        for (int k = FirstPair; k <= LastPair; ++k) {
            if (!GainRatio(measured, chan, k)) {
                measured.GainsDone = false;
                return RatioMissing(instCal, chan, k);
            }
        }
    }
    // The gains are chained on a copy, so that a write the calibration refuses
    // leaves newCal as it was.
    CalibrationDataClass chained = newCal;
    bool referencesKept = true;
    try {
        for (int chan = 0; chan < channels; ++chan)
            referencesKept = ChainChannelGains(chained, measured, chan) && referencesKept;
    } catch (const std::exception&) {
        measured.GainsDone = false;
        return OperationResult::Failed(
            QStringLiteral("Gains were not set: the measured gain ratios do not give "
                           "a usable gain table. Measure the gains again."));
    }
    newCal = chained;
    if (!referencesKept)
        return {true, QStringLiteral("Error setting gains.")};
    return {};
}
