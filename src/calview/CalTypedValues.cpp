/*
 * Tells which calibration values a user changed, and carries those values from one calibration to
 * another. The functions at the top turn a box name, channel and offset kind into a value key,
 * then read, write or compare what a calibration holds under that key. CalBoxTyping compares box
 * texts with what the boxes were filled with, so Filled has to come before Note for a box to
 * count. CalTypedRecord keeps confirmed values in order, and ReadFrom refreshes them from a
 * calibration.
 */
#include "calview/CalTypedValues.h"

#include "calibration/CalibrationDataClass.h"
#include "util/InstUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// The part an edit changes on that channel: the mu values of a
// fluorescence channel are its own part.
int32_t PartOn(const CalViewerBox& box, DeviceType type, int chan)
{
    // Channels count from 0, so with three primary channels a mu box on channel 2 keeps CalPartMu
    // and on channel 3 gets CalPartFlMu. A type with no primary channels keeps the box's own part
    // throughout.
    const int primary = NumPrimaryChannels(type);
    return box.part == CalPartMu && primary > 0 && chan >= primary ? CalPartFlMu : box.part;
}

// NaN compares unequal to itself, so without the second test two calibrations both holding NaN in
// a value would count as different.
bool SameNumber(double first, double second)
{
    return first == second || (std::isnan(first) && std::isnan(second));
}

// Whether what a box holds reads as another value than what it was filled
// with; a text its field refuses has no value.
bool ReadsOtherwise(const CalViewerBox& box, DeviceType type, const QString& held, const QString& filled)
{
    // Text has no numeric reading, so even a changed space counts.
    if (box.form == CalBoxForm::Text)
        return held != filled;
    const std::optional<double> typed = ReadCalBoxFor(box.name, type, held);
    if (!typed)
        return false;
    // If the filled text does not read as a number, whatever readable number replaced it is a
    // change.
    const std::optional<double> shown = ReadCalBoxFor(box.name, type, filled);
    return !shown || *typed != *shown;
}

} // namespace

std::vector<CalEditableValue> CalEditableValues(DeviceType type)
{
    std::vector<CalEditableValue> values;
    for (const CalViewerBox& box : CalViewerBoxes()) {
        // Channel 0 stands in for the whole calibration here, the same key EditableValueOf builds.
        if (box.part != 0 && box.wholeCalibration)
            values.push_back({box.name, 0, NoOffsetKind, box.part, true});
    }
    // A type reporting no channels still gets the values of channel 0.
    const int channels = std::max(1, NumChannels(type));
    for (int chan = 0; chan < channels; ++chan) {
        for (const CalViewerBox& box : CalViewerBoxes()) {
            if (box.part != 0 && !box.wholeCalibration && !IsOffsetBox(box))
                values.push_back({box.name, chan, NoOffsetKind, PartOn(box, type, chan)});
        }
        // Offset boxes are shared by the three kinds, so each box yields three values per channel,
        // told apart by kind.
        for (const CalOffsetKind kind : {DarkOffsets, NominalOffsets, FlOffsets}) {
            for (const CalViewerBox& box : CalViewerBoxes()) {
                if (IsOffsetBox(box))
                    values.push_back({box.name, chan, kind, CalPartOffset});
            }
        }
    }
    return values;
}

std::optional<CalEditableValue> EditableValueOf(const CalibrationDataClass& calibration, const QString& name,
                                                int chan, CalOffsetKind kind)
{
    const DeviceType type = calibration.DeviceType;
    const CalViewerBox* box = CalViewerBoxNamed(name);
    if (!box || !box->editable || !box->stored || box->part == 0)
        return std::nullopt;
    if (box->followsReceiver && GainsFollowedChannel(calibration, chan) >= 0)
        return std::nullopt;
    if (IsOffsetBox(*box)) {
        // With no kind shown, an offset box has no value behind it to edit.
        if (kind == NoOffsetKind)
            return std::nullopt;
        return CalEditableValue{name, chan, kind, CalPartOffset};
    }
    // The channel shown is dropped, so that the same box edited while channel 0 and then channel 2
    // is shown gives one value under SameValue, not two.
    if (box->wholeCalibration)
        return CalEditableValue{name, 0, NoOffsetKind, box->part, true};
    return CalEditableValue{name, chan, NoOffsetKind, PartOn(*box, type, chan)};
}

bool SameValue(const CalEditableValue& first, const CalEditableValue& second)
{
    // The part is left out: it describes what an edit affects and does not identify the value.
    return first.box == second.box && first.chan == second.chan && first.kind == second.kind;
}

CalTypedValue TypedValueIn(const CalibrationDataClass& calibration, const CalEditableValue& value)
{
    CalTypedValue typed{value, 0, QString()};
    // A text box yields no number, so its number stays 0 and the text carries the value.
    if (const std::optional<double> number = CalBoxNumber(calibration, value))
        typed.number = *number;
    else
        typed.text = CalBoxShownText(calibration, value);
    return typed;
}

void WriteTypedValue(CalibrationDataClass& calibration, const CalTypedValue& typed)
{
    // The calibration's answer picks the branch, as in TypedValueIn. A number goes in directly
    // rather than through its box text, so no digits are lost to display rounding.
    if (CalBoxNumber(calibration, typed.value))
        SetCalBoxNumber(calibration, typed.value, typed.number);
    else
        StoreCalBoxText(calibration, typed.value, typed.text);
}

QString TypedValueText(const CalTypedValue& typed)
{
    const CalViewerBox* box = CalViewerBoxNamed(typed.value.box);
    if (!box || box->form == CalBoxForm::Text)
        return typed.text;
    return CalBoxText(box->form, typed.number);
}

bool HoldsAsShown(const CalibrationDataClass& calibration, const CalTypedValue& typed)
{
    // Both sides go through the same formatting, so digits beyond those displayed cannot make them
    // differ.
    return TypedValueText(TypedValueIn(calibration, typed.value)) == TypedValueText(typed);
}

bool EditableValuesDiffer(const CalibrationDataClass& first, const CalibrationDataClass& second)
{
    // The first calibration's type alone decides which values are compared.
    for (const CalEditableValue& value : CalEditableValues(first.DeviceType)) {
        const std::optional<double> a = CalBoxNumber(first, value);
        const std::optional<double> b = CalBoxNumber(second, value);
        const bool same =
            a && b ? SameNumber(*a, *b) : CalBoxShownText(first, value) == CalBoxShownText(second, value);
        if (!same)
            return true;
    }
    return false;
}

// ---- CalBoxTyping ----

void CalBoxTyping::Filled(const QMap<QString, QString>& texts)
{
    // Boxes not named in texts keep their earlier fill text, and values already noted as typed
    // stay noted.
    for (auto text = texts.cbegin(); text != texts.cend(); ++text)
        m_filled.insert(text.key(), text.value());
}

// Must run with the channel and kind the boxes were filled for, and before they are filled for
// another, because Filled replaces the texts compared here.
void CalBoxTyping::Note(const QMap<QString, QString>& boxes, const CalibrationDataClass& shown, int chan,
                        CalOffsetKind kind)
{
    const DeviceType type = shown.DeviceType;
    for (auto held = boxes.cbegin(); held != boxes.cend(); ++held) {
        const auto filled = m_filled.find(held.key());
        const CalViewerBox* box = CalViewerBoxNamed(held.key());
        if (filled == m_filled.end() || !box || !ReadsOtherwise(*box, type, held.value(), *filled))
            continue;
        const std::optional<CalEditableValue> value = EditableValueOf(shown, held.key(), chan, kind);
        if (!value)
            continue;
        // Copied before the next line overwrites it. Taking the held text as the new fill text
        // keeps a second call without further typing from noting the change again.
        const QString before = *filled;
        *filled = held.value();
        const auto known = std::find_if(m_typed.begin(), m_typed.end(),
                                        [&](const Typing& typed) { return SameValue(typed.value, *value); });
        // Filled with "1" and changed to "2", a value is added with "1" as its before text.
        // Changed next to "3", it keeps that "1"; changed to "1.0", it reads as 1 again and is
        // erased.
        if (known == m_typed.end())
            m_typed.push_back({*value, before});
        else if (!ReadsOtherwise(*box, type, held.value(), known->before))
            m_typed.erase(known);
    }
}

std::vector<CalEditableValue> CalBoxTyping::Typed() const
{
    std::vector<CalEditableValue> values;
    for (const Typing& typed : m_typed)
        values.push_back(typed.value);
    return values;
}

void CalBoxTyping::ForgetIf(const std::function<bool(const CalEditableValue&)>& picked)
{
    m_typed.erase(std::remove_if(m_typed.begin(), m_typed.end(),
                                 [&](const Typing& typed) { return picked(typed.value); }),
                  m_typed.end());
}

// ---- CalTypedRecord ----

void CalTypedRecord::Take(const std::vector<CalTypedValue>& typed)
{
    for (const CalTypedValue& value : typed) {
        // Dropping before appending moves a retyped value to the end, and if the list names a
        // value twice, the later entry wins.
        DropIf([&](const CalEditableValue& held) { return SameValue(held, value.value); });
        m_values.push_back(value);
    }
}

void CalTypedRecord::Take(const CalConfirmedValues& confirmed)
{
    // These go first, so a value that is in both lists ends up in the record as typed.
    for (const CalEditableValue& workedOut : confirmed.workedOut)
        DropIf([&](const CalEditableValue& held) { return SameValue(held, workedOut); });
    Take(confirmed.typed);
}

void CalTypedRecord::DropIf(const std::function<bool(const CalEditableValue&)>& picked)
{
    m_values.erase(std::remove_if(m_values.begin(), m_values.end(),
                                  [&](const CalTypedValue& typed) { return picked(typed.value); }),
                   m_values.end());
}

int32_t CalTypedRecord::Parts() const
{
    // Parts are combined as bits, so several values of one part count once and an empty record
    // gives 0.
    int32_t parts = 0;
    for (const CalTypedValue& typed : m_values)
        parts |= typed.value.part;
    return parts;
}

void CalTypedRecord::ReadFrom(const CalibrationDataClass& calibration)
{
    // Keys and order stay as they were; the number or text is replaced.
    for (CalTypedValue& typed : m_values)
        typed = TypedValueIn(calibration, typed.value);
}
