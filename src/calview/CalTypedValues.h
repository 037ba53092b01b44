#pragma once
// What the user typed into the calibration viewer, kept as what they did:
// each value as it went into the calibration, with its box, channel and
// part. A value counts as typed when the user changed what its box showed;
// never because the calibration differs from another one, for merges,
// rounding and the values worked out from others (a virtual channel's gains
// from its receiver's) make differences too.
//
//   CalBoxTyping    the viewer's boxes: which of them the user changed
//   CalTypedRecord  the values the user confirmed, in the order typed

#include "calview/CalViewerBoxes.h"

#include <QMap>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CalibrationDataClass;
enum class DeviceType : int32_t;

// One typed value as the calibration holds it.
struct CalTypedValue {
    CalEditableValue value;
    double number = 0; // a box of numbers
    QString text;      // a box of text (the comment)
};

// What a confirmation of the viewer wrote into its calibration: the values
// the user typed, as it holds them, and those the viewer worked out afresh
// over what was there (Update Sigmas's sigma k1), which are typed no more.
struct CalConfirmedValues {
    std::vector<CalTypedValue> typed;
    std::vector<CalEditableValue> workedOut;
    bool IsEmpty() const { return typed.empty() && workedOut.empty(); }
};

// Every value a viewer of a calibration of that type shows in a box the
// user may edit: those of the whole calibration once, then each channel's
// values and its offsets of every kind, for every channel the viewer shows
// (the gains of a channel that follows another's among them).
std::vector<CalEditableValue> CalEditableValues(DeviceType type);
// The editable value that box shows in a viewer of the calibration, on
// channel chan and with offsets of kind; none for a box the user cannot
// edit there (the gains of a channel that follows another's are worked out
// from that channel's, not typed).
std::optional<CalEditableValue> EditableValueOf(const CalibrationDataClass& calibration, const QString& box,
                                                int chan, CalOffsetKind kind);
bool SameValue(const CalEditableValue& first, const CalEditableValue& second);

// The value as the calibration holds it now.
CalTypedValue TypedValueIn(const CalibrationDataClass& calibration, const CalEditableValue& value);
// Writes the typed value into the calibration as storing its box writes it.
void WriteTypedValue(CalibrationDataClass& calibration, const CalTypedValue& typed);
// The text the value's box shows of it.
QString TypedValueText(const CalTypedValue& typed);
// Whether the calibration holds the typed value as its box shows it: a
// number to the digits the box shows, a text as it stands.
bool HoldsAsShown(const CalibrationDataClass& calibration, const CalTypedValue& typed);
// Whether any editable value differs between the two, exactly: what a
// window calibrates with must be worked out again.
bool EditableValuesDiffer(const CalibrationDataClass& first, const CalibrationDataClass& second);

// The viewer's boxes against what they were filled with. A box counts as
// typed into once what it holds reads as another value than the text it was
// filled with ("1.0" over "1" is no change, "1.0001" is); a text its field
// refuses has no value and does not count until it is mended. A value typed
// back to what its box showed before the user first typed into it is typed
// no more, also when the box was filled again in between (another channel
// shown and this one again): the text kept is the one the user saw, not
// one worked out again from the calibration.
class CalBoxTyping {
public:
    // The boxes named in texts were filled with them.
    void Filled(const QMap<QString, QString>& texts);
    // Notes the boxes typed into since they were filled, showing channel
    // chan and offsets of kind in a viewer of the calibration.
    void Note(const QMap<QString, QString>& boxes, const CalibrationDataClass& shown, int chan,
              CalOffsetKind kind);
    // The values typed into since Forget, in the order first noted.
    std::vector<CalEditableValue> Typed() const;
    void Forget() { m_typed.clear(); }
    // Forgets the values the predicate picks.
    void ForgetIf(const std::function<bool(const CalEditableValue&)>& picked);

private:
    // A value typed into, and the text its box showed before the user
    // first typed into it.
    struct Typing {
        CalEditableValue value;
        QString before;
    };

    QMap<QString, QString> m_filled;
    std::vector<Typing> m_typed;
};

// The values the user typed and confirmed, each once, in the order typed:
// a value typed again replaces its earlier entry and goes last, so that a
// value written after another that it depends on (a virtual channel's gain
// after its receiver's) is written after it again.
class CalTypedRecord {
public:
    void Take(const std::vector<CalTypedValue>& typed);
    // A confirmation: the values worked out go, then the typed ones are
    // taken (a value typed after it was worked out is typed).
    void Take(const CalConfirmedValues& confirmed);
    void Clear() { m_values.clear(); }
    // Drops the values the predicate picks.
    void DropIf(const std::function<bool(const CalEditableValue&)>& picked);
    bool IsEmpty() const { return m_values.empty(); }
    // The parts of the values.
    int32_t Parts() const;
    const std::vector<CalTypedValue>& Values() const { return m_values; }
    // Each value as the calibration now holds it: the record follows the
    // calibration's terms after a merge has rescaled what was typed.
    void ReadFrom(const CalibrationDataClass& calibration);

private:
    std::vector<CalTypedValue> m_values;
};
