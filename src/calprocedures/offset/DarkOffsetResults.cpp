/*
 * Turns the collected dark statistics into 16-bit offsets in two passes. The first walks the
 * channels and gains, derives each offset from the means, and rounds, checks and queues it. The
 * second hands the queue to the calibration's setters, and runs only if every value fitted. The
 * calibration written to is also the one the channel links are read from, so the passes must not
 * be merged: a write could then come before a later link is read.
 */
#include "calprocedures/offset/DarkOffsetResults.h"

#include "calibration/CalibrationDataClass.h"
#include "calibration/GainSettings.h"
#include "calprocedures/ProcedureChannelName.h"
#include "util/ConversionUtils.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

enum class OffsetKind { Dark, Nominal, Fluorescence };

struct OffsetWrite {
    OffsetKind kind;
    int chan;
    int gain;
    int16_t value;
};

double Mean(const SampleStats& stats, int chan, StatQuantity quantity)
{
    return StatsMean(stats(chan, quantity));
}

// Every offset to store, each checked before any is stored, so a value that
// does not fit leaves the calibration as it was.
class OffsetPlan {
public:
    // The plan keeps a reference, so the calibration must outlive it.
    explicit OffsetPlan(const CalibrationDataClass& layout) : m_layout(layout) {}

    // False, with the reason, once a value does not fit.
    bool Add(OffsetKind kind, int chan, int gain, double value)
    {
        // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5
        // becomes 4.
        const double rounded = std::nearbyint(value);
        // Tested after rounding, so 32767.4 fits and 32767.5 does not. Written as a negated range
        // so that NaN, which fails both comparisons, is refused too.
        if (!(rounded >= INT16_MIN && rounded <= INT16_MAX)) {
            m_failure = OperationResult::Failed(
                QStringLiteral(
                    "The offset of channel %1 at gain %2 came out as %3 counts, which a calibration "
                    "cannot hold. No offsets were stored.")
                    .arg(ProcedureChannelName(m_layout, chan))
                    .arg(gain)
                    .arg(DoubleToText(rounded)));
            return false;
        }
        m_writes.push_back({kind, chan, gain, int16_t(rounded)});
        return true;
    }

    // Meaningful only after Add has returned false.
    OperationResult Failure() const { return m_failure; }

    void WriteInto(CalibrationDataClass& cal) const
    {
        for (const OffsetWrite& w : m_writes) {
            switch (w.kind) {
            case OffsetKind::Dark:
                cal.SetDarkOffset(w.chan, w.gain, w.value);
                break;
            case OffsetKind::Nominal:
                cal.SetNomOffset(w.chan, w.gain, w.value);
                break;
            case OffsetKind::Fluorescence:
                cal.SetFlOffset(w.chan, w.gain, w.value);
                break;
            }
        }
    }

private:
    const CalibrationDataClass& m_layout;
    std::vector<OffsetWrite> m_writes;
    OperationResult m_failure;
};

// Returns false only when an Add has failed, so the caller can rely on the plan's failure being
// filled in.
bool PlanChannel(OffsetPlan& plan, const CalMeasurements& measured, bool fluorescence,
                 const CalibrationDataClass& layout, const CalibrationDataClass& instCal, int chan, int gain)
{
    const SampleStats& dark = measured.DarkStats[gain];
    const SampleStats& flDark = measured.FlDarkStats[gain];
    // A virtual channel sees light only while the fluorescence source is on.
    const SampleStats& own = fluorescence && layout.IsVirtualChannel(chan) ? flDark : dark;
    const double background = Mean(own, chan, StatSignalDark);
    // The difference is taken between unrounded means: a signal of 20.6 over a background of 10.4
    // stores 10 and 10, not 11.
    if (!plan.Add(OffsetKind::Nominal, chan, gain, background) ||
        !plan.Add(OffsetKind::Dark, chan, gain, Mean(own, chan, StatSignal) - background))
        return false;
    // The link is a channel number counted from 1, and a value below 1 means that this channel
    // excites none. Hence the excited - 1 below.
    const int excited = fluorescence ? layout.IsExcitationForChannel(chan) : 0;
    if (excited < 1)
        return true;
    // The light's extra signal is added to the offset already being subtracted: 140 lit less 100
    // dark, plus 15 in instCal, gives 55. It is stored under the excited channel, not under chan.
    const double extra = Mean(flDark, chan, StatSignal) - Mean(dark, chan, StatSignal);
    return plan.Add(OffsetKind::Fluorescence, excited - 1, gain, extra + instCal.FlOffset(excited - 1, gain));
}

} // namespace

OperationResult WriteDarkOffsets(const CalMeasurements& measured, DeviceType model, int channels,
                                 const CalibrationDataClass& instCal, CalibrationDataClass& newCal)
{
    const bool fluorescence = DeviceModelOf(model).fluorescence == FluorescenceLayout::LinkedChannels;
    // Planned from the links as they stand before anything is written.
    const CalibrationDataClass& layout = newCal;
    OffsetPlan plan(layout);
    for (int chan = 0; chan < channels; ++chan) {
        for (int gain = FirstGain; gain <= LastGain; ++gain) {
            if (!PlanChannel(plan, measured, fluorescence, layout, instCal, chan, gain))
                return plan.Failure();
        }
    }
    plan.WriteInto(newCal);
    return {};
}
