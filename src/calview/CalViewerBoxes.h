#pragma once
// The boxes of the calibration viewer, one row each: which value of a
// calibration the box shows, in which form, under which caption, whether
// the user may edit it and whether it is written back, and how the
// calibration dialog's merges meet a value typed there. Box names are the
// viewer's control names; an element of a group of boxes is Name_index
// ("GainBox_0" is gain 1). What each form takes and shows is in
// CalBoxReading.h.

#include "calview/CalBoxReading.h"

#include <QMap>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class CalibrationDataClass;
enum class DeviceType : int32_t;

struct CalViewerBox {
    QString name;
    // The label beside the box ("Gain 3"), and the name messages give its value.
    QString caption;
    CalBoxForm form = CalBoxForm::Text;
    bool editable = false; // false: never editable
    bool stored = false;   // written back into the calibration
    // The part of the calibration an edit of the box changes, as the
    // comparison of calibrations files its value (an editable box always
    // names one; 0 for a box never edited), and whether the value belongs to
    // the whole calibration rather than to the channel shown.
    int32_t part = 0;
    bool wholeCalibration = false;
    // The parts whose merge in the calibration dialog writes the value anew
    // (on a fluorescence channel the mu's own part, CalPartFlMu, in place of
    // CalPartMu); 0 for a value no merge writes.
    int32_t mergedBy = 0;
    // The value is relative to the gain setting the channel's gains are
    // relative to (the gains, and the mu that goes with them).
    bool relativeToGainSetting = false;
    // A gain: on a channel whose gains follow another channel's the box
    // shows them worked out from that channel's, and takes nothing.
    bool followsReceiver = false;
    // A whole-number field a Corvo's calibration image keeps narrower: what
    // the box takes on a Corvo.
    std::optional<CalBoxBounds> corvoBounds;
};

// Every box the viewer fills from a calibration, in the order they are
// written back; the five offset boxes ("OffsetBox_0" to "OffsetBox_4") after
// the gains. Hidden boxes are among them: they are filled and written back
// like the others.
const std::vector<CalViewerBox>& CalViewerBoxes();
// The row of the box of that name; none for a name that is no box of the viewer.
const CalViewerBox* CalViewerBoxNamed(const QString& name);

// What the box of that name takes in a viewer of a calibration of that
// type: its form's values, narrowed on a Corvo to what the sensor holds;
// and why it refuses a text ("" when it takes it). A name that is no box is
// a box of text.
std::optional<double> ReadCalBoxFor(const QString& name, DeviceType type, const QString& text);
QString CalBoxRefusalFor(const QString& name, DeviceType type, const QString& text);

// The channel whose gains chan's follow in the calibration: a Lumivane-2's
// third channel follows its second, a Lumivane-6's virtual channel the
// receiver it shares, as their gain writes (and a copy of the calibration)
// work them out. -1 when the channel's gains are its own.
int GainsFollowedChannel(const CalibrationDataClass& calibration, int chan);

// The offset kinds the offset boxes can show. With NoOffsetKind they show
// and store nothing.
enum CalOffsetKind { NoOffsetKind = -1, DarkOffsets = 0, NominalOffsets = 1, FlOffsets = 2 };

// The texts of the boxes for channel chan of the calibration, by box name.
// The offset boxes show the offsets of the kind, or are empty when the
// calibration has no offsets at all.
QMap<QString, QString> CalViewerTexts(const CalibrationDataClass& calibration, int chan, CalOffsetKind kind);
// Writes the texts of the stored boxes into the calibration, for channel
// chan and the offsets of the kind (none for NoOffsetKind). A box missing
// from texts, or whose text its field refuses, leaves its field as it was;
// so does a write the calibration cannot make (a gain coupled to a channel
// whose gain 1 is 0), and the gains of a channel that follows another's.
void StoreCalViewerTexts(CalibrationDataClass& calibration, int chan, CalOffsetKind kind,
                         const QMap<QString, QString>& texts);

// The texts of the offset boxes alone, by box name: the offsets of the kind,
// even when the calibration has none.
QMap<QString, QString> OffsetTexts(const CalibrationDataClass& calibration, int chan, CalOffsetKind kind);

QString OffsetBoxName(int gainIndex); // gain setting - 1
// One of the offset boxes, which show the offsets of the kind the viewer shows.
bool IsOffsetBox(const CalViewerBox& box);

// A value the user may edit in the viewer: its box, the channel it belongs
// to (0 for a value of the whole calibration), the kind of an offset (none
// for the other boxes) and the part of the calibration an edit changes (the
// mu of a fluorescence channel is CalPartFlMu where its box says CalPartMu).
struct CalEditableValue {
    QString box;
    int chan = 0;
    CalOffsetKind kind = NoOffsetKind;
    int32_t part = 0;
    bool wholeCalibration = false;
};

// The number the value's box shows, as the calibration holds it; none for a
// box of text.
std::optional<double> CalBoxNumber(const CalibrationDataClass& calibration, const CalEditableValue& value);
// Writes the number into the value's field as storing its box writes it (a
// gain through the channels coupled to it). A write the calibration refuses
// (a coupled gain it cannot work out) leaves the field as it was.
void SetCalBoxNumber(CalibrationDataClass& calibration, const CalEditableValue& value, double number);
// The text the value's box shows, and the store of a text into its field.
QString CalBoxShownText(const CalibrationDataClass& calibration, const CalEditableValue& value);
void StoreCalBoxText(CalibrationDataClass& calibration, const CalEditableValue& value, const QString& text);
