#pragma once
// What a box of the calibration viewer takes, and how it shows a number.
//
// Forms: a real value shows rounded to six significant digits in the
// regional format; a whole number shows in full. Reading a box back, a blank
// box is 0; text that is not a number, and a number the field cannot hold
// (beyond its integer width, beyond single precision, or not finite), are
// refused: the field keeps its value and the viewer says why. A slip such as
// "12O" is never taken as 0. On a Corvo the whole-number boxes whose fields
// the sensor's calibration image keeps narrower take only what it holds.

#include <QString>
#include <cstdint>
#include <optional>

enum class DeviceType : int32_t;

enum class CalBoxForm {
    Text,
    Real,          // a double field
    Single,        // a single-precision field
    RealOrUnknown, // a double field that shows "unknown" for 0
    Whole16,
    Whole32,
};

// The text of a number in a box of that form.
QString CalBoxText(CalBoxForm form, double value);
// The value the text stands for in a box of that form; none when the box
// refuses it.
std::optional<double> ReadCalBox(CalBoxForm form, const QString& text);
// The same for the box of that name in a viewer of a calibration of that
// type: its form's values, narrowed on a Corvo to what the sensor holds.
std::optional<double> ReadCalBoxFor(const QString& name, DeviceType type, const QString& text);
// Why that box refuses the text, with the values it takes; "" when it takes
// the text.
QString CalBoxRefusalFor(const QString& name, DeviceType type, const QString& text);
