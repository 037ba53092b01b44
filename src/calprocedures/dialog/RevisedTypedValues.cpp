#include "calprocedures/dialog/RevisedTypedValues.h"

#include "calibration/CalibrationDataClass.h"
#include "calview/CalBoxCaptions.h"
#include "util/InstUtils.h"

#include <QStringList>

namespace {

bool IsGain(const CalEditableValue& value)
{
    return value.box.startsWith(QLatin1String("GainBox_"));
}

// The polynomial sigma is never measured: every merge takes the baseline's
// second and third coefficients.
bool IsPolynomialSigma(const CalEditableValue& value)
{
    return value.box == QLatin1String("SigmaBox_1") || value.box == QLatin1String("SigmaBox_2");
}

// What a change divided the channel's gains by when it made them relative
// to another gain setting (a mu measured there): 1 when it did not.
double ReferenceFactor(const CalibrationDataClass& before, const CalibrationDataClass& after, int chan)
{
    const int setting = after.MuGain(chan);
    if (setting == before.MuGain(chan) || setting < 1 || setting > 5)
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
    const bool relative = IsGain(value) || (value.box == QLatin1String("MuBox") && value.part == CalPartMu);
    CalTypedValue current = typed;
    if (relative)
        current.number /= ReferenceFactor(before, after, value.chan);
    return current;
}

QString ValueName(const CalEditableValue& value, const CalibrationDataClass& held)
{
    QString name = CalBoxCaption(value.box);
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
    if (value.kind != NoOffsetKind)
        return CalPartOffset;
    const QString& box = value.box;
    if (IsGain(value))
        return CalPartGain;
    if (box == QLatin1String("MuBox") || box == QLatin1String("MuRhoBox"))
        return value.part; // CalPartMu, or CalPartFlMu on a fluorescence channel
    if (box == QLatin1String("bCalTempBox"))
        return CalPartMu;
    if (box == QLatin1String("SigmaExpBox") || box == QLatin1String("SigmaBox_0"))
        return CalPartExpSigma;
    return 0;
}

bool MergeWritesOver(const CalEditableValue& value, int32_t parts, bool keepEdits)
{
    if (IsPolynomialSigma(value))
        return true;
    if (value.part == CalPartFlMu)
        return !keepEdits;
    return (PartsThatMerge(value) & parts) != 0;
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
