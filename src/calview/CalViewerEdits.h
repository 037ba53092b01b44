#pragma once
// The change check of the calibration viewer: which values the user typed.
// It compares what the boxes hold with what was loaded into them, exactly,
// so that a gain typed as 1.0001 over 1 counts as a change however small;
// the comparison of calibrations, with its tolerances, is for calibrations
// from files and sensors, not for what a user typed.

#include "calview/CalViewerBoxes.h"

#include <cstdint>
#include <vector>

class CalibrationDataClass;

// The editable values in which typed differs from loaded, leaving out the
// difference that showing loaded in the boxes and storing them back makes
// (a value with more digits than a box shows comes back rounded, and that
// is not an edit).
std::vector<CalEditableValue> TypedChanges(const CalibrationDataClass& typed,
                                           const CalibrationDataClass& loaded);
// The parts of those values.
int32_t TypedChangeParts(const CalibrationDataClass& typed, const CalibrationDataClass& loaded);
