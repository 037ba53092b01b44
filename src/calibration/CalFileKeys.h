#pragma once
// The keys of the calibration text format and what each does to a
// calibration. Keys are matched exactly, case included.

#include <QString>

class CalibrationDataClass;

// True when the reader gives the key a meaning.
bool IsCalFileKey(const QString& key);

// Applies one key line under the current heading. Unknown keys and values that
// cannot be stored (a record outside 0..12, a number too large for its field)
// change nothing; no error leaves this function.
void ApplyCalFileKey(CalibrationDataClass& cal, const QString& key, const QString& value,
                     const QString& heading);
