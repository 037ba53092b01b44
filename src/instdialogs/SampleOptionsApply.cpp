/*
 * Turns what the user entered in the sampling options into the command texts for the connected
 * type of sensor, in two stages. Planning only reads the record and the entry: it checks the boxes
 * that type uses, raises a period that is too short, and builds the texts, or returns a plan that
 * names a bad box or asks for confirmation. Queueing then sends the texts of a ready plan in their
 * order. The checks and the plan builders depend on each other: a box whose value a builder
 * converts must have been checked for the same type and mode.
 */
#include "instdialogs/SampleOptionsApply.h"

#include "calibration/CalibrationDataClass.h"
#include "instrument/InstrumentRecord.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/SamplingCommandTexts.h"
#include "util/ConversionUtils.h"

#include <array>
#include <cfloat>
#include <cmath>

namespace {

// The field of the sensor's settings a box ends up in decides what it may hold.
enum class FieldKind { Single, Int32 };

// Ties a control to the entry field it fills and to the limits of its value. The member pointer
// lets the same checking and converting code serve every box, and also identifies the total
// duration box in BoxText.
struct BoxRule {
    const char* name; // the control
    const char* caption;
    QString SampleOptionsEntry::*text;
    FieldKind kind;
    bool negativeAllowed = true; // a period or a delay cannot run backwards
};

const BoxRule PeriodBox{"RateBox_1", "Sample Period", &SampleOptionsEntry::period, FieldKind::Single, false};
const BoxRule DelayBox{"DelayBox", "Start Delay", &SampleOptionsEntry::startDelay, FieldKind::Int32, false};
const BoxRule WarmupBox{"WarmupBox", "Burst Warmup", &SampleOptionsEntry::warmup, FieldKind::Int32};
const BoxRule LengthBox{"BurstLengthBox", "Burst length", &SampleOptionsEntry::burstLength, FieldKind::Int32};
const BoxRule IntervalBox{"BurstCycleBox", "Burst interval", &SampleOptionsEntry::burstInterval,
                          FieldKind::Single};
// The same control and field as IntervalBox, but the Corvo takes the interval as a whole number,
// so the value must also fit 32 bits.
const BoxRule CorvoIntervalBox{"BurstCycleBox", "Burst interval", &SampleOptionsEntry::burstInterval,
                               FieldKind::Int32};
const BoxRule TotalBox{"TotalDurationBox", "Total Duration", &SampleOptionsEntry::totalDuration,
                       FieldKind::Single};
const BoxRule OperateTimeBox{"ShutterTimeBox", "Operate Time", &SampleOptionsEntry::operateTime,
                             FieldKind::Single};

bool FitsField(double value, FieldKind kind)
{
    // Infinity and NaN fail this comparison too, so neither gets through; 1e39 is refused because
    // a float ends near 3.4e38.
    if (kind == FieldKind::Single)
        return std::fabs(value) <= FLT_MAX;
    // Tries the very conversion WholeNumber makes later, so a value that passes here cannot make
    // it throw there.
    try {
        RoundToInt32(value);
        return true;
    } catch (const ConversionError&) {
        return false;
    }
}

// The box's text that goes to the sensor; an empty total duration is none.
QString BoxText(const SampleOptionsEntry& entry, const BoxRule& box)
{
    const QString text = entry.*box.text;
    // Checking and sending both read the box through this function, so a blank total duration
    // passes as a number and goes out as 0. Any other blank box keeps its text.
    if (box.text == &SampleOptionsEntry::totalDuration && text.trimmed().isEmpty())
        return QStringLiteral("0");
    return text;
}

// The first of the boxes that holds no number its setting can take.
const BoxRule* FirstBadBox(const SampleOptionsEntry& entry, std::initializer_list<const BoxRule*> boxes)
{
    for (const BoxRule* box : boxes) {
        double value = 0;
        // The order matters: value is meaningful only once the text was read as a number. A start
        // delay of "-5" is refused, while a warmup of "-5" passes because its rule allows
        // negatives.
        if (!ReadRegionalNumber(BoxText(entry, *box), value) || !FitsField(value, box->kind) ||
            (value < 0 && !box->negativeAllowed))
            return box;
    }
    return nullptr;
}

SampleApplyPlan Refused(const SampleOptionsEntry& entry, const BoxRule& box)
{
    SampleApplyPlan plan;
    plan.status = SampleApplyStatus::BadBox;
    plan.badBox = QString::fromLatin1(box.name);
    // Quotes the box as the user typed it, trimmed, not the text BoxText would put in its place.
    plan.message = QStringLiteral("%1: \"%2\" is not a number the sensor can take.")
                       .arg(QString::fromLatin1(box.caption), (entry.*box.text).trimmed());
    return plan;
}

QString Invariant(const SampleOptionsEntry& entry, const BoxRule& box)
{
    return NormalizeNumberText(BoxText(entry, box));
}

int32_t WholeNumber(const SampleOptionsEntry& entry, const BoxRule& box)
{
    // Call it only for a box that FirstBadBoxOf has checked as Int32, since the rounding throws
    // for a value out of range.
    return RoundToInt32(TextToDouble(BoxText(entry, box)));
}

int16_t Wavelength(const InstrumentRecord& record, int channel)
{
    // Without a calibration the result is 0, which the caller takes as no such channel.
    return record.Calibration ? record.Calibration->lambda(channel) : 0;
}

// A channel with no option selected gets no line: no mode names that.
QString FluorescenceLines(const InstrumentRecord& record, const SampleOptionsEntry& entry)
{
    QString lines;
    const int options[] = {entry.fl1, entry.fl2};
    for (int i = 0; i < 2; ++i) {
        // The two options belong to channels 6 and 7. With fl1 at -1 and fl2 at 1, only channel 7
        // gets a line, provided its wavelength is above 0.
        const int16_t wavelength = Wavelength(record, 6 + i);
        if (wavelength > 0 && options[i] >= 0 && options[i] <= 2)
            lines += FluorescenceModeLine(wavelength, options[i]);
    }
    return lines;
}

void PlanLumivane(const InstrumentRecord& record, const SampleOptionsEntry& entry, float period,
                  bool timeShare, SampleApplyPlan& plan)
{
    const bool lumivane6 = record.Instrument.DeviceType == DeviceLumivane6;
    const QString fl = lumivane6 ? FluorescenceLines(record, entry) : QString();
    LumivaneLogSettings log;
    log.period = period;
    log.startDelay = Invariant(entry, DelayBox);
    log.sleepWhenMemoryFills = entry.sleepWhenMemoryFills;
    log.startOnPowerUp = entry.startOnPowerUp;
    log.burstMode = entry.burstMode;
    log.warmup = Invariant(entry, WarmupBox);
    log.burstLength = Invariant(entry, LengthBox);
    log.burstInterval = Invariant(entry, IntervalBox);
    log.totalDuration = Invariant(entry, TotalBox);
    // Every burst box goes into this line even with burst mode off, so FirstBadBoxOf checks them
    // all for a Lumivane in either mode.
    QString settings = LumivaneLogLine(log);
    if (HasShutter(record.Instrument)) {
        ShutterSettings shutter;
        shutter.enabled = entry.shutterEnabled;
        shutter.automatic = entry.shutterAutomatic;
        shutter.operateTime = Invariant(entry, OperateTimeBox);
        shutter.clockwise = entry.clockwise;
        settings += ShutterLine(shutter, record.Instrument.Firmware);
    }
    // With time-share on, the longer period must be in place before a
    // channel starts sharing.
    plan.texts << (timeShare ? settings + fl : fl + settings);
    if (entry.nonvolatile) {
        // Storing comes after the settings, so that the new values are the ones kept.
        plan.texts << StoreLogText();
        if (lumivane6)
            plan.texts << StoreFlText();
    }
    plan.clearResponse = true;
}

void PlanNerio(const SampleOptionsEntry& entry, const QString& period, SampleApplyPlan& plan)
{
    NerioLogSettings log;
    log.period = period;
    log.startDelay = Invariant(entry, DelayBox);
    log.startOnPowerUp = entry.startOnPowerUp;
    log.burstMode = entry.burstMode;
    log.warmup = Invariant(entry, WarmupBox);
    log.burstLength = Invariant(entry, LengthBox);
    log.burstInterval = Invariant(entry, IntervalBox);
    plan.texts << NerioLogLine(log);
    if (entry.nonvolatile)
        plan.texts << StoreLogText();
}

void PlanCorvo(const InstrumentRecord& record, const SampleOptionsEntry& entry, const QString& period,
               SampleApplyPlan& plan)
{
    CorvoSamplingSettings settings;
    settings.burstMode = entry.burstMode;
    // Outside burst mode the two boxes were not checked, so converting them here could throw; this
    // condition must match the one in FirstBadBoxOf.
    if (entry.burstMode) {
        settings.burstLength = WholeNumber(entry, LengthBox);
        settings.burstInterval = WholeNumber(entry, CorvoIntervalBox);
    }
    settings.period = period;
    settings.startDelay = Invariant(entry, DelayBox);
    settings.hexFormat = entry.hexFormat;
    plan.texts << CorvoSamplingLines(settings, record.Sampling.BurstCycle);
    plan.clearResponse = true;
}

const BoxRule* FirstBadBoxOf(const InstrumentRecord& record, const SampleOptionsEntry& entry)
{
    // The lists follow what the plan builders read for each type. Their order decides which box is
    // reported when several are bad: the period comes first.
    const DeviceType type = record.Instrument.DeviceType;
    if (IsLumivane(type)) {
        // The operate time counts only with a shutter, so text left in that box cannot block a
        // sensor without one.
        if (HasShutter(record.Instrument)) {
            return FirstBadBox(entry, {&PeriodBox, &DelayBox, &LengthBox, &IntervalBox, &WarmupBox, &TotalBox,
                                       &OperateTimeBox});
        }
        return FirstBadBox(entry, {&PeriodBox, &DelayBox, &LengthBox, &IntervalBox, &WarmupBox, &TotalBox});
    }
    if (IsFathraOrNerio(type))
        return FirstBadBox(entry, {&PeriodBox, &DelayBox, &LengthBox, &IntervalBox, &WarmupBox});
    if (IsCorvo(type)) {
        if (entry.burstMode)
            return FirstBadBox(entry, {&PeriodBox, &DelayBox, &LengthBox, &CorvoIntervalBox});
        return FirstBadBox(entry, {&PeriodBox, &DelayBox});
    }
    return nullptr;
}

} // namespace

SampleApplyPlan PlanSampleApply(const InstrumentRecord& record, const SampleOptionsEntry& entry,
                                bool timeShareConfirmed)
{
    if (const BoxRule* bad = FirstBadBoxOf(record, entry))
        return Refused(entry, *bad);

    SampleApplyPlan plan;
    // For the sensor types planned below, the period has passed the FLT_MAX check, so narrowing it
    // to float stays finite.
    float period = static_cast<float>(TextToDouble(entry.period));
    QString periodText = entry.period;
    if (period < MinimumPeriod) {
        period = MinimumPeriod;
        // Number and text change together because a Lumivane gets the number and the others get
        // the text. The literal 0.1 is used since a float 0.1 widened to double is about
        // 0.1000000015. periodShown holds the corrected period for display.
        periodText = plan.periodShown = DoubleToText(0.1);
    }
    const DeviceType type = record.Instrument.DeviceType;
    if (IsLumivane(type)) {
        const bool timeShare =
            type == DeviceLumivane6 && (entry.fl1 == FlModeTimeShare || entry.fl2 == FlModeTimeShare);
        if (timeShare && period < MinimumTimeSharePeriod) {
            // Nothing is planned until the user agrees. The caller asks and then plans again with
            // timeShareConfirmed set, and the whole plan is worked out afresh from the entry.
            if (!timeShareConfirmed) {
                plan.status = SampleApplyStatus::AskTimeShare;
                return plan;
            }
            // periodText can stay as it is: time-share occurs only on a Lumivane 6, whose plan
            // takes the number.
            period = MinimumTimeSharePeriod;
            plan.periodShown = DoubleToText(0.3);
        }
        PlanLumivane(record, entry, period, timeShare, plan);
    } else if (IsFathraOrNerio(type)) {
        PlanNerio(entry, NormalizeNumberText(periodText), plan);
    } else if (IsCorvo(type)) {
        PlanCorvo(record, entry, NormalizeNumberText(periodText), plan);
    }
    return plan;
}

void QueueSampleApply(WindowContext& window, const SampleApplyPlan& plan)
{
    // A plan that was refused or still waits for an answer must leave both the sensor and the
    // response text alone.
    if (plan.status != SampleApplyStatus::Ready)
        return;
    for (const QString& text : plan.texts)
        QueueToInstrument(window, text);
    // Asked for by the Lumivane and Corvo plans; the Nerio plan does not set it.
    if (plan.clearResponse)
        window.Record.ResponseText.clear();
}
