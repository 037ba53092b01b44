#include "calprocedures/dialog/RevisedTypedValues.h"

#include "calibration/CalibrationDataClass.h"
#include "calibration/GainSettings.h"
#include "calview/CalViewerBoxes.h"
#include "util/InstUtils.h"

#include <QStringList>

namespace {

// Every merge takes the baseline's polynomial sigma (it is never measured).
constexpr int32_t PartsOfEveryMerge = CalPartPolySigma;

// What a change divided the channel's gains by when it made them relative
// to another gain setting (a mu measured there): 1 when it did not.
double ReferenceFactor(const CalibrationDataClass& before, const CalibrationDataClass& after, int chan)
{
    const int setting = after.MuGain(chan);
    if (setting == before.MuGain(chan) || setting < FirstGain || setting > LastGain)
        return 1;
    const double factor = before.gain(chan, setting);
    return factor > 0 ? factor : 1;
}

// The typed value in after's terms: a gain, and the mu that goes with the
// gains, relative to the gain setting after's gains are relative to.
CalTypedValue InTermsOf(const CalTypedValue& typed, const CalibrationDataClass& before,
                        const CalibrationDataClass& after)
{
    const CalEditableValue& value = typed.value;
    const CalViewerBox* box = CalViewerBoxNamed(value.box);
    // A fluorescence channel's mu is its own: no merge moves its gains.
    const bool relative = box && box->relativeToGainSetting && value.part != CalPartFlMu;
    CalTypedValue current = typed;
    if (relative)
        current.number /= ReferenceFactor(before, after, value.chan);
    return current;
}

QString ValueName(const CalEditableValue& value, const CalibrationDataClass& held)
{
    const CalViewerBox* box = CalViewerBoxNamed(value.box);
    QString name = box ? box->caption : value.box;
    if (name.startsWith(u'*'))
        name.remove(0, 1);
    if (value.kind == NominalOffsets)
        name = QStringLiteral("Nominal ") + name;
    else if (value.kind == FlOffsets)
        name = QStringLiteral("Fl ") + name;
    if (!value.wholeCalibration && NumChannels(held.DeviceType) > 1)
        name = QStringLiteral("Channel %1 ").arg(value.chan + 1) + name;
    return name;
}

} // namespace

int32_t PartsThatMerge(const CalEditableValue& value)
{
    const CalViewerBox* box = CalViewerBoxNamed(value.box);
    if (!box || box->mergedBy == 0)
        return 0;
    // The mu merge of the backscattering channels leaves a fluorescence
    // channel's mu, which has a part of its own.
    return value.part == CalPartFlMu ? CalPartFlMu : box->mergedBy;
}

bool MergeWritesOver(const CalEditableValue& value, int32_t parts, bool keepEdits)
{
    // Starting again from the baseline also takes the fluorescence mu from it.
    const int32_t written = parts | PartsOfEveryMerge | (keepEdits ? 0 : CalPartFlMu);
    return (PartsThatMerge(value) & written) != 0;
}

void PutBackTypedValues(CalTypedRecord& record, const CalibrationDataClass& before,
                        CalibrationDataClass& revised,
                        const std::function<bool(const CalEditableValue&)>& overwritten)
{
    for (const CalTypedValue& typed : record.Values()) {
        if (overwritten(typed.value))
            WriteTypedValue(revised, InTermsOf(typed, before, revised));
    }
    record.ReadFrom(revised);
}

std::vector<CalTypedValue> ValuesNotHeld(const CalTypedRecord& record, const CalibrationDataClass& held)
{
    std::vector<CalTypedValue> missing;
    for (const CalTypedValue& typed : record.Values()) {
        if (!HoldsAsShown(held, typed))
            missing.push_back(typed);
    }
    return missing;
}

QString ValuesNotStoredMessage(const std::vector<CalTypedValue>& typed, const CalibrationDataClass& held)
{
    QStringList lines;
    for (const CalTypedValue& value : typed) {
        const QString name = ValueName(value.value, held);
        if (!CalBoxNumber(held, value.value)) {
            lines << name + QStringLiteral(": not kept");
            continue;
        }
        const CalTypedValue kept = TypedValueIn(held, value.value);
        lines << QStringLiteral("%1: %2, kept as %3").arg(name, TypedValueText(value), TypedValueText(kept));
    }
    return QStringLiteral("The instrument does not keep these typed values as they were typed; they stay "
                          "unsaved until the calibration is saved to a file:\n") +
           lines.join(u'\n');
}
