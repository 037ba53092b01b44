#pragma once
// The boxes of the calibration viewer: which value of a calibration each box
// shows, in which form, whether the user may edit it and whether it is
// written back. Box names are the viewer's control names; an element of a
// group of boxes is Name_index ("GainBox_0" is gain 1).
//
// Forms: a real value shows rounded to six significant digits in the
// regional format; a whole number shows in full. Reading a box back, a blank
// box is 0; text that is not a number, and a number the field cannot hold
// (beyond its integer width, beyond single precision, or not finite), are
// refused: the field keeps its value and the viewer says why. A slip such as
// "12O" is never taken as 0. On a Corvo the whole-number boxes whose fields
// the sensor's calibration image keeps narrower take only what it holds.

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class CalibrationDataClass;
enum class DeviceType : int32_t;

enum class CalBoxForm {
    Text,
    Real,          // a double field
    Single,        // a single-precision field
    RealOrUnknown, // a double field that shows "unknown" for 0
    Whole16,
    Whole32,
};

struct CalViewerBox {
    QString name;
    CalBoxForm form;
    bool editable; // false: never editable
    bool stored;   // written back into the calibration
};

// Every box the viewer fills from a calibration, in the order they are
// written back; the five offset boxes ("OffsetBox_0" to "OffsetBox_4") after
// the gains. Hidden boxes are among them: they are filled and written back
// like the others.
const std::vector<CalViewerBox>& CalViewerBoxes();

// The text of a number in a box of that form.
QString CalBoxText(CalBoxForm form, double value);
// The value the text stands for in a box of that form; none when the box
// refuses it.
std::optional<double> ReadCalBox(CalBoxForm form, const QString& text);
// Why a box of that form refuses the text, with the values it takes; "" when
// it takes the text.
QString CalBoxRefusal(CalBoxForm form, const QString& text);
// The same for the box of that name in a viewer of a calibration of that
// type: its form's values, narrowed on a Corvo to what the sensor holds.
std::optional<double> ReadCalBoxFor(const QString& name, DeviceType type, const QString& text);
QString CalBoxRefusalFor(const QString& name, DeviceType type, const QString& text);

// The offset kinds the offset boxes can show.
enum CalOffsetKind { NoOffsetKind = -1, DarkOffsets = 0, NominalOffsets = 1, FlOffsets = 2 };

// The texts of the boxes for channel chan of the calibration, by box name.
// The offset boxes show the offsets of the kind, or are empty when the
// calibration has no offsets at all.
QMap<QString, QString> CalViewerTexts(const CalibrationDataClass& calibration, int chan, CalOffsetKind kind);
// Writes the texts of the stored boxes into the calibration, for channel
// chan and the offsets of the kind (none for NoOffsetKind). A box missing
// from texts, or whose text its field refuses, leaves its field as it was;
// so does a write the calibration cannot make (a gain coupled to a channel
// whose gain 1 is 0).
void StoreCalViewerTexts(CalibrationDataClass& calibration, int chan, CalOffsetKind kind,
                         const QMap<QString, QString>& texts);

// The five offsets of the kind, as whole numbers, for gains 1 to 5.
QStringList OffsetTexts(const CalibrationDataClass& calibration, int chan, CalOffsetKind kind);
void StoreOffsetTexts(CalibrationDataClass& calibration, int chan, CalOffsetKind kind,
                      const QStringList& texts);

QString OffsetBoxName(int gainIndex); // 0 to 4

// A value the user may edit in the viewer: its box, the channel it belongs
// to (0 for a value of the whole calibration), the kind of an offset (none
// for the other boxes) and the part of the calibration an edit changes.
struct CalEditableValue {
    QString box;
    int chan = 0;
    CalOffsetKind kind = NoOffsetKind;
    int32_t part = 0;
    bool wholeCalibration = false;
};

// Every value a viewer of a calibration of that type lets the user edit:
// those of the whole calibration once, then each channel's values and its
// offsets of every kind, for every channel the viewer shows.
std::vector<CalEditableValue> CalEditableValues(DeviceType type);
// Whether the value is the same in both, exactly.
bool SameEditableValue(const CalibrationDataClass& first, const CalibrationDataClass& second,
                       const CalEditableValue& value);
// Whether typed holds the value as the box shows it in loaded and stores it
// back: a value with more digits than the box shows comes back rounded.
bool SameAsShown(const CalibrationDataClass& typed, const CalibrationDataClass& loaded,
                 const CalEditableValue& value);
// Writes the value of from into to, as storing its box would write it.
void CopyEditableValue(const CalibrationDataClass& from, CalibrationDataClass& to,
                       const CalEditableValue& value);
