#pragma once
// The change check of the calibration viewer: which parts of a calibration
// differ in any value the viewer lets the user edit. Compare alone does not
// look at bb/beta, the third sigma coefficient or the transmission counts,
// so an edit of only those would count as no change and be dropped by
// whatever saves only what changed.

#include <cstdint>

class CalibrationDataClass;

// Compare's requested parts, and the values Compare leaves out under the
// part they belong with: bb/beta (the chi of the backscattering channel)
// and the transmission counts under CalPartAttenuation, the third sigma
// coefficient under CalPartPolySigma.
int32_t CompareViewerValues(const CalibrationDataClass& own, const CalibrationDataClass& other,
                            int32_t parts);
