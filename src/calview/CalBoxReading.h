#pragma once
// What a box of the calibration viewer takes, by its form, and how it shows a
// number.
//
// Forms: a real value shows rounded to six significant digits in the
// regional format; a whole number shows in full. Reading a box back, a blank
// box is 0; text that is not a number, and a number the field cannot hold
// (beyond its integer width, beyond single precision, or not finite), are
// refused: the field keeps its value and the viewer says why. A slip such as
// "12O" is never taken as 0. A whole-number box may take narrower bounds
// than its form's (CalViewerBoxes.h: what a Corvo's image holds).

#include <QString>
#include <cstdint>
#include <optional>

enum class CalBoxForm {
    Text,
    Real,          // a double field
    Single,        // a single-precision field
    RealOrUnknown, // a double field that shows "unknown" for 0
    Whole16,
    Whole32,
};

// The lowest and highest whole number a box takes.
struct CalBoxBounds {
    double lowest;
    double highest;
};

// The text of a number in a box of that form.
QString CalBoxText(CalBoxForm form, double value);
// The value the text stands for in a box of that form, held within narrower
// bounds than the form's when given (a whole-number form only); none when
// the box refuses it.
std::optional<double> ReadCalBox(CalBoxForm form, const QString& text,
                                 std::optional<CalBoxBounds> narrower = std::nullopt);
// Why such a box refuses the text, with the values it takes; "" when it
// takes the text.
QString CalBoxRefusal(CalBoxForm form, const QString& text,
                      std::optional<CalBoxBounds> narrower = std::nullopt);
